/*
 * Tests the game statistics kept as a 112-byte stat.dat. UpdateStatistics reads the file, adds a
 * finished board's result to the win counts and best results, and writes it back. ReadStatistics
 * loads the file or resets the record, and ResetStatistics deletes it. Boards are built with set
 * numbers of discs, and a series of games played from no file is checked against the records and
 * counts it leaves. Damaged files are checked for whether they load, reset or get deleted. Failed
 * writes must keep the old file and leave no other.
 */
#include "storage/StatisticsFile.h"

#include "storage/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A board with white White discs and black Black discs, the rest empty.
Board Finished(int white, int black) {
    // White fills cells from 0 upwards and black from 63 downwards, so 40 and 24 fill the whole
    // board. Counts above 64 together would overlap, with black written last.
    Board board = EmptyBoard();
    for (int cell = 0; cell < white; ++cell)
        board[cell] = White;
    for (int cell = 0; cell < black; ++cell)
        board[63 - cell] = Black;
    return board;
}

class StatisticsFile : public testing::Test {
protected:
    std::string File() const { return Folder.Path + "stat.dat"; }
    // By default white is a person and black the computer. Record is also updated by the call.
    void Play(int white, int black, bool whiteHuman = true, bool blackHuman = false) {
        UpdateStatistics(Folder.Path, Record, Finished(white, black), whiteHuman, blackHuman);
    }

    TempFolder Folder;
    Statistics Record;
};

TEST_F(StatisticsFile, FirstFinishedGameCreatesTheFile) {
    Play(40, 24);
    const auto bytes = ReadBytes(File());
    ASSERT_EQ(bytes.size(), 112u);
    // Layout: best white win (white, black discs) at 0 and 4, best black win at 8 and 12, win
    // counters at 16 to 28 (the person's white wins at 16), last disc counts at 32 and 36,
    // last-human flags at 40 and 41, and draws at 108.
    const std::pair<std::size_t, std::uint32_t> counters[] = {
        {0, 40}, {4, 24}, {8, 0}, {12, 0}, {16, 1}, {20, 0}, {24, 0}, {28, 0}, {32, 40}, {36, 24}, {108, 0},
    };
    for (auto [offset, value] : counters)
        EXPECT_EQ(U32At(bytes, offset), value) << "offset " << offset;
    EXPECT_EQ(bytes[40], 1);
    EXPECT_EQ(bytes[41], 0);
    const Board board = Finished(40, 24);
    // The final board is stored cell by cell, 64 bytes from offset 44.
    EXPECT_TRUE(std::equal(board.begin(), board.end(), bytes.begin() + 44));
}

// Games played in a row from no file, and the record they leave.
struct GameSeries {
    const char* Name;
    std::vector<std::array<int, 2>> Games;  // White, Black discs; White a person, Black the computer
    std::array<std::uint32_t, 4> Records;   // WhiteRecordWhite, WhiteRecordBlack, BlackRecordWhite, BlackRecordBlack
    std::array<std::uint32_t, 3> Counts;    // WhiteWinsHuman, BlackWinsComputer, Draws
};
void PrintTo(const GameSeries& c, std::ostream* os) { *os << c.Name; }


// Trace: 40:20 then 40:23. The second white win only ties the 40 white discs, so 40:20 stays. A
// strictly higher count such as 41:2 replaces both numbers. Black records compare black discs the
// same way. 13:0 on an unfilled board still counts as a white win.
const GameSeries Series[] = {
    {"EqualWhiteCountKeepsTheRecord", {{40, 20}, {40, 23}}, {40, 20, 0, 0}, {2, 0, 0}},
    {"HigherWhiteCountReplacesBoth", {{40, 20}, {41, 2}}, {41, 2, 0, 0}, {2, 0, 0}},
    {"BlackRecordReplacesBothCounts", {{10, 44}, {19, 45}}, {0, 0, 19, 45}, {0, 2, 0}},
    {"EqualBlackCountKeepsTheRecord", {{10, 44}, {20, 44}}, {0, 0, 10, 44}, {0, 2, 0}},
    {"DrawChangesNoRecord", {{40, 20}, {32, 32}}, {40, 20, 0, 0}, {1, 0, 1}},
    {"EarlyEndCountsByDiscs", {{13, 0}}, {13, 0, 0, 0}, {1, 0, 0}},
};

