// F12: the last presented frame as a PNG in the user's pictures folder.
#include <cerrno>
#include <cstring>
#include <ctime>

#include "core.h"
#include "platform/files.h"
#include "platform/paths.h"

// Captures, encodes and saves the last presented frame. When they are non-null, path receives the
// chosen file name and error receives the reason for a failure.
bool PlatformSaveScreenshot(std::string* path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    CapturedFrame frame;
    if (!platform_detail::CaptureFrame(frame)) return fail("no frame has been shown yet");
    std::string png, why;
    // Encoding comes before any folder is made, so an encoding failure leaves nothing on disk.
    if (!platform_detail::EncodePng(frame, png, &why)) return fail(why);
    const std::string pictures = platform_paths::PicturesDir();
    if (pictures.empty()) return fail("no pictures folder (HOME is not set)");
    const std::string dir = pictures + "/Aerotussle";
    if (!platform_paths::MakeDirectories(dir))
        return fail("cannot make " + dir + ": " + std::strerror(errno));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time is read with the reentrant localtime_r.
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "aerotussle-%Y-%m-%d_%H-%M-%S", &local);
    // Taken within the same second: -2, -3, ... A name already taken is never replaced.
    platform_files::WriteOptions options;
    options.noReplace = true;
    // n = 1 uses the bare stamp, n = 2 adds -2, and so on, up to 1000 names within one second.
    for (int n = 1; n <= 1000; ++n) {
        const std::string name =
            dir + "/" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
        if (platform_files::WriteFileAtomically(name, png, options, &why)) {
            if (path) *path = name;
            return true;
        }
        // Only a name that is already taken (EEXIST) moves on to the next number; any other
        // failure stops.
        if (errno != EEXIST) return fail(why);
    }
    return fail("too many screenshots named " + std::string(stamp));
}
