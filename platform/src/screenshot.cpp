// F12: the last presented frame as a PNG in the user's pictures folder.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "core.h"
#include "platform/paths.h"

bool PlatformSaveScreenshot(std::string* path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    CapturedFrame frame;
    if (!platform_detail::CaptureFrame(frame)) return fail("no frame has been shown yet");
    const std::string pictures = platform_paths::PicturesDir();
    if (pictures.empty()) return fail("no pictures folder (HOME is not set)");
    const std::string dir = pictures + "/Aerotussle";
    if (!platform_paths::MakeDirectories(dir))
        return fail("cannot make " + dir + ": " + std::strerror(errno));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "aerotussle-%Y-%m-%d_%H-%M-%S", &local);
    // Taken within the same second: -2, -3, ... The name is claimed before it is written.
    std::string name;
    for (int n = 1; n <= 1000; ++n) {
        const std::string candidate =
            dir + "/" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            name = candidate;
            break;
        }
        if (errno != EEXIST) return fail("cannot write " + candidate + ": " + std::strerror(errno));
    }
    if (name.empty()) return fail("too many screenshots named " + std::string(stamp));
    std::string why;
    if (!PlatformWritePng(name, frame, &why)) {
        unlink(name.c_str());
        return fail(name + ": " + why);
    }
    if (path) *path = name;
    return true;
}
