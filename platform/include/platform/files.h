// Files from outside, read and written without trusting what lies on the disk, and outside
// text made safe for messages. No SDL and nothing of the game: the graphics library uses it
// too.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform_files {

enum class ReadStatus {
    Ok,
    Missing,     // nothing there (or a dangling link)
    NotRegular,  // a folder, pipe, device or socket: never read, never waited on
    TooLarge,    // over the limit (whole reads only)
    Failed,      // there, but it could not be opened or read
};

enum class ReadPart {
    Whole,  // the whole file, or TooLarge
    Head,   // at most the first `limit` bytes; the rest is never read
};

// Reads a regular file (through links) into out; out is empty unless the result is Ok. A
// path that is not a regular file is refused before it is opened, and the file is opened
// without blocking, so a pipe put in its place in between is refused too. *error, when
// given, gets errno for Failed, and EISDIR for a folder (NotRegular).
ReadStatus ReadRegularFile(const std::string& path, size_t limit, std::string& out,
                           ReadPart part = ReadPart::Whole, int* error = nullptr);

// Why a read did not give the file, for messages: "no such file", "not a regular file",
// "larger than 64 MiB", or the system's words for error.
std::string ReadFailure(ReadStatus status, size_t limit, int error);

// "64 MiB", "512 KiB", "100 bytes".
std::string SizeText(size_t bytes);

// The system calls of WriteFileAtomically; tests put failing ones in their place.
struct WriteCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
WriteCalls RealWriteCalls();

struct WriteOptions {
    // The program's own file (settings): a symbolic link in its place is replaced by the new
    // file, and temporary files of earlier runs beside it (NAME.tmp*) are removed, this
    // process's at once, others once they are a minute old.
    bool ownFile = false;
    // Never replaces anything: fails with EEXIST when the path is taken (screenshots).
    bool noReplace = false;
    WriteCalls calls = RealWriteCalls();
};

// Writes bytes to path whole or not at all: into PATH.tmpPID in the same folder (created
// exclusively, never through a link), synced, then renamed over path. Only a regular file
// (or, for ownFile, a link) at path is replaced: anything else there fails the write before a
// byte is written. On any failure the temporary file is removed, whatever was at path stays,
// and false comes back with the reason in *error (errno is kept).
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const WriteOptions& options = {}, std::string* error = nullptr);

// Outside text (file contents, paths) as it may be printed on a terminal: control characters,
// backslashes and bytes that are not UTF-8 become escapes (\n, \t, \r, \\, \xNN, \u0085);
// everything else, other scripts included, is kept.
std::string Printable(std::string_view text);

}  // namespace platform_files
