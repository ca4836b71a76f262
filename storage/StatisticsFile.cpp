/*
 * Keeps the game statistics across runs as one fixed 112-byte record. EncodeStatistics and
 * DecodeStatistics map the Statistics fields to and from the bytes, using a member-pointer table
 * for the ten leading counters and fixed offsets for the rest. ReadStatistics loads the record and
 * falls back to ResetStatistics when reading or decoding fails; ResetStatistics also deletes the
 * file. UpdateStatistics ties these together: it counts the discs on the final board, rereads the
 * file, stores the last game, adjusts the records and the win or draw counts, and writes the
 * record back.
 */
#include "storage/StatisticsFile.h"

#include "storage/FileBytes.h"
#include "storage/LittleEndian.h"

#include <algorithm>
#include <vector>

namespace {

// The ten counters before the flags, in file order; Draws comes after the board.
constexpr std::uint32_t Statistics::*LeadingCounters[] = {
    &Statistics::WhiteRecordWhite,  &Statistics::WhiteRecordBlack, &Statistics::BlackRecordWhite,
    &Statistics::BlackRecordBlack,  &Statistics::WhiteWinsHuman,   &Statistics::WhiteWinsComputer,
    &Statistics::BlackWinsHuman,    &Statistics::BlackWinsComputer, &Statistics::LastWhiteDiscs,
    &Statistics::LastBlackDiscs,
};
constexpr int FlagsOffset = 40;
constexpr int BoardOffset = 44;
constexpr int DrawsOffset = 108;
// These asserts tie the table to the layout: ten 4-byte counters end exactly at byte 40, and
// Draws' four bytes end the record, so a counter added without moving the offsets stops the build.
static_assert(std::size(LeadingCounters) * 4 == FlagsOffset);
static_assert(DrawsOffset + 4 == StatisticsFileSize);

std::string StatisticsPath(const std::string& programFolder) { return programFolder + "stat.dat"; }

}  // namespace

// Appends every field in file order into a vector, 40 + 4 + 64 + 4 bytes with the board's 64
// cells, then copies them into the array, which that total fills exactly.
std::array<std::uint8_t, StatisticsFileSize> EncodeStatistics(const Statistics& statistics) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(StatisticsFileSize);
    for (std::uint32_t Statistics::*counter : LeadingCounters)
        PutU32(bytes, statistics.*counter);
    bytes.push_back(statistics.LastWhiteHuman);
    bytes.push_back(statistics.LastBlackHuman);
    bytes.push_back(statistics.Reserved[0]);
    bytes.push_back(statistics.Reserved[1]);
    bytes.insert(bytes.end(), statistics.LastBoard.begin(), statistics.LastBoard.end());
    PutU32(bytes, statistics.Draws);

    std::array<std::uint8_t, StatisticsFileSize> record;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

// The size check comes before any write, so a short span changes no field. Flag, reserved and
// board bytes are copied as they stand, not narrowed, so EncodeStatistics gives back the same
// bytes.
bool DecodeStatistics(std::span<const std::uint8_t> bytes, Statistics& statistics) {
    if (bytes.size() < StatisticsFileSize)
        return false;
    int at = 0;
    for (std::uint32_t Statistics::*counter : LeadingCounters) {
        statistics.*counter = GetU32(&bytes[at]);
        at += 4;
    }
    statistics.LastWhiteHuman = bytes[FlagsOffset];
    statistics.LastBlackHuman = bytes[FlagsOffset + 1];
    statistics.Reserved[0] = bytes[FlagsOffset + 2];
    statistics.Reserved[1] = bytes[FlagsOffset + 3];
    for (int cell = 0; cell < 64; ++cell)
        statistics.LastBoard[cell] = static_cast<CellValue>(bytes[BoardOffset + cell]);
    statistics.Draws = GetU32(&bytes[DrawsOffset]);
    return true;
}

// A failed read or a short record both end in ResetStatistics, which deletes the file, so a
// damaged file does not survive its first read.
void ReadStatistics(const std::string& programFolder, Statistics& statistics) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileHead(StatisticsPath(programFolder), StatisticsFileSize, bytes) ||
        !DecodeStatistics(bytes, statistics))
        ResetStatistics(programFolder, statistics);
}

void WriteStatistics(const std::string& programFolder, const Statistics& statistics) {
    ReplaceFile(StatisticsPath(programFolder), EncodeStatistics(statistics));
}

void ResetStatistics(const std::string& programFolder, Statistics& statistics) {
    RemoveFile(StatisticsPath(programFolder));
    // Reserved is saved before the default record is assigned, which would zero it, and is put
    // back after. The file is already removed, so each later read resets again until
    // WriteStatistics stores a record.
    const auto reserved0 = statistics.Reserved[0];
    const auto reserved1 = statistics.Reserved[1];
    statistics = Statistics{};
    statistics.Reserved[0] = reserved0;
    statistics.Reserved[1] = reserved1;
}

void UpdateStatistics(const std::string& programFolder, Statistics& statistics, const Board& board,
                      bool whiteHuman, bool blackHuman) {
    // A cell equal to White adds 1 to white and a cell equal to Black adds 1 to black; any other
    // value counts for neither. For example, 40 White and 24 Black cells give 40 and 24.
    std::uint32_t white = 0;
    std::uint32_t black = 0;
    for (CellValue cell : board) {
        white += cell == White;
        black += cell == Black;
    }

    // The reread comes after the counting and replaces statistics with the file's record, or with
    // the reset one. The last-game fields are therefore set only after it, or they would be lost.
    ReadStatistics(programFolder, statistics);
    statistics.LastWhiteDiscs = white;
    statistics.LastBlackDiscs = black;
    statistics.LastWhiteHuman = whiteHuman;
    statistics.LastBlackHuman = blackHuman;
    statistics.LastBoard = board;

    // With white 40, black 24 and a stored WhiteRecordWhite of 38, the record becomes 40 and 24
    // and one win is added; with a stored 40, only the win is added. A 32 to 32 board counts as a
    // draw.
    if (white > black) {
        if (white > statistics.WhiteRecordWhite) {
            statistics.WhiteRecordWhite = white;
            statistics.WhiteRecordBlack = black;
        }
        // The conditional picks the counter by reference, so whiteHuman decides which of the two
        // win counts rises.
        ++(whiteHuman ? statistics.WhiteWinsHuman : statistics.WhiteWinsComputer);
    } else if (black > white) {
        if (black > statistics.BlackRecordBlack) {
            statistics.BlackRecordWhite = white;
            statistics.BlackRecordBlack = black;
        }
        ++(blackHuman ? statistics.BlackWinsHuman : statistics.BlackWinsComputer);
    } else {
        ++statistics.Draws;
    }
    WriteStatistics(programFolder, statistics);
}
