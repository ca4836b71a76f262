#pragma once
// Saved games open by double click: the ".rvr" type, its description, its
// icon and its open command are registered with the desktop for the current
// user, pointing at the running program. Done at every start, so a program
// that has been moved is followed.
//
// Windows: the keys ".rvr" and "ReversiGameSaveFile" under
// HKEY_CURRENT_USER\Software\Classes (a normal user cannot write
// HKEY_CLASSES_ROOT itself, which shows them merged). Elsewhere, in the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share): a shared-mime-info
// package, a desktop entry and the hicolor icons; the desktop's database
// tools are started for them when present and never waited for.

#include <string>

// programPath: the full path of the program file (UTF-8 on Windows, the
// platform's own bytes elsewhere). False when some part could not be
// written; the program starts normally either way and shows nothing.
bool RegisterFileType(const std::string& programPath);

// True when a data folder of the system (XDG_DATA_DIRS) already holds the
// very entries RegisterFileType would write for a path that leads to this
// program (an installed package's, for its link in /usr/games), and the user
// has no desktop entry of the game's own that would shadow them. The start
// then registers nothing for the user. On Windows: when the machine's classes
// (the installer's, HKEY_LOCAL_MACHINE) open saved games with this program
// and the user's own classes name no other.
bool SystemProvidesFileType(const std::string& programPath);
