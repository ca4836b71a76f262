// The registration of saved games in the registry, for the current user:
// HKEY_CLASSES_ROOT merges HKEY_CURRENT_USER\Software\Classes over the
// machine's classes, and only the former is writable without elevation.

#include "storage/FileTypeRegistration.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

bool SystemProvidesFileType(const std::string&) { return false; }