class StatisticsSeries : public StatisticsFile, public testing::WithParamInterface<GameSeries> {};

TEST_P(StatisticsSeries, KeepsRecordsAndCounts) {
    // Each game reads the file the one before wrote, as it would across program starts.
    for (auto [white, black] : GetParam().Games)
        Play(white, black);
    Statistics stored;
    ReadStatistics(Folder.Path, stored);
    const auto& r = GetParam().Records;
    EXPECT_EQ(stored.WhiteRecordWhite, r[0]);
    EXPECT_EQ(stored.WhiteRecordBlack, r[1]);
    EXPECT_EQ(stored.BlackRecordWhite, r[2]);
    EXPECT_EQ(stored.BlackRecordBlack, r[3]);
    EXPECT_EQ(stored.WhiteWinsHuman, GetParam().Counts[0]);
    EXPECT_EQ(stored.BlackWinsComputer, GetParam().Counts[1]);
    EXPECT_EQ(stored.Draws, GetParam().Counts[2]);
    // No game here is won by white as the computer or black as a person.
    EXPECT_EQ(stored.WhiteWinsComputer + stored.BlackWinsHuman, 0u);
    const auto [white, black] = GetParam().Games.back();
    EXPECT_EQ(stored.LastWhiteDiscs, static_cast<std::uint32_t>(white));
    EXPECT_EQ(stored.LastBlackDiscs, static_cast<std::uint32_t>(black));
}

INSTANTIATE_TEST_SUITE_P(File, StatisticsSeries, testing::ValuesIn(Series),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StatisticsFile, KindOfPlayerComesFromTheGameThatEnded) {
    // White the computer wins, then black a person wins, then black the computer wins. Each
    // counter follows the flags passed for its own game, and the last-human flags follow the final
    // game.
    Play(40, 20, false, true);
    Play(20, 40, false, true);
    Play(20, 40, true, false);
    EXPECT_EQ(Record.WhiteWinsComputer, 1u);
    EXPECT_EQ(Record.BlackWinsHuman, 1u);
    EXPECT_EQ(Record.BlackWinsComputer, 1u);
    EXPECT_EQ(Record.WhiteWinsHuman, 0u);
    EXPECT_EQ(Record.LastWhiteHuman, 1);
    EXPECT_EQ(Record.LastBlackHuman, 0);
}

TEST_F(StatisticsFile, TheFileIsTheAuthority) {
    Play(40, 20);
    // The update starts from the file, not from Record. Removing the file resets the count, which
    // leaves one win and a record of 30.
    std::filesystem::remove(File());
    Play(30, 20);  // the record in memory still says 40:20 and one win
    Statistics stored;
    ReadStatistics(Folder.Path, stored);
    EXPECT_EQ(stored.WhiteWinsHuman, 1u);
    EXPECT_EQ(stored.WhiteRecordWhite, 30u);
}

// Damaged and odd files as ReadStatistics finds them.
struct DamagedStatistics {
    const char* Name;
    std::function<void(const std::string& file)> Arrange;
    bool Loads;       // else the reset record
    bool FileStays;   // else deleted
};
void PrintTo(const DamagedStatistics& c, std::ostream* os) { *os << c.Name; }


