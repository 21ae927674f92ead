// Reading and writing Config.UAC.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "state/SettingsState.h"

namespace Main2 {

inline constexpr const char* kSettingsFile = "Config.UAC";

// Where Config.UAC is kept.
struct SettingsPlace {
    std::string dir;   // the file is read from and written to dir/Config.UAC
    std::string seed;  // read instead while dir holds no Config.UAC yet ("" for none)
};
// The program directory of a copy that is not installed, while that folder is writable (a
// read-only Config.UAC in it is replaced all the same). Otherwise the user's config folder,
// seeded from the program directory's file; the program directory when there is none.
SettingsPlace FindSettingsPlace();

// Defaults, then Config.UAC. A missing file keeps the defaults; a line that is missing or
// does not hold a usable value keeps that setting's default. Only a regular file is read.
void ReadSettings();
// Writes Config.UAC through a temporary file in the same directory renamed over the old one,
// so the old file survives any failure; a symbolic link there is replaced, not written
// through. Returns false (old file untouched) if it could not. Temporary files left by an
// earlier run that stopped half-way are removed after a successful write.
bool WriteSettings();

// The system calls behind the two routines above; tests swap them to inject faults.
struct SettingsFileOps {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    bool (*writableFolder)(const std::string& dir);
};
SettingsFileOps& FileOps();     // the live table
SettingsFileOps RealFileOps();  // the real calls

// The file's text and its parser, for the routines above and for tests.
std::string FormatSettings();                 // five CR LF lines
void ParseSettings(const std::string& text);  // sets the defaults first
std::string FormatGaugeRate(float value);     // plain decimal, at most 7 significant digits

}  // namespace Main2
