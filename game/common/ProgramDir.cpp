/*
 * Finds the folder that holds pal.bmp and the sounds: the executable's own folder, then a share
 * folder beside it, then the compiled-in one. The search runs once and is cached;
 * SetProgramDirectory overrides it until it is set back to an empty directory.
 */
#include "common/ProgramDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace Main2 {
namespace {

// An empty dir here means no override, so CurrentLayout falls back to the detected layout.
ProgramLayout& Override() {
    static ProgramLayout layout;
    return layout;
}

bool HasPalette(const std::string& dir) {
    struct stat st {};
    return !dir.empty() && stat((dir + "/pal.bmp").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/usr/bin" and "share/x" give "/usr/share/x"; the root has no parent of its own.
std::string Sibling(const std::string& dir, const std::string& path) {
    size_t slash = dir.find_last_of('/');
    if (slash == std::string::npos) return "../" + path;
    return dir.substr(0, slash) + "/" + path;
}

}  // namespace

std::string ExecutableDirectory() {
    char buf[PATH_MAX];
    // One byte is left spare and the string is built from the length n, because readlink does not
    // end the text with a terminator.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // A file directly under the root, such as "/x", gives "/" rather than an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

ProgramLayout FindProgramLayout(const std::string& exeDir, const std::string& compiledDir) {
    if (HasPalette(exeDir)) return {exeDir, false};
    const std::string shared = Sibling(exeDir, "share/aerotussle");
    if (HasPalette(shared)) return {shared, true};
    if (HasPalette(compiledDir)) return {compiledDir, true};
    return {exeDir, false};
}

std::string CompiledDataDirectory() {
#ifdef AEROTUSSLE_DATADIR
    return AEROTUSSLE_DATADIR;
#else
    return "";
#endif
}

const ProgramLayout& CurrentLayout() {
    // Static, so the filesystem is probed only on the first call.
    static const ProgramLayout found =
        FindProgramLayout(ExecutableDirectory(), CompiledDataDirectory());
    return Override().dir.empty() ? found : Override();
}

const std::string& ProgramDirectory() { return CurrentLayout().dir; }

std::string ProgramFile(const std::string& name) {
    const std::string& dir = ProgramDirectory();
    // The trailing-slash check keeps the root "/" from becoming "//name".
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

void SetProgramDirectory(const std::string& dir, bool installed) { Override() = {dir, installed}; }

}  // namespace Main2
