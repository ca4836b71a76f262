#pragma once
// The board every part of Flipfield shares, and the fixed-size game records
// built from it. Layouts are byte-exact: saved games and plug-ins see them.

#include <array>
#include <cstdint>

enum CellValue : std::uint8_t {
    Black = 0,  // player 2, moves second
    White = 1,  // player 1, moves first
    Empty = 2,
};

// Any colour that is not White is answered with White; for the two disc
// colours this is simply the other one.
constexpr CellValue OpponentOf(CellValue colour) { return colour == White ? Black : White; }

// 64 cells, index = row * 8 + column. The row runs across the screen.
using Board = std::array<CellValue, 64>;
static_assert(sizeof(Board) == 64);

constexpr bool IsOnBoard(int row, int column) {
    return row >= 0 && row < 8 && column >= 0 && column < 8;
}
constexpr int CellIndex(int row, int column) { return row * 8 + column; }

Board StartPosition();
Board EmptyBoard();

// The main window's game record, 200 bytes (198 of fields, 2 of padding):
//   Board           64  the main board; plug-ins get a pointer to its first byte
//   HintOverlay     64  legal squares of the side to move hold its colour
//   BoardBackup     64  copy taken around a plug-in's move call
//   GameStopped      1  1 = no game in progress
//   SideToMove       1  CellValue; any non-zero value counts as White
//   ViewingHistory   1  the board shows a position picked in the history
//   Player1IsHuman   1  setting
//   Player2IsHuman   1  setting
//   SaveWindowState  1  setting: restore the view toggles from the settings file
//   (padding)        2  never read
struct BoardBlock {
    Board Cells;
    Board HintOverlay;
    Board BoardBackup;
    std::uint8_t GameStopped;
    std::uint8_t SideToMove;
    std::uint8_t ViewingHistory;
    std::uint8_t Player1IsHuman;
    std::uint8_t Player2IsHuman;
    std::uint8_t SaveWindowState;
    std::uint8_t Padding[2];
};
static_assert(sizeof(BoardBlock) == 200);

// One entry of the position history, 65 bytes: the board after a move and
// the side to move in it (the mover's opponent).
struct PositionRecord {
    Board Cells;
    std::uint8_t Side;
};
static_assert(sizeof(PositionRecord) == 65);

constexpr int PositionHistorySize = 64;
using PositionHistory = std::array<PositionRecord, PositionHistorySize>;
static_assert(sizeof(PositionHistory) == 65 * 64);
