#pragma once
// The folder of the running program file, where "sv.dat", "stat.dat" and the
// default plug-in live.

#include <string>

// The full path of the running program file as the system reports it
// (UTF-8 on Windows, the platform's own bytes elsewhere), not taken from the
// command line; empty when the system cannot tell. Links are resolved: a
// program started as /usr/games/flipfield is /usr/lib/flipfield/flipfield,
// the folder that holds its plug-ins.
std::string ProgramPath();

// The folder of ProgramPath() with its trailing separator; empty when the
// system cannot tell.
std::string ProgramFolder();

// The default computer player: programFolder + "Alg" + the library suffix.
std::string DefaultPluginPath(const std::string& programFolder);

// The folder part of a file path, up to and including its last separator;
// empty when the path names no folder.
std::string FolderOf(const std::string& path);
