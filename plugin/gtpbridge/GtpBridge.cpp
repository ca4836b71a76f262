/*
 * Turns the host's board into the engine's setup text, maps the engine's answer back to a (row,
 * column) and checks that answer against the host's own rules before it is passed on. The bridge
 * keeps only the colour and the board pointer given to InitBoard, and ComputerMove reads that
 * board afresh each time. EnsureEngine starts the process when it is first needed; after one
 * failed start it does not try again until InitBoard clears StartFailed.
 */
#include "plugin/gtpbridge/GtpBridge.h"

#include <cstdio>
#include <utility>

namespace gtpbridge {

namespace {

constexpr std::uint8_t Black = 0;
constexpr std::uint8_t White = 1;

}  // namespace

std::string SetupText(const std::uint8_t* board) {
    std::string text(64, '.');
    for (int cell = 0; cell < 64; ++cell) {
        // Host row 0 is the engine's rank 8, so rows are flipped. For example, cell 27 (row 3,
        // column 3) lands at (7 - 3) * 8 + 3 = 35.
        const int square = (7 - cell / 8) * 8 + cell % 8;
        text[std::size_t(square)] = board[cell] == White ? 'X' : board[cell] == Black ? 'O' : '.';
    }
    return text;
}

bool SquareOf(const std::string& move, int& row, int& column) {
    if (move.size() != 2)
        return false;
    // OR-ing in 0x20 lowers an ASCII capital, so "F6" and "f6" both pass. For example, "f4" gives
    // column 5 and row '8' - '4' = 4.
    const char letter = char(move[0] | 0x20);
    if (letter < 'a' || letter > 'h' || move[1] < '1' || move[1] > '8')
        return false;
    column = letter - 'a';
    row = '8' - move[1];
    return true;
}

bool IsLegal(const std::uint8_t* board, std::uint8_t colour, int row, int column) {
    // The bounds are tested before the board is indexed, so an out-of-range engine square never
    // reads past the 64 cells; only cells holding 2 can take a move.
    if (row < 0 || row > 7 || column < 0 || column > 7 || board[row * 8 + column] != 2)
        return false;
    const std::uint8_t other = colour == White ? Black : White;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0)
                continue;
            int r = row + dr, c = column + dc, taken = 0;
            while (r >= 0 && r < 8 && c >= 0 && c < 8 && board[r * 8 + c] == other) {
                r += dr;
                c += dc;
                ++taken;
            }
            // A line counts only if at least one opponent disc was crossed and the square past the
            // run is on the board and holds colour.
            if (taken > 0 && r >= 0 && r < 8 && c >= 0 && c < 8 && board[r * 8 + c] == colour)
                return true;
        }
    return false;
}

bool HasMove(const std::uint8_t* board, std::uint8_t colour) {
    for (int cell = 0; cell < 64; ++cell)
        if (IsLegal(board, colour, cell / 8, cell % 8))
            return true;
    return false;
}

TGtpBridge::TGtpBridge(std::string program, int level) : Program(std::move(program)), Level(level) {}

bool TGtpBridge::EnsureEngine() {
    if (Engine.IsRunning())
        return true;
    if (StartFailed)
        return false;
    if (Engine.Start(Program, {"-l", std::to_string(Level)}))
        return true;
    StartFailed = true;
    Fail(Engine.Error());
    return false;
}

void TGtpBridge::Fail(const std::string& what) {
    std::fprintf(stderr, "GRhino %d (GTP): %s\n", Level, what.c_str());
    std::fflush(stderr);
}

void TGtpBridge::InitBoard(std::uint8_t colour, const std::uint8_t* board) {
    Colour = colour;
    Board = board;
    StartFailed = false;
    EnsureEngine();
}

void TGtpBridge::StartGame(std::uint8_t) { EnsureEngine(); }

void TGtpBridge::ComputerMove(std::int32_t& row, std::int32_t& column) {
    row = column = -1;
    // With no legal move the answer stays -1, -1, and the engine is neither started nor asked.
    if (!Board || !HasMove(Board, Colour) || !EnsureEngine())
        return;
    // The host's White is the engine's Black, so White plays as 'b' and Black as 'w'.
    const char side = Colour == White ? 'b' : 'w';
    std::string reply;
    if (!Engine.Command("grhino-setup_board " + SetupText(Board) + " " + side, reply) ||
        !Engine.Command(std::string("genmove ") + side, reply)) {
        Fail(Engine.Error());
        // An engine that failed once is not trusted with the next move.
        Engine.Stop();
        return;
    }
    int r = -1, c = -1;
    // An answer that is not a square, or is not legal here, is refused, but the engine keeps
    // running, unlike after a failed command.
    if (!SquareOf(reply, r, c) || !IsLegal(Board, Colour, r, c)) {
        Fail("the engine answered \"" + reply + "\", which is no legal move here");
        return;
    }
    row = r;
    column = c;
}

void TGtpBridge::EndGame() { Engine.Stop(); }

}  // namespace gtpbridge
