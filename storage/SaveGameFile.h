#pragma once
// Saved games (".rvr"): the board, the side to move, the position history
// and the lines of the history list.

#include "board/Board.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int SaveGameFileSize = 4170;      // without the line records
constexpr int HistoryLineRecordSize = 20;   // one line, zero-filled after its text
constexpr int SavedHistoryBytes = 4097;     // records 0-62 and two bytes of record 63
constexpr int MaxSavedLines = 63;
constexpr int MaxHistoryIndex = 60;         // a game has at most 60 moves

// The file layout, offsets in bytes (integers little-endian):
//    0 the board, 64 cells
//   64 the side to move, 1 White, 0 Black
//   65 the head of PositionHistory (SavedHistoryBytes)
// 4162 HistoryIndex + 1, the number of records up to the position shown
// 4166 the number of lines n
// 4170 n line records of HistoryLineRecordSize bytes, Windows-1251: the
//      text up to the first zero byte, or all 20 bytes when there is none
static_assert(64 + 1 + SavedHistoryBytes + 4 + 4 == SaveGameFileSize);
static_assert(SavedHistoryBytes == 63 * sizeof(PositionRecord) + 2);

// Everything a saved game holds, as the game takes it over.
struct SavedGame {
    Board Cells{};
    std::uint8_t SideToMove = White;
    std::array<std::uint8_t, SavedHistoryBytes> HistoryBytes{};  // the head of PositionHistory
    std::int32_t HistoryIndex = 0;
    std::vector<std::string> Lines;  // the history list, UTF-8, up to 20 Windows-1251 bytes each
};

// The first SavedHistoryBytes bytes of a position history, and back.
std::array<std::uint8_t, SavedHistoryBytes> HistoryHead(const PositionHistory& history);
void ApplyHistoryHead(const std::array<std::uint8_t, SavedHistoryBytes>& head, PositionHistory& history);

// Writes the file whole, replacing path only once every byte is written;
// false (a line that is not Windows-1251, holds a zero or is longer than 20
// bytes, more than 63 lines, a HistoryIndex outside 0-60 or fewer lines than
// HistoryIndex + 2, a write error) leaves any previous file intact. A line of
// 20 bytes fills its record without a zero, as a loaded one came. Any
// non-zero SideToMove is written as White.
bool SaveGame(const std::string& path, const SavedGame& game);

// Reads and checks a file; on false, game is untouched. Refused besides a
// short file or 64+ lines: a record count outside 1-61, a side byte other
// than 0 or 1, board bytes other than 0, 1, 2 in the board or a used record.
// Also refused: fewer lines than the record count + 1 (the program's list
// always holds a line per record up to the one shown and "Текущий ход").
// The used records are those the lines show, 0 to n - 2; their side bytes
// must be 0 or 1 as well. Bytes past the last line record, and those after
// a line's zero byte, are ignored. Every game it accepts saves again: the
// file comes back byte for byte when its records are zero-filled after their
// text, as SaveGame writes them.
bool LoadGame(const std::string& path, SavedGame& game);

// SaveGame and LoadGame without the file: the file's bytes, and back.
bool EncodeSavedGame(const SavedGame& game, std::vector<std::uint8_t>& bytes);
bool DecodeSavedGame(std::span<const std::uint8_t> bytes, SavedGame& game);
