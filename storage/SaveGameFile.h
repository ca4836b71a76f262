#pragma once
// Saved games (".rvr"): the board, the side to move, the position history
// and the lines of the history list.

#include "game/Board.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int SaveGameFileSize = 4170;      // without the line records
constexpr int HistoryLineRecordSize = 20;   // one line: up to 19 bytes and a zero
constexpr int SavedHistoryBytes = 4097;     // records 0-62 and two bytes of record 63
constexpr int MaxSavedLines = 63;

// Everything a saved game holds, as the game takes it over.
struct SavedGame {
    Board Cells{};
    std::uint8_t SideToMove = White;
    std::array<std::uint8_t, SavedHistoryBytes> HistoryBytes{};  // the head of PositionHistory
    std::int32_t HistoryIndex = 0;
    std::vector<std::string> Lines;  // the history list, UTF-8
};

// The first SavedHistoryBytes bytes of a position history, and back.
std::array<std::uint8_t, SavedHistoryBytes> HistoryHead(const PositionHistory& history);
void ApplyHistoryHead(const std::array<std::uint8_t, SavedHistoryBytes>& head, PositionHistory& history);

// Writes the file whole, replacing path only once every byte is written;
// false (a line that is not Windows-1251 or longer than 19 bytes, more than
// 63 lines, a write error) leaves any previous file intact.
bool SaveGame(const std::string& path, const SavedGame& game);

// Reads and checks a file; on false, game is untouched. Refused besides a
// short file or 64+ lines: a record count outside 1-61, a side byte other
// than 0 or 1, board bytes other than 0, 1, 2 in the board or a used record.
bool LoadGame(const std::string& path, SavedGame& game);
