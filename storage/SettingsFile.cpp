#include "storage/SettingsFile.h"

#include "storage/FileBytes.h"
#include "storage/LittleEndian.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr ViewToggle FileToggleOrder[] = {ViewToggle::Hints, ViewToggle::Visualisation,
                                          ViewToggle::Messages, ViewToggle::HistoryPanel};

// The colours in file order.
constexpr std::uint32_t Settings::*FileColourOrder[] = {
    &Settings::BoardColour,        &Settings::MarkupFontColour,  &Settings::HistoryPanelColour,
    &Settings::FreeSpaceColour,    &Settings::HistoryFontColour, &Settings::StatusBarColour,
};

std::string SettingsPath(const std::string& programFolder) { return programFolder + "sv.dat"; }

// A field without its zero byte is damaged: such a path names no file and
// could never be written back, so it reads as no path.
std::string PathFromField(const std::uint8_t* field) {
    const std::uint8_t* end = field;
    while (end != field + LibraryPathFieldSize && *end != 0)
        ++end;
    if (end == field + LibraryPathFieldSize)
        return {};
    return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
}

bool LibraryExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(FilePath(path), error);
}

// Applies one stored toggle as the window expects: hints are set directly,
// the others run their command only when the state differs.
void ApplyToggle(ViewToggle toggle, bool stored, TToggleTarget& toggles) {
    if (toggle == ViewToggle::Hints)
        toggles.SetHintsChecked(stored);
    else if (stored != toggles.IsToggleChecked(toggle))
        toggles.RunToggleCommand(toggle);
}

}  // namespace

// Fields go straight into the live record as far as the bytes reach; a field
// is taken only whole, so a short file never leaves half a value behind.
bool DecodeSettings(std::span<const std::uint8_t> bytes, BoardBlock& block, Settings& settings,
                    TToggleTarget& toggles) {
    std::size_t at = 0;
    const auto has = [&](std::size_t count) { return at + count <= bytes.size(); };

    for (std::uint8_t* flag : {&block.Player1IsHuman, &block.Player2IsHuman, &block.SaveWindowState}) {
        if (!has(1))
            return false;
        *flag = bytes[at++] != 0;
    }
    if (block.SaveWindowState) {
        for (ViewToggle toggle : FileToggleOrder) {
            if (!has(1))
                return false;
            ApplyToggle(toggle, bytes[at++] != 0, toggles);
        }
    } else {
        at += 4;  // the toggles stay as they are
    }
    for (std::string& path : settings.LibraryPath) {
        if (!has(LibraryPathFieldSize))
            return false;
        path = PathFromField(&bytes[at]);
        at += LibraryPathFieldSize;
    }
    if (!has(4))
        return false;
    settings.MoveDelay = static_cast<std::int32_t>(GetU32(&bytes[at]));
    at += 4;
    for (std::uint32_t Settings::*colour : FileColourOrder) {
        if (!has(4))
            return false;
        settings.*colour = GetU32(&bytes[at]);
        at += 4;
    }

    if (!block.Player1IsHuman && !LibraryExists(settings.LibraryPath[0]))
        return false;
    if (!block.Player2IsHuman && !LibraryExists(settings.LibraryPath[1]))
        return false;
    // One library cannot play both sides: player 1 becomes a person.
    if (!settings.LibraryPath[0].empty() && settings.LibraryPath[0] == settings.LibraryPath[1]) {
        settings.LibraryPath[0].clear();
        block.Player1IsHuman = 1;
        block.Player2IsHuman = 0;
    }
    return true;
}

bool LoadSettings(const std::string& programFolder, BoardBlock& block, Settings& settings,
                  TToggleTarget& toggles) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileHead(SettingsPath(programFolder), SettingsFileSize, bytes))
        return false;
    return DecodeSettings(bytes, block, settings, toggles);
}

bool EncodeSettings(const BoardBlock& block, const Settings& settings, const TToggleTarget& toggles,
                    std::vector<std::uint8_t>& bytes) {
    for (const std::string& path : settings.LibraryPath)
        if (path.size() >= LibraryPathFieldSize || path.find('\0') != std::string::npos)
            return false;

    bytes.clear();
    bytes.reserve(SettingsFileSize);
    for (std::uint8_t flag : {block.Player1IsHuman, block.Player2IsHuman, block.SaveWindowState})
        bytes.push_back(flag != 0);
    for (ViewToggle toggle : FileToggleOrder)
        bytes.push_back(toggles.IsToggleChecked(toggle));
    for (const std::string& path : settings.LibraryPath) {
        bytes.insert(bytes.end(), path.begin(), path.end());
        bytes.insert(bytes.end(), LibraryPathFieldSize - path.size(), 0);
    }
    PutU32(bytes, static_cast<std::uint32_t>(settings.MoveDelay));
    for (std::uint32_t Settings::*colour : FileColourOrder)
        PutU32(bytes, settings.*colour);
    return true;
}

bool SaveSettings(const std::string& programFolder, const BoardBlock& block,
                  const Settings& settings, const TToggleTarget& toggles) {
    std::vector<std::uint8_t> bytes;
    return EncodeSettings(block, settings, toggles, bytes) &&
           ReplaceFile(SettingsPath(programFolder), bytes);
}
