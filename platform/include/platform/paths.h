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
// or absolute; one that is $HOME itself counts as unset), else $HOME/Pictures. Only a regular
// file of at most 64 KiB is read.
std::string PicturesDir();
// Makes path and its missing parents (mode 0755). True when it is a directory afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform_paths
