#pragma once
// The folder of the running program file, where "sv.dat", "stat.dat" and the
// default plug-in live.

#include <string>

// The folder with its trailing separator (UTF-8); empty when the system
// cannot tell.
std::string ProgramFolder();

// The default computer player: programFolder + "Alg" + the library suffix.
std::string DefaultPluginPath(const std::string& programFolder);

// The folder part of a file path, up to and including its last separator;
// empty when the path names no folder.
std::string FolderOf(const std::string& path);
