/*
 * Locates the user's config folder, this game's config folder and the pictures folder from
 * environment variables, and creates chains of folders. ConfigHome uses an absolute
 * XDG_CONFIG_HOME, or else HOME plus /.config. GameConfigDir and PicturesDir build on it:
 * PicturesDir reads XDG_PICTURES_DIR from the user-dirs.dirs file there and falls back to
 * HOME/Pictures. Each lookup returns an empty string when no base is known, so callers must check
 * for that.
 */
#include "platform/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/files.h"

namespace platform_paths {
namespace {

// A few lines; a file this big is not one.
constexpr size_t kMaxUserDirsBytes = 64 * 1024;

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
    // The key must begin the line after any spaces or tabs; a longer key such as XDG_PICTURES_DIRX
    // gets past this compare and is turned away at the '=' check below.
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
    // $HOME is expanded only when it stands alone or is followed by '/': with HOME=/home/u,
    // "$HOME/Pics" gives /home/u/Pics, while "$HOMEX" stays as it is and then fails the
    // absolute-path check.
    if (out.rfind("$HOME", 0) == 0 && (out.size() == 5 || out[5] == '/')) {
        const std::string home = Home();
        if (home.empty()) return "";
        out = home + out.substr(5);
    }
    return out.empty() || out.front() != '/' ? "" : out;
}

// Drops trailing slashes but keeps a lone root: "/a//" gives "/a", and "/" stays "/".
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
    std::string text;
    if (!config.empty() &&
        platform_files::ReadRegularFile(config + "/user-dirs.dirs", kMaxUserDirsBytes, text) ==
            platform_files::ReadStatus::Ok) {
        std::string found;
        // Every line is tried, so the last valid XDG_PICTURES_DIR line wins; a final line with no
        // newline still counts because find's npos is clamped to the text size.
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            const std::string v = UserDirValue(text.substr(at, end - at), "XDG_PICTURES_DIR");
            if (!v.empty()) found = Trimmed(v);
            at = end + 1;
        }
        if (!found.empty() && found != home) return found;
    }
    return home.empty() ? "" : home + "/Pictures";
}

bool MakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (IsDirectory(path)) return true;
    // Parents are made first by recursion; the slash > 0 test stops at the root, so "/a" makes
    // only itself.
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash)))
        return false;
    // EEXIST is accepted because the folder may appear between the check and mkdir; the final
    // IsDirectory still refuses a plain file of that name.
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return IsDirectory(path);
}

}  // namespace platform_paths
