/*
 * Writes a canvas as a PNG through libpng, turning each palette index into its RGB colour and
 * repeating every source pixel scale times each way; a key of 0 or more adds alpha, zero where
 * that index appears.
 */
#include "pngout.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace art {

bool WritePng(const Canvas& c, const std::string& path, int scale, int key) {
    if (scale < 1) scale = 1;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on any later error, so the structs and file are released and false
    // returned.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    const int w = c.w * scale, h = c.h * scale;
    const size_t channels = key >= 0 ? 4 : 3;
    png_set_IHDR(png, info, w, h, 8, key >= 0 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto& p = pal::Colours();
    std::vector<png_byte> row(size_t(w) * channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division maps output to source pixels: with scale 2, output x 5 reads source
            // x 2.
            const uint8_t index = c.Get(x / scale, y / scale);
            const bool clear = key >= 0 && index == key;
            const pal::RGB col = clear ? pal::RGB{0, 0, 0} : p[index];
            png_byte* out = &row[size_t(x) * channels];
            out[0] = col.r;
            out[1] = col.g;
            out[2] = col.b;
            if (channels == 4) out[3] = clear ? 0 : 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the file, so a failed flush also returns false.
    return std::fclose(f) == 0;
}

}  // namespace art
