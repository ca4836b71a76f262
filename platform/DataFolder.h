#pragma once
// Where "sv.dat" and "stat.dat" live. A program installed where the person
// who plays may write (a portable folder, Windows) keeps them beside itself;
// one installed for the whole system, in a folder only the administrator
// may write, keeps them among the user's own data instead, so that closing
// the window still saves the settings and finished games are still counted.

#include <string>

// programFolder itself when a file can be created and removed there (tried
// once, with a temporary file); otherwise UserDataFolder(), created when
// missing. Both end with their separator. When the environment names no
// user data folder, programFolder: the files then fail there as they would.
std::string ChooseDataFolder(const std::string& programFolder);

// The game's folder among the user's data, with its trailing separator, not
// created: $XDG_DATA_HOME/flipfield/ (~/.local/share/flipfield/ when that
// variable is unset or not absolute); %LOCALAPPDATA%\Flipfield\ on Windows.
// Empty when the environment names neither base.
std::string UserDataFolder();
