// A small player for the match tests; MATCH_PLAYER picks how it plays or
// how it fails. It reads the host's board at each move, which a real player
// must not rely on but which keeps this one short.
#define FLIPFIELD_BUILDING_PLUGIN
#include "plugin/FlipfieldPlugin.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#define MATCH_FIRST 1     // the first legal square, row by row
#define MATCH_LAST 2      // the last legal square
#define MATCH_PASSIVE 3   // never moves: -1, -1
#define MATCH_CRASH 4     // its second move aborts the process
#define MATCH_ILLEGAL 5   // its second move answers an occupied square
#define MATCH_OFFBOARD 6  // answers (9, 2)
#define MATCH_SLEEPY 7    // sleeps 2 s before its second move
#define MATCH_THROW 8     // its first report of an opponent's move throws
#define MATCH_INFO 9      // describes itself, but cannot play
#define MATCH_CHATTY 10   // plays as FIRST, printing at every move (8 MiB at its first)

#if MATCH_PLAYER != MATCH_INFO
namespace {

uint8_t Own = 1;
const uint8_t* Host = nullptr;
int Moves = 0;

bool Legal(int row, int column) {
    if (Host[row * 8 + column] != 2)
        return false;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            int r = row + dr, c = column + dc, between = 0;
            while (r >= 0 && r < 8 && c >= 0 && c < 8 && Host[r * 8 + c] == 1 - Own) {
                r += dr;
                c += dc;
                ++between;
            }
            if (between > 0 && r >= 0 && r < 8 && c >= 0 && c < 8 && Host[r * 8 + c] == Own)
                return true;
        }
    return false;
}

}  // namespace
#endif

extern "C" {

void FLIPFIELD_CALL GetLibraryInformation(int32_t* level, const char** author, const char** date,
                                          const char** version, int32_t* build) {
    *level = 1;
    *author = "Match test";
    *date = "01/01/2026";
    *version = "1";
    *build = MATCH_PLAYER;
}

#if MATCH_PLAYER != MATCH_INFO
void FLIPFIELD_CALL InitBoard(uint8_t colour, const uint8_t* board) {
    Own = colour;
    Host = board;
}

void FLIPFIELD_CALL ComputerMove(int32_t* row, int32_t* column) {
    ++Moves;
    *row = *column = -1;
    if (MATCH_PLAYER == MATCH_PASSIVE)
        return;
    if (MATCH_PLAYER == MATCH_CRASH && Moves == 2)
        std::abort();
    if (MATCH_PLAYER == MATCH_OFFBOARD) {
        *row = 9;
        *column = 2;
        return;
    }
    if (MATCH_PLAYER == MATCH_CHATTY) {
        std::printf("Chatty move %d on stdout\n", Moves);
        std::fprintf(stderr, "Chatty move %d on stderr\n", Moves);
        // A flood, in lines and in one line without an end.
        static char flood[1 << 16];
        for (int i = 0; i < 128 && Moves == 1; ++i) {
            for (std::size_t at = 0; at < sizeof flood; ++at)
                flood[at] = (at + 1) % 128 == 0 && i % 2 == 0 ? '\n' : 'x';
            std::fwrite(flood, 1, sizeof flood, stdout);
        }
        std::fflush(stdout);
    }
    if (MATCH_PLAYER == MATCH_SLEEPY && Moves == 2)
        std::this_thread::sleep_for(std::chrono::seconds(2));
    for (int cell = 0; cell < 64; ++cell) {
        const int square = MATCH_PLAYER == MATCH_LAST ? 63 - cell : cell;
        if (Legal(square / 8, square % 8)) {
            *row = square / 8;
            *column = square % 8;
            break;
        }
    }
    if (MATCH_PLAYER == MATCH_ILLEGAL && Moves == 2) {
        for (int cell = 0; cell < 64; ++cell)
            if (Host[cell] != 2) {
                *row = cell / 8;
                *column = cell % 8;
                break;
            }
    }
}

void FLIPFIELD_CALL OpponentMove(int32_t, int32_t) {
    if (MATCH_PLAYER == MATCH_THROW)
        throw std::runtime_error("told of a move");
}
#endif
}
