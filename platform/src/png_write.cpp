/*
 * Encodes a captured RGB frame as an 8-bit PNG in memory with libpng, then writes the bytes to a
 * file in one atomic step. libpng's output goes through AppendBytes into a std::string. Any libpng
 * error longjmps back to the setjmp in EncodePng, which frees the libpng structs and clears the
 * output.
 */
#include <png.h>

#include <csetjmp>
#include <new>

#include "core.h"
#include "platform/files.h"

namespace platform_detail {

namespace {

// A bad_alloc must not unwind through libpng's C frames, so it becomes png_error, which longjmps
// back to EncodePng.
void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    try {
        static_cast<std::string*>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePng(const CapturedFrame& frame, std::string& out, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        out.clear();
        return false;
    };
    out.clear();
    // rgb must hold exactly three bytes per pixel, so 640 by 480 needs 921600 bytes.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() != static_cast<size_t>(frame.width) * frame.height * 3)
        return fail("the frame has no pixels or the wrong size");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return fail("out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("encoding the PNG failed");
    }
    png_set_write_fn(png, &out, &AppendBytes, &NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Row y starts y times width times 3 bytes into rgb.
    for (int y = 0; y < frame.height; ++y)
        png_write_row(png, frame.rgb.data() + static_cast<size_t>(y) * frame.width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace platform_detail

// Nothing is written when encoding fails.
bool PlatformWritePng(const std::string& path, const CapturedFrame& frame, std::string* error) {
    std::string bytes;
    return platform_detail::EncodePng(frame, bytes, error) &&
           platform_files::WriteFileAtomically(path, bytes, {}, error);
}
