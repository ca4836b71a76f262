#pragma once
// A computer player that asks an outside GTP engine (GRhino's gtp-rhino)
// for its moves: a test and benchmark tool. Before every move the whole
// position is set up from the host's board, so the bridge keeps no game
// of its own that could get out of step.
//
// Squares. The host's (row, column) is the engine's square of column
// letter 'a' + column and digit 8 - row, as in the standard notation: the
// host's start position is then the engine's standard one, which its
// opening knowledge expects (the mirror image would be legal too). The
// host's White moves first: it is the engine's Black, "X".

#include "plugin/gtpbridge/GtpProcess.h"

#include <cstdint>
#include <string>

namespace gtpbridge {

// The engine's board text, a1 b1 ... h8, for the host's 64 cells
// (0 Black, 1 White, 2 Empty).
std::string SetupText(const std::uint8_t* board);
// "f4" / "F4" to (row 4, column 5); false for anything else ("PASS" too).
bool SquareOf(const std::string& move, int& row, int& column);
// Whether colour has a move at (row, column) / anywhere on the host's board.
bool IsLegal(const std::uint8_t* board, std::uint8_t colour, int row, int column);
bool HasMove(const std::uint8_t* board, std::uint8_t colour);

class TGtpBridge {
public:
    // program: the engine to run; level: its "-l" argument.
    TGtpBridge(std::string program, int level);

    void InitBoard(std::uint8_t colour, const std::uint8_t* board);
    void StartGame(std::uint8_t sideToMove);
    // The engine's move, checked against the host's board; -1, -1 when the
    // position has none, or when the engine fails (said on stderr).
    void ComputerMove(std::int32_t& row, std::int32_t& column);
    void EndGame();

private:
    bool EnsureEngine();
    void Fail(const std::string& what);

    std::string Program;
    int Level;
    bool StartFailed = false;  // not tried again before the next game
    std::uint8_t Colour = 1;
    const std::uint8_t* Board = nullptr;
    TGtpProcess Engine;
};

}  // namespace gtpbridge
