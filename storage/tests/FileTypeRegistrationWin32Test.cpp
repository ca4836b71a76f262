// The saved-game type as Windows sees it after a start, read back from the
// user's classes (HKEY_CLASSES_ROOT shows them merged on Windows; Wine's
// HKEY_CLASSES_ROOT holds the machine's classes only, so it is not read).

#include "storage/FileTypeRegistration.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace {

// The default value of a key, or why it could not be read.
std::wstring DefaultValue(const std::wstring& key) {
    HKEY handle = nullptr;
    const std::wstring path = L"Software\\Classes\\" + key;
    if (const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &handle);
        status != ERROR_SUCCESS)
        return L"<no key: " + std::to_wstring(status) + L">";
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
        return L"<no string: " + std::to_wstring(status) + L", type " + std::to_wstring(type) + L">";
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

std::wstring Wide(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

struct Start {
    const char* Program;     // UTF-8, as the program folder gives it
    const wchar_t* Icon;     // the "DefaultIcon" value
    const wchar_t* Command;  // the open command
};

// Starts one after the other, each from another folder: every start points
// the type at itself. A folder with a space is quoted in the command, as
// the shell splits it at spaces; the icon value never is.
const Start Starts[] = {
    {"C:\\Games\\Flipfield\\Flipfield.exe", L"C:\\Games\\Flipfield\\Flipfield.exe,1",
     L"C:\\Games\\Flipfield\\Flipfield.exe \"%1\""},
    {"C:\\Игры\\Реверси\\Flipfield.exe", L"C:\\Игры\\Реверси\\Flipfield.exe,1",
     L"C:\\Игры\\Реверси\\Flipfield.exe \"%1\""},
    {"C:\\Program Files\\Flipfield\\Flipfield.exe", L"C:\\Program Files\\Flipfield\\Flipfield.exe,1",
     L"\"C:\\Program Files\\Flipfield\\Flipfield.exe\" \"%1\""},
};

TEST(RegistryRegistration, EveryStartWritesTheFourKeysForItself) {
    // On a real Windows user's account this would replace the type's
    // registration; Wine's prefix belongs to the test run.
    if (!UnderWine())
        GTEST_SKIP() << "writes the user's own file associations; run under Wine";
    for (const Start& start : Starts) {
        SCOPED_TRACE(start.Program);
        ASSERT_TRUE(RegisterFileType(start.Program));
        EXPECT_EQ(DefaultValue(L".rvr"), L"ReversiGameSaveFile");
        EXPECT_EQ(DefaultValue(L"ReversiGameSaveFile"), Wide("Сохранённая партия игры \"Реверси\""));
        EXPECT_EQ(DefaultValue(L"ReversiGameSaveFile\\DefaultIcon"), start.Icon);
        EXPECT_EQ(DefaultValue(L"ReversiGameSaveFile\\shell\\open\\command"), start.Command);
    }
}

// The installer's registration for the machine, as it writes it: the
// program's path always quoted.
void SetMachineClass(const std::wstring& key, const std::wstring& value) {
    HKEY handle = nullptr;
    const std::wstring path = L"Software\\Classes\\" + key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   DWORD((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

TEST(RegistryRegistration, AnInstalledProgramLeavesTheTypeToTheMachinesClassesUnlessTheUsersNameAnother) {
    if (!UnderWine())
        GTEST_SKIP() << "writes the machine's file associations; run under Wine";
    const char* installed = "C:\\Program Files\\Flipfield\\flipfield.exe";
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\.rvr");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\ReversiGameSaveFile");
    EXPECT_FALSE(SystemProvidesFileType(installed));  // nothing installed yet

    SetMachineClass(L".rvr", L"ReversiGameSaveFile");
    SetMachineClass(L"ReversiGameSaveFile\\shell\\open\\command",
                    L"\"C:\\Program Files\\Flipfield\\flipfield.exe\" \"%1\"");
    EXPECT_TRUE(SystemProvidesFileType(installed));
    EXPECT_TRUE(SystemProvidesFileType("c:\\program files\\flipfield\\FLIPFIELD.EXE"));  // Windows' paths ignore case
    EXPECT_FALSE(SystemProvidesFileType("C:\\Games\\Flipfield\\flipfield.exe"));  // another copy

    // A portable copy registered itself for the user, shadowing the machine's.
    ASSERT_TRUE(RegisterFileType("C:\\Games\\Flipfield\\flipfield.exe"));
    EXPECT_FALSE(SystemProvidesFileType(installed));
    ASSERT_TRUE(RegisterFileType(installed));
    EXPECT_TRUE(SystemProvidesFileType(installed));

    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.rvr");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\ReversiGameSaveFile");
}

}  // namespace
