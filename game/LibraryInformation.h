#pragma once
// A plug-in's self-description, read by loading the library for the query
// alone: the library is freed again before the answer is returned, so the
// texts are copied (and converted to UTF-8) while it is still loaded.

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
};

// Loads path (UTF-8), calls its information export once and frees it.
// information is written only when the answer is Read.
LibraryQuery QueryLibraryInformation(const std::string& path, TLibraryInformation& information);

// Calls entry once and copies what it reports, texts converted from
// Windows-1251. A text the entry leaves null reads as empty.
TLibraryInformation ReadLibraryInformation(GetLibraryInformationProc entry);

// Why the library at path cannot play a side, as the players dialog says it
// before it saves (shownPath is the path as the user sees it): the exports
// that playing needs and it lacks. Empty when it has both, or does not load.
std::string CannotPlayMessage(const std::string& path, const std::string& shownPath);
