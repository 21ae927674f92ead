// Config.UAC: where it lives, reading it whole and writing it safely (the text is in
// SettingsText.cpp).
#include "shell/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/ProgramDir.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/recording.h"

namespace Main2 {
using namespace Main_Module;

namespace {

// Only the head of the file matters; a huge or binary file is not read whole.
constexpr size_t kMaxRead = 4096;

std::string InFolder(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

SettingsFileOps RealFileOps() {
    const platform_files::WriteCalls calls = platform_files::RealWriteCalls();
    return {
        .open = calls.open,
        .write = calls.write,
        .fsync = calls.fsync,
        .rename = calls.rename,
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
    Main_Module::Settings = SettingsState{};
    const SettingsPlace place = FindSettingsPlace();
    // Only a regular file counts: anything else in its place is passed over as no file.
    auto read = [](const std::string& path, std::string& text) {
        return platform_files::ReadRegularFile(path, kMaxRead, text,
                                               platform_files::ReadPart::Head);
    };
    std::string text;
    bool found = false;
    // A replay, or a guest of an online session, plays with settings from elsewhere (below):
    // the player's own file is not even read.
    if (!PlatformReplaying()) {
        platform_files::ReadStatus status = read(InFolder(place.dir, kSettingsFile), text);
        if (!place.seed.empty() && (status == platform_files::ReadStatus::Missing ||
                                    status == platform_files::ReadStatus::NotRegular))
            status = read(place.seed, text);
        found = status == platform_files::ReadStatus::Ok;
    }
    // A recording keeps the settings it was played with; its replay plays with those.
    PlatformRecordedFile(kSettingsFile, text, found);
    ParseSettings(found ? text : std::string());
}

bool WriteSettings() {
    // A replay leaves the player's settings alone.
    if (PlatformReplaying()) return true;
    const SettingsPlace place = FindSettingsPlace();
    if (!platform_paths::MakeDirectories(place.dir)) return false;
    const SettingsFileOps& ops = FileOps();
    platform_files::WriteOptions options;
    options.ownFile = true;
    options.calls = {ops.open, ops.write, ops.fsync, ops.rename};
    return platform_files::WriteFileAtomically(InFolder(place.dir, kSettingsFile), FormatSettings(),
                                               options);
}

}  // namespace Main2
