/*
 * Gives the test plug-ins a shared call log and a small board. LogCall appends one line per call
 * to the file named in the environment. TestBoard lets a plug-in follow the game itself: it copies
 * the host's 64 cells in, FirstLegal picks a move, and Play applies it with its flips.
 */
#pragma once
// Shared by the test plug-ins: a call log and a tiny board of their own.
// Every plug-in appends "<name> <call>" lines to the file named by
// FLIPFIELD_TEST_LOG, so one file shows the calls of all of them in order.

#define FLIPFIELD_BUILDING_PLUGIN
#include "plugin/FlipfieldPlugin.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline void LogCall(const char* format, ...) {
    // With no log variable set, logging is silently off.
    const char* path = std::getenv("FLIPFIELD_TEST_LOG");
    if (!path)
        return;
    // Opening and closing the file on each call keeps every line on disk at once, even if the
    // process crashes right after.
    std::FILE* file = std::fopen(path, "a");
    if (!file)
        return;
    std::fprintf(file, "%s ", FLIPFIELD_TEST_PLUGIN_NAME);
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

// Colours 0 Black, 1 White, 2 Empty; index row * 8 + column.
struct TestBoard {
    std::uint8_t Cells[64];

    static bool On(int r, int c) { return r >= 0 && r < 8 && c >= 0 && c < 8; }

    // Closing returns k when the cell k steps away in the direction is the mover's own and the
    // cells between are the opponent's, else 0. For example, from (3,3) toward column +1, an
    // opponent disc at (3,4) and an own disc at (3,5) give k = 2.
    int Closing(int r, int c, int dr, int dc, std::uint8_t own) const {
        const std::uint8_t opp = own == 1 ? 0 : 1;
        if (!On(r + dr, c + dc) || Cells[(r + dr) * 8 + c + dc] != opp)
            return 0;
        // The scan starts at 2 because step 1 was just checked to be the opponent's.
        for (int k = 2; On(r + k * dr, c + k * dc); ++k) {
            const std::uint8_t cell = Cells[(r + k * dr) * 8 + c + k * dc];
            if (cell == own)
                return k;
            if (cell == 2)
                return 0;
        }
        return 0;
    }

    bool Legal(int r, int c, std::uint8_t own) const {
        if (!On(r, c) || Cells[r * 8 + c] != 2)
            return false;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if ((dr || dc) && Closing(r, c, dr, dc, own))
                    return true;
        return false;
    }

    // Row-major order makes the lowest row, then lowest column, the first move. With none, r and c
    // become -1.
    bool FirstLegal(std::uint8_t own, int& r, int& c) const {
        for (r = 0; r < 8; ++r)
            for (c = 0; c < 8; ++c)
                if (Legal(r, c, own))
                    return true;
        r = c = -1;
        return false;
    }

    void Play(int r, int c, std::uint8_t own) {
        // Only the cells strictly between the move and the closing disc, 1 to k-1, are flipped; a
        // 0 direction flips nothing.
        int closing[3][3] = {};
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (dr || dc)
                    closing[dr + 1][dc + 1] = Closing(r, c, dr, dc, own);
        Cells[r * 8 + c] = own;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                for (int k = 1; k < closing[dr + 1][dc + 1]; ++k)
                    Cells[(r + k * dr) * 8 + c + k * dc] = own;
    }
};
