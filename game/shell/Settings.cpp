// Config.UAC: where it lives, reading it whole and writing it safely (the text is in
// SettingsText.cpp).
#include "shell/Settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "common/ProgramDir.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace Main2 {
using namespace Main_Module;

namespace {

// Only the head of the file matters; a huge or binary file is not read whole.
constexpr size_t kMaxRead = 4096;

// A short write goes on from where it stopped; a full disk ends it with an error.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = FileOps().write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string InFolder(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool NothingAt(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// The head of a regular file; "" for anything else (a folder, a pipe, no file).
std::string ReadHead(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    std::string text;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.resize(kMaxRead);
        size_t got = 0;
        while (got < text.size()) {
            ssize_t n = read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
    }
    close(fd);
    return text;
}

// Temporary files of earlier writes that never reached their rename. One younger than a
// minute may belong to another copy of the game writing right now and stays.
void RemoveStaleTemps(const std::string& dir, const std::string& mine) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = std::string(kSettingsFile) + ".tmp";
    const time_t now = time(nullptr);
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = InFolder(dir, name);
        struct stat st {};
        if (path == mine || lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime >= 60) unlink(path.c_str());
    }
    closedir(d);
}

}  // namespace

SettingsFileOps RealFileOps() {
    return {
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        .fsync = [](int fd) { return ::fsync(fd); },
        .rename = [](const char* from, const char* to) { return std::rename(from, to); },
        .writableFolder =
            [](const std::string& dir) {
                struct stat st {};
                return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                       faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
            },
    };
}

SettingsFileOps& FileOps() {
    static SettingsFileOps ops = RealFileOps();
    return ops;
}

SettingsPlace FindSettingsPlace() {
    const ProgramLayout& layout = CurrentLayout();
    if (!layout.installed && FileOps().writableFolder(layout.dir)) return {layout.dir, ""};
    const std::string config = platform_paths::GameConfigDir();
    if (config.empty()) return {layout.dir, ""};
    return {config, InFolder(layout.dir, kSettingsFile)};
}

void ReadSettings() {
    Settings = SettingsState{};
    const SettingsPlace place = FindSettingsPlace();
    std::string path = InFolder(place.dir, kSettingsFile);
    if (!place.seed.empty() && NothingAt(path)) path = place.seed;
    std::string text = ReadHead(path);
    bool found = !NothingAt(path);
    // A recording keeps the settings it was played with; its replay plays with those.
    PlatformRecordedFile(kSettingsFile, text, found);
    ParseSettings(found ? text : std::string());
}

bool WriteSettings() {
    // A replay leaves the player's settings alone.
    if (PlatformReplaying()) return true;
    const SettingsPlace place = FindSettingsPlace();
    if (!platform_paths::MakeDirectories(place.dir)) return false;
    const std::string target = InFolder(place.dir, kSettingsFile);
    const std::string temp = target + ".tmp" + std::to_string(getpid());
    // A leftover of this name from an earlier run goes first; whatever is there then (a
    // folder, someone else's file) fails the write rather than being written through.
    unlink(temp.c_str());
    const SettingsFileOps& ops = FileOps();
    int fd = ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, FormatSettings()) && ops.fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = ops.rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    int dir = open(place.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ops.fsync(dir);
        close(dir);
    }
    RemoveStaleTemps(place.dir, temp);
    return true;
}

}  // namespace Main2
