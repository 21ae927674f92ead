#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace platform_paths {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string Home() { return Env("HOME"); }

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of one line of user-dirs.dirs: a shell-quoted "$HOME/..." or absolute path.
std::string UserDirValue(const std::string& line, const std::string& key) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, key.size(), key) != 0) return "";
    i += key.size();
    if (i >= line.size() || line[i] != '=') return "";
    std::string v = line.substr(i + 1);
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ' || v.back() == '\t')) v.pop_back();
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return "";
    v = v.substr(1, v.size() - 2);
    std::string out;
    for (size_t k = 0; k < v.size(); ++k) {
        if (v[k] == '\\' && k + 1 < v.size()) out += v[++k];
        else out += v[k];
    }
    if (out.rfind("$HOME", 0) == 0 && (out.size() == 5 || out[5] == '/')) {
        const std::string home = Home();
        if (home.empty()) return "";
        out = home + out.substr(5);
    }
    return out.empty() || out.front() != '/' ? "" : out;
}

std::string Trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string ConfigHome() {
    const std::string xdg = Env("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') return Trimmed(xdg);
    const std::string home = Home();
    return home.empty() ? "" : Trimmed(home) + "/.config";
}

std::string GameConfigDir() {
    const std::string base = ConfigHome();
    return base.empty() ? "" : base + "/aerotussle";
}

std::string PicturesDir() {
    const std::string home = Trimmed(Home());
    const std::string config = ConfigHome();
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line, found;
        while (std::getline(in, line)) {
            const std::string v = UserDirValue(line, "XDG_PICTURES_DIR");
            if (!v.empty()) found = Trimmed(v);
        }
        if (!found.empty() && found != home) return found;
    }
    return home.empty() ? "" : home + "/Pictures";
}

bool MakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (IsDirectory(path)) return true;
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash)))
        return false;
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return IsDirectory(path);
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + ": " + std::strerror(errno);
        return false;
    };
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write " + temp);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    const bool written = done == text.size() && fsync(fd) == 0;
    const int savedErrno = errno;
    if (close(fd) != 0 || !written) {
        errno = written ? errno : savedErrno;
        unlink(temp.c_str());
        return fail("cannot write " + temp);
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = "cannot replace " + path;
        unlink(temp.c_str());
        return fail(why);
    }
    return true;
}

}  // namespace platform_paths
