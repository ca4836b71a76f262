#pragma once
// A plug-in's self-description, read by loading the library for the query
// alone, in a player process of its own (a library that crashes or hangs
// while it describes itself is reported, not fatal): the process ends
// before the answer is returned, so the texts are copied (and converted to
// UTF-8) while the library is still loaded.

#include "plugin/FlipfieldPlugin.h"

#include <cstdint>
#include <string>

struct TLibraryInformation {
    std::int32_t Level = 0;  // playing strength, top of the scale 10
    std::string Author;      // UTF-8
    std::string Date;        // UTF-8, "dd/mm/yyyy" by convention
    std::string Version;     // UTF-8
    std::int32_t Build = 0;
};

enum class LibraryQuery {
    Read,           // information holds the five values
    NotLoadable,    // the system could not load the file as a library
    NoInformation,  // loaded, but without the information export
    Crashed,        // its process died (or could not start): reason tells
    Hung,           // it did not answer within the time limit: reason tells
};

// How long a library may take to load and describe itself.
inline constexpr int LibraryQueryTimeLimit = 5000;

// Loads path (UTF-8), calls its information export once and frees it.
// information is written only when the answer is Read; reason, when given,
// gets the message of a Crashed or Hung answer. timeLimit in milliseconds.
LibraryQuery QueryLibraryInformation(const std::string& path, TLibraryInformation& information,
                                     std::string* reason = nullptr, int timeLimit = LibraryQueryTimeLimit);

// Calls entry once and copies what it reports, texts converted from
// Windows-1251. A text the entry leaves null reads as empty.
TLibraryInformation ReadLibraryInformation(GetLibraryInformationProc entry);

// Why the library at path cannot play a side, as the players dialog says it
// before it saves (shownPath is the path as the user sees it): the exports
// that playing needs and it lacks, or how it failed while it loaded. Empty
// when it has both, or does not load.
std::string CannotPlayMessage(const std::string& path, const std::string& shownPath,
                              int timeLimit = LibraryQueryTimeLimit);

// Why the library at path cannot analyse positions, as "Анализатор…" says it
// before it keeps the choice: it does not load, fails while it loads, or
// lacks AnalysePosition ("Библиотека Alg.so не умеет анализировать
// позицию"). Empty when it has the export. Loads the library in a player
// process of its own: never on the window thread.
std::string CannotAnalyseMessage(const std::string& path, int timeLimit = LibraryQueryTimeLimit);