std::vector<std::uint8_t> SampleRecord() {
    // Each byte holds its offset plus one, so a field's value shows where it was read: offset 0
    // gives 0x04030201, and offset 108 gives 0x706F6E6D.
    std::vector<std::uint8_t> bytes(112, 0);
    for (std::size_t i = 0; i < 112; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

// Only a file of at least 112 bytes loads. A shorter or empty one is deleted along with the reset,
// and a folder in its place neither loads nor is removed.
const DamagedStatistics DamagedCases[] = {
    {"Missing", [](auto&) {}, false, false},
    {"Empty", [](auto& file) { WriteBytes(file, {}); }, false, false},
    {"ShortByOne", [](auto& file) { auto b = SampleRecord(); b.pop_back(); WriteBytes(file, b); }, false, false},
    {"Longer", [](auto& file) { auto b = SampleRecord(); b.resize(500, 0xFF); WriteBytes(file, b); }, true, true},
    {"Exact", [](auto& file) { WriteBytes(file, SampleRecord()); }, true, true},
    {"Folder", [](auto& file) { std::filesystem::create_directory(file); }, false, true},
};

class DamagedStatisticsFile : public StatisticsFile, public testing::WithParamInterface<DamagedStatistics> {};

TEST_P(DamagedStatisticsFile, LoadsOrResets) {
    GetParam().Arrange(File());
    // A load overwrites this value and a reset clears it, so either outcome shows.
    Record.WhiteWinsHuman = 99;
    Record.Reserved[0] = 0x5A;
    ReadStatistics(Folder.Path, Record);
    if (GetParam().Loads) {
        EXPECT_EQ(Record.WhiteRecordWhite, 0x04030201u);
        EXPECT_EQ(Record.Reserved[0], 43);  // carried from the file
        EXPECT_EQ(Record.LastBoard[0], 45);
        EXPECT_EQ(Record.Draws, 0x706F6E6Du);
    } else {
        EXPECT_EQ(Record.WhiteWinsHuman, 0u);
        // A reset marks white as a person and empties the board.
        EXPECT_EQ(Record.LastWhiteHuman, 1);
        EXPECT_EQ(Record.LastBoard, EmptyBoard());
        EXPECT_EQ(Record.Reserved[0], 0x5A);  // a reset leaves them
    }
    EXPECT_EQ(std::filesystem::exists(File()), GetParam().FileStays);
}

INSTANTIATE_TEST_SUITE_P(File, DamagedStatisticsFile, testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A short file counts as damaged, so the next game starts from a reset record rather than from the
// file's counts.
TEST_F(StatisticsFile, ShortFileRestartsTheCountAtTheNextGame) {
    auto bytes = SampleRecord();
    bytes.resize(111);
    WriteBytes(File(), bytes);
    Play(33, 31);
    Statistics stored;
    ReadStatistics(Folder.Path, stored);
    EXPECT_EQ(stored.WhiteWinsHuman, 1u);
    EXPECT_EQ(stored.WhiteRecordWhite, 33u);
    EXPECT_EQ(stored.Draws, 0u);
}

TEST_F(StatisticsFile, ReservedBytesAreCarriedThroughAnUpdate) {
    WriteBytes(File(), SampleRecord());
    Play(40, 20);
    const auto bytes = ReadBytes(File());
    // The reserved bytes at 42 and 43 keep the file's values through the update.
    EXPECT_EQ(bytes[42], 43);
    EXPECT_EQ(bytes[43], 44);
}

TEST_F(StatisticsFile, ResetDeletesTheFile) {
    Play(40, 20);
    ResetStatistics(Folder.Path, Record);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(Record.WhiteWinsHuman, 0u);
    EXPECT_EQ(Record.WhiteRecordWhite, 0u);
}

#if !defined(_WIN32)  // SavesDespite needs fork and setrlimit
class FailedStatisticsWrite : public StatisticsFile, public testing::WithParamInterface<WriteFailure> {};

TEST_P(FailedStatisticsWrite, KeepsTheStatisticsTheUserHas) {
    Play(40, 20);
    Play(20, 40);
    const auto good = ReadBytes(File());
    // The write alone, under the limit: with no file to open at all, the
    // read before it would already count as a damaged file.
    ReadStatistics(Folder.Path, Record);
    // The changed count makes any write that went through differ from good.
    ++Record.WhiteWinsHuman;
    // WriteStatistics reports nothing, so the lambda returns true and the result goes unused. Only
    // the file and the folder are checked.
    SavesDespite(GetParam(), [&] {
        WriteStatistics(Folder.Path, Record);
        return true;
    });
    EXPECT_EQ(ReadBytes(File()), good);
    // No temporary is left beside the file.
    EXPECT_EQ(FileNames(Folder), std::vector<std::string>{"stat.dat"});
}

INSTANTIATE_TEST_SUITE_P(File, FailedStatisticsWrite,
                         testing::Values(WriteFailure::NoTemporary, WriteFailure::DiskFull),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
#endif

}  // namespace
