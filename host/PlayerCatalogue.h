#pragma once
// The computer players a person can pick by name: the plug-in libraries that
// lie beside the program and in the user's own players folder, where one can
// be dropped without writing the program's folder. Finding the files reads
// folders only; describing one loads the library, so it runs its code:
// never on the window thread.

#include "host/LibraryInformation.h"

#include <optional>
#include <string>
#include <vector>

struct TCataloguedPlayer {
    std::string Path;      // as the settings keep it
    std::string FileName;  // the last part of Path
    TLibraryInformation Information;
};

// Where players are looked for, in this order: programFolder, then the
// "players" folder in UserDataFolder() ($XDG_DATA_HOME/flipfield/players/,
// %LOCALAPPDATA%\Flipfield\players\). Each ends with its separator; an
// unknown one is left out.
std::vector<std::string> PlayerFolders(const std::string& programFolder);

// The regular files (or links to them) with the shared-library suffix in
// folders, each folder's sorted by name, a path met twice listed once. A
// missing or unreadable folder adds nothing.
std::vector<std::string> FindPlayerFiles(const std::vector<std::string>& folders);

// The player at path as the list shows it, or nothing when the library does
// not load, does not describe itself or lacks what playing needs. Runs the
// library's code (on the caller's thread).
std::optional<TCataloguedPlayer> DescribePlayer(const std::string& path);

// The line of the list: the self-description, the file name beside it:
// "Ironwood, уровень 3 — Ironwood3.so". A library whose author text is
// empty is shown by its file name alone.
std::string PlayerTitle(const TCataloguedPlayer& player);
