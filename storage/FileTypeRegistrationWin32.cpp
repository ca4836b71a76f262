// The registration of saved games in the registry, for the current user:
// HKEY_CLASSES_ROOT merges HKEY_CURRENT_USER\Software\Classes over the
// machine's classes, and only the former is writable without elevation.

#include "storage/FileTypeRegistration.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

std::wstring Wide(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

enum class KeyResult { NotCreated, NotSet, Set };

// Creates or opens the key and sets its default value; existing values are
// overwritten, nothing is deleted.
KeyResult SetDefault(const std::wstring& key, const std::wstring& value) {
    HKEY handle = nullptr;
    const std::wstring path = L"Software\\Classes\\" + key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return KeyResult::NotCreated;
    const DWORD bytes = DWORD((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status =
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? KeyResult::Set : KeyResult::NotSet;
}

// The default value of a key under root's Software\Classes, when it is a string.
std::optional<std::wstring> DefaultOf(HKEY root, const std::wstring& key) {
    HKEY handle = nullptr;
    const std::wstring path = L"Software\\Classes\\" + key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, bytes = 0;
    std::wstring text;
    LSTATUS status = RegQueryValueExW(handle, nullptr, nullptr, &type, nullptr, &bytes);
    if (status == ERROR_SUCCESS && type == REG_SZ) {
        text.resize(bytes / sizeof(wchar_t));
        status = RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
        text.resize(bytes / sizeof(wchar_t));
    }
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

}  // namespace

bool RegisterFileType(const std::string& programPath) {
    const std::wstring path = Wide(programPath);
    if (path.empty())
        return false;
    // The shell splits the command at spaces: a path with one is quoted, or
    // a program under "Program Files" would be started as "C:\Program".
    const std::wstring program = path.find(L' ') == std::wstring::npos ? path : L"\"" + path + L"\"";

    bool good = SetDefault(L".rvr", L"ReversiGameSaveFile") == KeyResult::Set;
    const KeyResult type = SetDefault(L"ReversiGameSaveFile", Wide("Сохранённая партия игры \"Реверси\""));
    if (type == KeyResult::NotCreated)
        return false;  // the keys below it could not be made either
    good = good && type == KeyResult::Set;
    // The second icon of the program file is the saved game's.
    good = SetDefault(L"ReversiGameSaveFile\\DefaultIcon", path + L",1") == KeyResult::Set && good;
    good = SetDefault(L"ReversiGameSaveFile\\shell\\open\\command", program + L" \"%1\"") == KeyResult::Set && good;
    return good;
}

bool SystemProvidesFileType(const std::string& programPath) {
    const std::wstring path = Wide(programPath);
    if (path.empty())
        return false;
    // The installer writes the path quoted, a start quotes it only with a
    // space in it: either names this program.
    const std::wstring commands[] = {L"\"" + path + L"\" \"%1\"", path + L" \"%1\""};
    const auto opensHere = [&commands](const std::optional<std::wstring>& command) {
        return command && std::any_of(std::begin(commands), std::end(commands), [&command](const std::wstring& own) {
                   return CompareStringOrdinal(command->c_str(), -1, own.c_str(), -1, TRUE) == CSTR_EQUAL;
               });
    };
    const std::wstring open = L"ReversiGameSaveFile\\shell\\open\\command";
    if (DefaultOf(HKEY_LOCAL_MACHINE, L".rvr") != L"ReversiGameSaveFile" ||
        !opensHere(DefaultOf(HKEY_LOCAL_MACHINE, open)))
        return false;
    // The user's own classes shadow the machine's: a registration of another
    // copy there is replaced by this start's.
    const std::optional<std::wstring> userType = DefaultOf(HKEY_CURRENT_USER, L".rvr");
    const std::optional<std::wstring> userOpen = DefaultOf(HKEY_CURRENT_USER, open);
    return (!userType || *userType == L"ReversiGameSaveFile") && (!userOpen || opensHere(userOpen));
}
