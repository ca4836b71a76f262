#pragma once
// "sv.dat": who plays each side, their plug-in libraries, the pause between
// moves, the window's colours and the four view toggles.

#include "board/Board.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int SettingsFileSize = 1067;
constexpr int LibraryPathFieldSize = 516;  // a path of at most 515 bytes and its zero
constexpr std::int32_t MaxMoveDelay = 60000;

// The file layout, offsets in bytes:
//    0 Player1IsHuman, 1 Player2IsHuman, 2 SaveWindowState  (0 or 1)
//    3 the four toggles in ViewToggle order                   (0 or 1)
//    7 LibraryPath[0], 523 LibraryPath[1]   516 bytes each, zero-terminated
// 1039 MoveDelay (signed), then the six colours in Settings order, 4 bytes each
// Integers are little-endian. Flag bytes other than 0 read as 1.
static_assert(7 + 2 * LibraryPathFieldSize + 7 * 4 == SettingsFileSize);

// The pause that a MoveDelay stands for. A file may hold any value; the game
// never waits a negative time or longer than a minute.
constexpr int MoveDelayPause(std::int32_t moveDelay) { return std::clamp<std::int32_t>(moveDelay, 0, MaxMoveDelay); }

// The view toggles in file order (menu items N7, N12, N11, N16).
enum class ViewToggle { Hints, Visualisation, Messages, HistoryPanel };

// The settings that are not flags of BoardBlock. Colours are 0x00BBGGRR, or
// 0x800000nn for desktop system colour nn.
struct Settings {
    std::array<std::string, 2> LibraryPath;  // the platform's own path bytes; empty for a person
    std::int32_t MoveDelay = 0;              // milliseconds
    std::uint32_t BoardColour = 0x00008000;
    std::uint32_t MarkupFontColour = 0x00000000;
    std::uint32_t HistoryPanelColour = 0x00C0DCC0;
    std::uint32_t FreeSpaceColour = 0x80000018;
    std::uint32_t HistoryFontColour = 0x00000000;
    std::uint32_t StatusBarColour = 0x80000018;
};

// The window's four check items, as the settings file reads and applies them.
class TToggleTarget {
public:
    virtual ~TToggleTarget() = default;
    virtual bool IsToggleChecked(ViewToggle toggle) const = 0;
    // Sets the hints item (and its toolbar button) without running its command.
    virtual void SetHintsChecked(bool checked) = 0;
    // Runs the item's command, which flips it (never called for Hints).
    virtual void RunToggleCommand(ViewToggle toggle) = 0;
};

// Reads folder + "sv.dat" straight into the live fields: the three setting
// flags of block, settings, and the toggles when SaveWindowState says so.
// A failed read keeps what was read before the failure. True when the whole
// record was read and every computer player's library file exists. When both
// players are computers on the same library, player 1 becomes a person (in
// memory only). A path field without its zero byte reads as empty.
bool LoadSettings(const std::string& programFolder, BoardBlock& block, Settings& settings,
                  TToggleTarget& toggles);
// LoadSettings on bytes already read from the file (excess bytes are ignored).
bool DecodeSettings(std::span<const std::uint8_t> bytes, BoardBlock& block, Settings& settings,
                    TToggleTarget& toggles);

// Writes the record with the current toggle states, replacing folder +
// "sv.dat" only once every byte is written. False leaves the old file; a
// library path of 516 bytes or more, or holding a zero byte, is refused
// rather than cut.
bool SaveSettings(const std::string& programFolder, const BoardBlock& block,
                  const Settings& settings, const TToggleTarget& toggles);
// The 1067 bytes SaveSettings writes; false for a path that does not fit.
bool EncodeSettings(const BoardBlock& block, const Settings& settings, const TToggleTarget& toggles,
                    std::vector<std::uint8_t>& bytes);
