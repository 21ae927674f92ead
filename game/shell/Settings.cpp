// Config.UAC: five lines, CR LF, numbers with a period, booleans as #TRUE# / #FALSE#.
#include "shell/Settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "common/ProgramDir.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace Main2 {
using namespace Main_Module;

namespace {

// Only the head of the file matters; a huge or binary file is not read whole.
constexpr size_t kMaxRead = 4096;

void SetDefaults() { Settings = SettingsState{}; }

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A whole number 0..255 with nothing else on the line.
bool ParseByte(const std::string& s, uint8_t& out) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v > 255) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

// A finite decimal number, period as separator, leading zero optional (".9").
bool ParseFloat(const std::string& s, float& out) {
    std::string t = s;
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (!t.empty() && t[0] == '.') t.insert(0, "0");
    if (t.empty()) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseFlag(const std::string& s, Flag& out) {
    std::string u;
    for (char c : s) u += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (u == "#TRUE#") out = True;
    else if (u == "#FALSE#") out = False;
    else return false;
    return true;
}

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

std::string FormatGaugeRate(float value) {
    char buf[64];
    if (!std::isfinite(value)) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, end);
    }
    // The fewest significant digits that read back as the same number, at most 7...
    int digits = 1;
    int exponent = 0;
    for (;; ++digits) {
        auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
        float back = 0;
        std::from_chars(buf, end, back);
        if (back != value && digits < 7) continue;
        const char* e = std::find(buf, end, 'e') + 1;
        if (e < end && *e == '+') ++e;
        std::from_chars(e, end, exponent);
        break;
    }
    // ...written out in plain decimal, never with an exponent.
    char out[128];
    auto [end, ec] = std::to_chars(out, out + sizeof out, value, std::chars_format::fixed,
                                   std::max(0, digits - 1 - exponent));
    std::string text(out, end);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string FormatSettings() {
    std::string s;
    s += std::to_string(StockSetting) + "\r\n";
    s += FormatGaugeRate(GaugeRateSetting) + "\r\n";
    s += std::to_string(FrameDelay) + "\r\n";
    s += std::string(IsTrue(MusicOn) ? "#TRUE#" : "#FALSE#") + "\r\n";
    s += std::string(IsTrue(AltKeyLayout) ? "#TRUE#" : "#FALSE#") + "\r\n";
    return s;
}

void ParseSettings(const std::string& text) {
    SetDefaults();
    std::vector<std::string> lines;
    size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (lines.size() < 5 && pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(Trim(text.substr(pos, nl - pos)));
        pos = nl + 1;
    }
    lines.resize(5);

    uint8_t stock = 0;
    // No lives at all would put every fighter out before the match starts.
    if (ParseByte(lines[0], stock) && stock >= 1) StockSetting = stock;
    float rate = 0;
    // A negative rate would drain the gauge below empty.
    if (ParseFloat(lines[1], rate) && rate >= 0) GaugeRateSetting = rate;
    ParseByte(lines[2], FrameDelay);
    ParseFlag(lines[3], MusicOn);
    ParseFlag(lines[4], AltKeyLayout);
}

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
    SetDefaults();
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
