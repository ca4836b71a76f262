#include "game/LibraryInformation.h"

#include "game/platform/SharedLibrary.h"
#include "storage/Cp1251.h"

namespace {

std::string Text(const char* bytes) { return bytes ? Cp1251ToUtf8(bytes) : std::string(); }

}  // namespace

TLibraryInformation ReadLibraryInformation(GetLibraryInformationProc entry) {
    std::int32_t level = 0, build = 0;
    const char* author = nullptr;
    const char* date = nullptr;
    const char* version = nullptr;
    entry(&level, &author, &date, &version, &build);
    return {level, Text(author), Text(date), Text(version), build};
}

LibraryQuery QueryLibraryInformation(const std::string& path, TLibraryInformation& information) {
    TSharedLibrary library(path);
    if (!library.IsLoaded())
        return LibraryQuery::NotLoadable;
    const auto entry = library.Find<GetLibraryInformationProc>(FLIPFIELD_GET_LIBRARY_INFORMATION);
    if (!entry)
        return LibraryQuery::NoInformation;
    // The texts live in the library's static data: copied before it is freed.
    information = ReadLibraryInformation(entry);
    return LibraryQuery::Read;
}

std::string CannotPlayMessage(const std::string& path, const std::string& shownPath) {
    // A file that does not load was refused when it was chosen, with its
    // own message; what is asked here is whether a library can play.
    const TSharedLibrary library(path);
    if (!library.IsLoaded())
        return {};
    std::string missing;
    for (const char* name : {FLIPFIELD_COMPUTER_MOVE, FLIPFIELD_INIT_BOARD})
        if (!library.FindExport(name))
            missing += std::string(missing.empty() ? "" : " и ") + "\"" + name + "\"";
    if (missing.empty())
        return {};
    return "Библиотека " + shownPath + " не может играть: в ней нет " +
           (missing.find(" и ") == std::string::npos ? "функции " : "функций ") + missing;
}
