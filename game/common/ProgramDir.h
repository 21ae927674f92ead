// The program's directory: where the palette and the sounds are found.
#pragma once

#include <string>

namespace Main2 {

// Where the data files are and whether they belong to an installed copy.
struct ProgramLayout {
    std::string dir;         // holds pal.bmp and the sounds
    bool installed = false;  // dir is a shared data folder, not the executable's own
};

// Directory of the running executable (no trailing slash; "/" at the root, "." when unknown).
std::string ExecutableDirectory();
// The first folder holding pal.bmp of: exeDir (a build tree or a portable copy),
// exeDir/../share/aerotussle and compiledDir (both installed; compiledDir "" to skip it).
// None: exeDir, not installed.
ProgramLayout FindProgramLayout(const std::string& exeDir, const std::string& compiledDir);
// The data folder the build compiled in ("" when it gave none).
std::string CompiledDataDirectory();

// FindProgramLayout for this executable, unless overridden.
const ProgramLayout& CurrentLayout();
// CurrentLayout().dir.
const std::string& ProgramDirectory();
// Program directory + "/" + name.
std::string ProgramFile(const std::string& name);
// Tests point the game at a scratch directory; "" goes back to the executable's.
void SetProgramDirectory(const std::string& dir, bool installed = false);

}  // namespace Main2
