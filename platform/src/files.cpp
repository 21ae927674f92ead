/*
 * Reads and writes files while paying attention to what is actually on disk. ReadRegularFile stats
 * the path, opens it without blocking, checks the opened descriptor again, and reads in chunks up
 * to a limit. It returns a ReadStatus that ReadFailure and SizeText turn into a message.
 * WriteFileAtomically writes a temporary file named after the target and the process id, fsyncs
 * and closes it, renames it onto the target, then fsyncs the folder; the temporary file's open,
 * write and fsync and the plain rename go through the injectable WriteCalls. Printable escapes
 * text for stderr so that controls and invalid UTF-8 show up as escapes.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform_files {

namespace {

// Size of the stack buffer that each read in ReadRegularFile fills.
constexpr size_t kReadChunk = 64 * 1024;
// A leftover temporary file younger than this may be another copy's, writing right now.
constexpr time_t kStaleSeconds = 60;

// For example, "a/b/c" gives "a/b", "/x" gives "/", and "x" gives ".". The target's folder is
// fsynced and searched for stale temporaries with it.
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "a/b/c" gives "c"; a path ending in '/' gives an empty name.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A short write goes on from where it stopped; a full disk ends it with an error.
bool WriteAll(const WriteCalls& calls, int fd, std::string_view bytes) {
    // done counts the bytes already accepted, so each retry passes only the remainder.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted call is retried without counting anything.
        if (n < 0 && errno == EINTR) continue;
        // A zero return would loop for ever, so it fails with EIO and the caller still has an
        // errno.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A name already taken is never replaced. File systems without the no-replace rename get a
// hard link, which never replaces either (so do C libraries without it); the last resort
// checks first.
int RenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    // Only the "not supported" errors fall through to the link; EEXIST and every other error
    // return -1 with errno kept.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
#endif
    // After the link both names refer to the same file, and unlinking the temporary name leaves
    // only the target.
    if (link(from, to) == 0) {
        unlink(from);
        return 0;
    }
    // EEXIST from link means the name is taken; other errors, such as a file system without hard
    // links, go on to the check and then a plain rename.
    if (errno == EEXIST) return -1;
    struct stat st {};
    // lstat, so that even a dangling symbolic link counts as a taken name.
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from, to);
}

// Temporary files of earlier writes that never reached their rename.
void RemoveStaleTemps(const std::string& dir, const std::string& prefix) {
    // A folder that cannot be opened leaves nothing to clean.
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    const time_t now = time(nullptr);
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // The prefix is "<base>.tmp", so "save.dat.tmp4242" matches and "save.dat" itself does
        // not.
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // Avoids "//name" when the folder is the root.
        const std::string path = dir == "/" ? "/" + name : dir + "/" + name;
        struct stat st {};
        // lstat and S_ISREG mean links, folders and devices are never unlinked.
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A temporary file modified 90 s ago is removed; one from 30 s ago is kept.
        if (now - st.st_mtime >= kStaleSeconds) unlink(path.c_str());
    }
    closedir(d);
}

// Bytes of the UTF-8 sequence at text[i], or 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF included).
size_t Utf8Length(std::string_view text, size_t i, uint32_t& code) {
    // Reads byte i+k as unsigned; the bytes after the first are read only after the bounds check
    // below.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char c = at(0);
    size_t n = 0;
    uint32_t low = 0;
    // C0 and C1 are refused because they could only start overlong two-byte forms. low is the
    // smallest value that needs n bytes: E0 80 80 decodes to 0, which is below 0x800, so it is
    // refused.
    if (c >= 0xC2 && c <= 0xDF) n = 2, code = c & 0x1F, low = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, code = c & 0x0F, low = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, code = c & 0x07, low = 0x10000;
    else return 0;
    // A sequence cut off by the end of the text does not count as one.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        // Each continuation byte must have the form 10xxxxxx.
        if ((at(k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (at(k) & 0x3F);
    }
    // F4 90 80 80 decodes to 0x110000 and ED A0 80 decodes to 0xD800; both are refused here.
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

// out starts empty and holds bytes only on Ok. With ReadPart::Whole, a file over limit is
// TooLarge; any other part reads at most the first limit bytes and is never TooLarge. Missing and
// TooLarge leave *error untouched.
ReadStatus ReadRegularFile(const std::string& path, size_t limit, std::string& out, ReadPart part,
                           int* error) {
    out.clear();
    // A failure also clears any bytes already read.
    auto failed = [&](int e) {
        if (error) *error = e;
        out.clear();
        return ReadStatus::Failed;
    };
    auto notRegular = [&](const struct stat& st) {
        // Only folders get an error code (EISDIR); devices and pipes leave 0.
        if (error) *error = S_ISDIR(st.st_mode) ? EISDIR : 0;
        return ReadStatus::NotRegular;
    };
    // An empty path counts as missing without any system call.
    if (path.empty()) return ReadStatus::Missing;
    struct stat st {};
    // ENOTDIR, as for "save.dat/x" where save.dat is a file, also counts as missing.
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : failed(errno);
    if (!S_ISREG(st.st_mode)) return notRegular(st);
    const bool whole = part == ReadPart::Whole;
    // An oversized file is refused from its stat size before it is opened or read.
    if (whole && static_cast<uint64_t>(st.st_size) > limit) return ReadStatus::TooLarge;
    // O_NONBLOCK keeps a FIFO put there after the stat from blocking the open; O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A file removed between the stat and the open counts as missing.
    if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : failed(errno);
    // The path may have changed since it was looked at: the open file is what counts.
    if (fstat(fd, &st) != 0) {
        const int e = errno;
        close(fd);
        return failed(e);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return notRegular(st);
    }
    // One byte past the limit shows a file that grew since.
    const size_t want = whole ? (limit == SIZE_MAX ? limit : limit + 1) : limit;
    // Reserves the smaller of want and the reported size, with a negative size taken as 0; a file
    // that has grown still grows out through append.
    out.reserve(std::min(want, static_cast<size_t>(std::max<off_t>(st.st_size, 0))));
    char chunk[kReadChunk];
    while (out.size() < want) {
        // Each read asks for at most a chunk or what is left of want, so out never passes want.
        const ssize_t n = read(fd, chunk, std::min(sizeof chunk, want - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            close(fd);
            return failed(e);
        }
        // Reaching end of file before want is the normal end.
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    if (whole && out.size() > limit) {
        out.clear();
        // Gives back the memory of the rejected read.
        out.shrink_to_fit();
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Ok;
}

// Only exact multiples get a unit: 1048576 gives "1 MiB", 2048 gives "2 KiB", 1536 gives "1536
// bytes", 1 gives "1 byte", and 0 gives "0 bytes".
std::string SizeText(size_t bytes) {
    constexpr size_t kKiB = 1024, kMiB = kKiB * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// Ok gives an empty string; error is read, as an errno, only for Failed.
std::string ReadFailure(ReadStatus status, size_t limit, int error) {
    switch (status) {
        case ReadStatus::Ok: return "";
        case ReadStatus::Missing: return "no such file";
        case ReadStatus::NotRegular: return "not a regular file";
        case ReadStatus::TooLarge: return "larger than " + SizeText(limit);
        case ReadStatus::Failed: break;
    }
    return std::strerror(error);
}

// Each member forwards straight to the system call; rename here replaces an existing target.
WriteCalls RealWriteCalls() {
    return {
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        .fsync = [](int fd) { return ::fsync(fd); },
        .rename = [](const char* from, const char* to) { return std::rename(from, to); },
    };
}

// On success path holds exactly bytes. On failure, *error gets "<what>: <reason>", errno is set,
// and a temporary file already created is unlinked.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const WriteOptions& options, std::string* error) {
    const WriteCalls& calls = options.calls;
    auto fail = [&](const std::string& why, int e, const char* reason = nullptr) {
        if (error) *error = why + ": " + (reason ? reason : std::strerror(e));
        errno = e;
        return false;
    };
    if (path.empty()) return fail("no file name", ENOENT);
    // Only a file is ever replaced: a device, folder or pipe there stays as it is.
    struct stat st {};
    // lstat, so a link at path is judged as a link and not by its target; a link may be replaced
    // only with ownFile.
    if (lstat(path.c_str(), &st) == 0) {
        // noReplace refuses any existing entry up front; RenameNoReplace checks again at the
        // rename.
        if (options.noReplace) return fail("cannot write " + path, EEXIST);
        if (!S_ISREG(st.st_mode) && !(options.ownFile && S_ISLNK(st.st_mode)))
            return fail("cannot replace " + path, S_ISDIR(st.st_mode) ? EISDIR : EEXIST,
                        "not a regular file");
    } else if (errno != ENOENT) {
        return fail("cannot write " + path, errno);
    }
    // For example "save.dat.tmp4242": it sits in the same folder as the target, so the rename
    // stays within one file system, and it carries the prefix RemoveStaleTemps looks for.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    // With ownFile, a leftover file or link under this process's temporary name is removed so the
    // exclusive create can succeed; a folder there is left alone.
    if (options.ownFile && lstat(temp.c_str(), &st) == 0 &&
        (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        unlink(temp.c_str());
    const int fd =
        calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write " + temp, errno);
    // fsync comes before the rename, so the data is on disk before the name points to it.
    bool ok = WriteAll(calls, fd, bytes) && calls.fsync(fd) == 0;
    // errno is taken before close can change it.
    int e = ok ? 0 : errno;
    // A close error counts only when writing had succeeded, so the first error is the one
    // reported.
    if (close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        // An injected call can fail without setting errno; EIO stands in then.
        return fail("cannot write " + temp, e ? e : EIO);
    }
    // noReplace does not use calls.rename.
    const int renamed = options.noReplace ? RenameNoReplace(temp.c_str(), path.c_str())
                                          : calls.rename(temp.c_str(), path.c_str());
    if (renamed != 0) {
        e = errno;
        // A failed rename would leave the temporary file behind, so it is unlinked.
        unlink(temp.c_str());
        return fail((options.noReplace ? "cannot write " : "cannot replace ") + path, e);
    }
    // The rename itself reaches the disk.
    const std::string folder = Folder(path);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or fsynced does not fail the write: the file is already in
    // place.
    if (dir >= 0) {
        calls.fsync(dir);
        close(dir);
    }
    // The temporary file just renamed no longer exists under its own name, so only older leftovers
    // can match.
    if (options.ownFile) RemoveStaleTemps(folder, BaseName(path) + ".tmp");
    return true;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char escape[16];
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c == '\n' || c == '\t' || c == '\r') {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r";
        } else if (uint32_t code = 0; size_t n = Utf8Length(text, i, code)) {
            // The C1 controls are controls too, whatever their encoding.
            if (code < 0xA0) {
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
                out += escape;
            } else {
                out.append(text.substr(i, n));
            }
            // The whole sequence is skipped at once, bypassing the single step at the end.
            i += n;
            continue;
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
            out += escape;
        }
        ++i;
    }
    return out;
}

}  // namespace platform_files
