// Where a Linux desktop keeps a program's files: the XDG base and user directories.
#pragma once

#include <string>

namespace platform_paths {

// $XDG_CONFIG_HOME (absolute only), else $HOME/.config; "" when neither is known.
std::string ConfigHome();
// ConfigHome()/aerotussle: the port settings, a settings file of an installed copy and
// gamecontrollerdb.txt. "" when ConfigHome() is.
std::string GameConfigDir();
// The user's pictures folder: XDG_PICTURES_DIR from ConfigHome()/user-dirs.dirs ("$HOME/..."
// or absolute; one that is $HOME itself counts as unset), else $HOME/Pictures.
std::string PicturesDir();
// Makes path and its missing parents (mode 0755). True when it is a directory afterwards.
bool MakeDirectories(const std::string& path);
// Writes text to a temporary file beside path (path.tmp<pid>), syncs it and renames it over
// path: path is either whole and new or as it was. False with the reason in *error (the
// temporary file is removed).
bool ReplaceFile(const std::string& path, const std::string& text, std::string* error);

}  // namespace platform_paths
