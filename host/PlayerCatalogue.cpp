/*
 * Builds the list of computer players. PlayerFolders names where to look, FindPlayerFiles lists
 * the library files there by suffix, and DescribePlayer loads each file and keeps only those that
 * describe themselves and have the exports playing needs. Paths stay UTF-8 strings throughout; on
 * Windows they pass through u8string, so non-ASCII names survive the filesystem conversion.
 */
#include "host/PlayerCatalogue.h"

#include "platform/DataFolder.h"
#include "platform/ProgramFolder.h"
#include "platform/SharedLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

#if defined(_WIN32)
std::filesystem::path PathOf(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }
std::string NameOf(const std::filesystem::path& path) {
    const std::u8string text = path.filename().u8string();
    return std::string(text.begin(), text.end());
}
#else
std::filesystem::path PathOf(const std::string& bytes) { return bytes; }
std::string NameOf(const std::filesystem::path& path) { return path.filename().string(); }
#endif

// A name that is only the suffix, with nothing before it, is not taken for a library.
bool HasLibrarySuffix(const std::string& name) {
    const std::string suffix = SharedLibrarySuffix;
    if (name.size() <= suffix.size())
        return false;
    const std::string tail = name.substr(name.size() - suffix.size());
#if defined(_WIN32)
    // File names do not tell case apart there: "IRONWOOD3.DLL" is a player too.
    return std::equal(tail.begin(), tail.end(), suffix.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
#else
    return tail == suffix;
#endif
}

}  // namespace

std::vector<std::string> PlayerFolders(const std::string& programFolder) {
    std::vector<std::string> folders;
    if (!programFolder.empty())
        folders.push_back(programFolder);
    const std::string data = UserDataFolder();
    if (!data.empty())
        folders.push_back(data + "players" + data.back());
    return folders;
}

std::vector<std::string> FindPlayerFiles(const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::vector<std::string> names;
        std::error_code error;
        // An error while listing stops this folder alone; the files found before it are kept.
        for (std::filesystem::directory_iterator entry(PathOf(folder), error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = NameOf(entry->path());
            std::error_code typeError;
            // The error-code form of is_regular_file returns false instead of throwing when the
            // type cannot be read.
            if (HasLibrarySuffix(name) && entry->is_regular_file(typeError))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            if (std::find(files.begin(), files.end(), folder + name) == files.end())
                files.push_back(folder + name);
    }
    return files;
}

std::optional<TCataloguedPlayer> DescribePlayer(const std::string& path) {
    TCataloguedPlayer player{path, path.substr(FolderOf(path).size()), {}};
    if (QueryLibraryInformation(path, player.Information) != LibraryQuery::Read)
        return std::nullopt;
    // The library is loaded a second time, in a process of its own, to check its exports; path
    // serves as the shown path too.
    if (!CannotPlayMessage(path, path).empty())
        return std::nullopt;
    return player;
}

std::string PlayerTitle(const TCataloguedPlayer& player) {
    if (player.Information.Author.empty())
        return player.FileName;
    return player.Information.Author + " — " + player.FileName;
}
