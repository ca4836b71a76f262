/*
 * Checks the saved-game layout byte for byte: a 64-byte board, a side byte, 4097 history bytes,
 * two 32-bit counts and 20-byte line records in code page 1251. Games are saved and read back. A
 * table of damaged files either loads, and must then save again to the bytes as read, or is
 * refused with the game left untouched. Games the format cannot hold are refused and the old file
 * is kept, and injected write failures must leave the old file and no stray file.
 */
#include "storage/SaveGameFile.h"

#include "storage/Cp1251.h"
#include "storage/tests/SampleGames.h"
#include "storage/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The history spans 4097 bytes: 63 whole records of 65 bytes (64 cells plus a side) and two bytes
// of the 64th. That puts the record count at 65 + 4097 = 4162, the line count at 4166 and the line
// records at 4170.
constexpr std::size_t SideOffset = 64;
constexpr std::size_t HistoryOffset = 65;
constexpr std::size_t RecordCountOffset = 4162;
constexpr std::size_t LineCountOffset = 4166;
constexpr std::size_t LinesOffset = 4170;

void ExpectSameGame(const SavedGame& a, const SavedGame& b) {
    EXPECT_EQ(a.Cells, b.Cells);
    EXPECT_EQ(a.SideToMove, b.SideToMove);
    EXPECT_EQ(a.HistoryBytes, b.HistoryBytes);
    EXPECT_EQ(a.HistoryIndex, b.HistoryIndex);
    EXPECT_EQ(a.Lines, b.Lines);
}

// Converts to code page 1251 and zero-pads the text to one 20-byte record.
std::vector<std::uint8_t> LineRecord(const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(Utf8ToCp1251(text, bytes));
    std::vector<std::uint8_t> record(bytes.begin(), bytes.end());
    record.resize(HistoryLineRecordSize, 0);
    return record;
}

class SaveGameFile : public testing::Test {
protected:
    std::string File() const { return Folder.Path + "игра.rvr"; }
    TempFolder Folder;
};

// 4210 = 4170 + 2 lines * 20. The record count of 1 is HistoryIndex 0 plus one.
TEST_F(SaveGameFile, SaveAfterNewGameWrites4210Bytes) {
    ASSERT_TRUE(SaveGame(File(), NewGame()));
    const auto bytes = ReadBytes(File());
    ASSERT_EQ(bytes.size(), 4210u);
    const Board start = StartPosition();
    EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
    EXPECT_EQ(bytes[SideOffset], 1);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin() + HistoryOffset));
    // Record 0's side byte follows its 64 cells.
    EXPECT_EQ(bytes[HistoryOffset + 64], 1);
    EXPECT_EQ(U32At(bytes, RecordCountOffset), 1u);
    EXPECT_EQ(U32At(bytes, LineCountOffset), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + LinesOffset, bytes.begin() + LinesOffset + 20),
              LineRecord("Начало игры"));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + LinesOffset + 20, bytes.end()), LineRecord("Текущий ход"));
}

TEST_F(SaveGameFile, ThreeMovesRoundTrip) {
    const SavedGame saved = ThreeMoves();
    ASSERT_TRUE(SaveGame(File(), saved));
    const auto bytes = ReadBytes(File());
    // HistoryIndex 3 gives a record count of 4. The five lines take 5 * 20 bytes after offset
    // 4170.
    EXPECT_EQ(bytes.size(), 4170u + 5 * 20);
    EXPECT_EQ(U32At(bytes, RecordCountOffset), 4u);
    EXPECT_EQ(U32At(bytes, LineCountOffset), 5u);

    SavedGame loaded;
    ASSERT_TRUE(LoadGame(File(), loaded));
    ExpectSameGame(loaded, saved);
    // There is one line per record up to HistoryIndex plus a trailing line, so HistoryIndex + 2
    // lines.
    EXPECT_EQ(loaded.Lines.size(), static_cast<std::size_t>(loaded.HistoryIndex) + 2);
}

TEST_F(SaveGameFile, LineOf20BytesFillsItsRecordWithoutAZero) {
    SavedGame game = ThreeMoves();
    // This is exactly 20 code-page bytes: "1. " 3, "Белые" 5, " ... " 5, "D:6" 3, " xyz" 4. One
    // more byte is refused by LineOf21Bytes.
    game.Lines[1] = "1. Белые ... D:6 xyz";
    ASSERT_TRUE(SaveGame(File(), game));
    const auto bytes = ReadBytes(File());
    ASSERT_EQ(bytes.size(), 4170u + 5 * 20);
    const std::string record(bytes.begin() + LinesOffset + 20, bytes.begin() + LinesOffset + 40);
    EXPECT_EQ(Cp1251ToUtf8(record), game.Lines[1]);
}

TEST_F(SaveGameFile, AnySideToMoveButBlackIsSavedAsWhite) {
    SavedGame game = NewGame();
    // 5 is neither side, and only Black writes a byte other than White's 1.
    game.SideToMove = 5;
    ASSERT_TRUE(SaveGame(File(), game));
    EXPECT_EQ(ReadBytes(File())[SideOffset], 1);
}

// The head's 4097 bytes hold records 0 to 62 whole (63 * 65 = 4095) plus the first two cells of
// record 63.
TEST(HistoryHead, CoversRecordsUpTo62AndTwoBytesOf63) {
    PositionHistory history{};
    for (int record = 0; record < PositionHistorySize; ++record) {
        // record % 3 cycles cell values 0, 1, 2 and the side alternates, so neighbouring records
        // differ.
        history[record].Cells.fill(static_cast<CellValue>(record % 3));
        history[record].Side = record % 2;
    }
    PositionHistory other{};
    other[63].Cells.fill(Empty);
    other[63].Side = 1;
    ApplyHistoryHead(HistoryHead(history), other);
    for (int record = 0; record < 63; ++record) {
        EXPECT_EQ(other[record].Cells, history[record].Cells) << record;
        EXPECT_EQ(other[record].Side, history[record].Side) << record;
    }
    EXPECT_EQ(other[63].Cells[0], history[63].Cells[0]);
    EXPECT_EQ(other[63].Cells[1], history[63].Cells[1]);
    // Cell 2 of record 63 lies past the head's last byte.
    EXPECT_EQ(other[63].Cells[2], Empty);  // the rest of the table keeps its contents
    EXPECT_EQ(other[63].Side, 1);
}

// Damaged and odd files: each loads as the game expects, or is refused with
// the game untouched.
struct DamagedGame {
    const char* Name;
    // Edits the bytes of a saved ThreeMoves. Check runs only for cases that load, and may be null.
    std::function<void(std::vector<std::uint8_t>&)> Damage;
    bool Loads;
    std::function<void(const SavedGame&)> Check;
};
// gtest prints a parameter through PrintTo, so a failure names its case.
void PrintTo(const DamagedGame& c, std::ostream* os) { *os << c.Name; }


// Overwrites line record number line. The given bytes are zero-padded to 20, so a shorter record
// still ends in zeros.
void SetLine(std::vector<std::uint8_t>& bytes, std::size_t line, std::vector<std::uint8_t> record) {
    record.resize(HistoryLineRecordSize, 0);
    std::copy(record.begin(), record.end(), bytes.begin() + LinesOffset + line * 20);
}

// From the cases: extra bytes past the last line record are ignored, and the record count must be
// 1 to 61. The lines must number at most 63 and at least the record count plus one. Board and side
// bytes must be valid.
const DamagedGame DamagedCases[] = {
    {"Empty", [](auto& b) { b.clear(); }, false, nullptr},
    {"ShortByOne", [](auto& b) { b.pop_back(); }, false, nullptr},
    {"ShorterThanTheFixedPart", [](auto& b) { b.resize(4169); }, false, nullptr},
    {"Longer", [](auto& b) { b.resize(b.size() + 100, 0xFF); }, true,
     [](const SavedGame& game) { ExpectSameGame(game, ThreeMoves()); }},
    {"LineCount64", [](auto& b) { PutU32At(b, LineCountOffset, 64); b.resize(4170 + 64 * 20, 'x'); }, false, nullptr},
    {"LineCountHuge", [](auto& b) { PutU32At(b, LineCountOffset, 0xFFFFFFFF); }, false, nullptr},
    {"LineWithoutZeroByte", [](auto& b) { SetLine(b, 1, std::vector<std::uint8_t>(20, 0xC0)); }, true,
     [](const SavedGame& game) {
         // 0xC0 decodes to "А". Twenty of them fill the record with no zero, and all 20 are read.
         std::string twenty;
         for (int i = 0; i < 20; ++i)
             twenty += "А";
         EXPECT_EQ(game.Lines[1], twenty);
     }},
    {"LineWithUndefinedByte", [](auto& b) { SetLine(b, 2, {'2', '.', 0x98}); }, true,
     [](const SavedGame& game) { EXPECT_EQ(game.Lines[2], "2.\u0098"); }},
    {"NoiseAfterTheZeroByte", [](auto& b) { SetLine(b, 4, {'E', 'n', 'd', 0, 'x', 'y'}); }, true,
     [](const SavedGame& game) { EXPECT_EQ(game.Lines[4], "End"); }},
    {"RecordCount0", [](auto& b) { PutU32At(b, RecordCountOffset, 0); }, false, nullptr},
    {"RecordCount62", [](auto& b) { PutU32At(b, RecordCountOffset, 62); }, false, nullptr},
    {"RecordCountNegative", [](auto& b) { PutU32At(b, RecordCountOffset, 0xFFFFFFFF); }, false, nullptr},
    {"RecordCount61", [](auto& b) {
         // 61 records mean HistoryIndex 60, which needs 62 lines, so the line count and the file
         // length grow to match.
         PutU32At(b, RecordCountOffset, 61);
         PutU32At(b, LineCountOffset, 62);
         b.resize(4170 + 62 * 20, 0);
     },
     true, [](const SavedGame& game) { EXPECT_EQ(game.HistoryIndex, 60); }},
    {"FewerLinesThanRecords", [](auto& b) { PutU32At(b, RecordCountOffset, 5); }, false, nullptr},
    {"OneLine", [](auto& b) { PutU32At(b, RecordCountOffset, 1); PutU32At(b, LineCountOffset, 1); }, false, nullptr},
    {"SideByte2", [](auto& b) { b[SideOffset] = 2; }, false, nullptr},
    {"BoardByte3", [](auto& b) { b[10] = 3; }, false, nullptr},
    {"UsedRecordCell3", [](auto& b) { b[HistoryOffset + 65 * 2 + 7] = 3; }, false, nullptr},
    {"UsedRecordSide2", [](auto& b) { b[HistoryOffset + 65 * 1 + 64] = 2; }, false, nullptr},
    {"RecordShownOnlyByALine", [](auto& b) {
         PutU32At(b, RecordCountOffset, 2);  // saved while move 1 was shown; line 3 still shows record 3
         // With 5 lines, records up to 3 are checked even though the record count is only 2. The
         // next case shows that record 4 is not checked.
         b[HistoryOffset + 65 * 3 + 5] = 0xFF;
     },
     false, nullptr},
    {"UnusedRecordIsNotChecked", [](auto& b) { b[HistoryOffset + 65 * 4 + 5] = 0xFF; }, true,
     [](const SavedGame& game) { EXPECT_EQ(game.HistoryBytes[65 * 4 + 5], 0xFF); }},
    {"SavedWhileViewing", [](auto& b) { PutU32At(b, RecordCountOffset, 2); }, true,
     [](const SavedGame& game) {
         // A record count of 2 gives HistoryIndex 1 while all five lines are kept.
         EXPECT_EQ(game.HistoryIndex, 1);
         EXPECT_EQ(game.Lines.size(), 5u);
     }},
};

class DamagedSaveGameFile : public SaveGameFile, public testing::WithParamInterface<DamagedGame> {};

// The file a loaded game saves as: the records the line count covers, each
// zero-filled after its text.
std::vector<std::uint8_t> AsWritten(std::vector<std::uint8_t> bytes) {
    // Keeps only the records the line count covers: 5 lines give 4170 + 100 = 4270 bytes, so
    // Longer's 100 extra bytes drop out. Each record is zeroed from its first zero onward, and a
    // record with no zero stays as it is.
    bytes.resize(LinesOffset + U32At(bytes, LineCountOffset) * HistoryLineRecordSize);
    for (auto record = bytes.begin() + LinesOffset; record != bytes.end(); record += HistoryLineRecordSize)
        std::fill(std::find(record, record + HistoryLineRecordSize, 0), record + HistoryLineRecordSize, 0);
    return bytes;
}

TEST_P(DamagedSaveGameFile, LoadsAndSavesAgainOrChangesNothing) {
    ASSERT_TRUE(SaveGame(File(), ThreeMoves()));
    auto bytes = ReadBytes(File());
    GetParam().Damage(bytes);
    WriteBytes(File(), bytes);

    // Starting from NewGame lets a refused load be checked as changing nothing.
    SavedGame game = NewGame();
    ASSERT_EQ(LoadGame(File(), game), GetParam().Loads);
    if (GetParam().Loads) {
        EXPECT_LE(game.HistoryIndex + 2, static_cast<int>(game.Lines.size()));
        if (GetParam().Check)
            GetParam().Check(game);
        // Whatever loads can be saved again, and comes back as it was read.
        const std::string again = Folder.Path + "again.rvr";
        ASSERT_TRUE(SaveGame(again, game));
        // Unchecked record bytes, such as the 0xFF of UnusedRecordIsNotChecked, must survive the
        // save again.
        EXPECT_EQ(ReadBytes(again), AsWritten(bytes));
    } else {
        ExpectSameGame(game, NewGame());
    }
}

INSTANTIATE_TEST_SUITE_P(File, DamagedSaveGameFile, testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SaveGameFile, MissingFileChangesNothing) {
    SavedGame game = ThreeMoves();
    EXPECT_FALSE(LoadGame(File(), game));
    ExpectSameGame(game, ThreeMoves());
}

// Games the file cannot hold, or that LoadGame would refuse.
struct UnsavableGame {
    const char* Name;
    std::function<void(SavedGame&)> Change;
};
void PrintTo(const UnsavableGame& c, std::ostream* os) { *os << c.Name; }


// Each case breaks a limit the load cases show. A line has 21 bytes, a character outside the code
// page, invalid UTF-8 or an inner zero that would end it early. There are 64 lines, or
// HistoryIndex 61 gives a record count of 62. The index is negative, or index 4 has five lines
// where it needs six.
const UnsavableGame UnsavableCases[] = {
    {"LineOf21Bytes", [](auto& g) { g.Lines[1] = "1. Белые ... D:6 xyz!"; }},
    {"LineNotInTheCodePage", [](auto& g) { g.Lines[1] = "1. Blanc ... é"; }},
    {"LineNotUtf8", [](auto& g) { g.Lines[1] = "\xFF"; }},
    {"LineWithZeroByte", [](auto& g) { g.Lines[1] = std::string("a\0b", 3); }},
    {"64Lines", [](auto& g) { g.Lines.resize(64, "x"); }},
    {"HistoryIndex61", [](auto& g) { g.HistoryIndex = 61; g.Lines.resize(63, "x"); }},
    {"HistoryIndexNegative", [](auto& g) { g.HistoryIndex = -1; }},
    {"FewerLinesThanHistoryIndex", [](auto& g) { g.HistoryIndex = 4; }},
};

class UnsavableSaveGame : public SaveGameFile, public testing::WithParamInterface<UnsavableGame> {};

TEST_P(UnsavableSaveGame, IsRefusedAndTheOldFileKept) {
    // A valid file is written first, so a refused save can be shown to leave it byte for byte.
    ASSERT_TRUE(SaveGame(File(), NewGame()));
    const auto good = ReadBytes(File());
    SavedGame game = ThreeMoves();
    GetParam().Change(game);
    EXPECT_FALSE(SaveGame(File(), game));
    EXPECT_EQ(ReadBytes(File()), good);
}

INSTANTIATE_TEST_SUITE_P(File, UnsavableSaveGame, testing::ValuesIn(UnsavableCases),
                         [](const auto& info) { return std::string(info.param.Name); });

#if !defined(_WIN32)  // SavesDespite needs fork and setrlimit
class FailedGameWrite : public SaveGameFile, public testing::WithParamInterface<WriteFailure> {};

TEST_P(FailedGameWrite, LeavesTheOldFile) {
    ASSERT_TRUE(SaveGame(File(), NewGame()));
    const auto good = ReadBytes(File());
    // SavesDespite runs the save under the given WriteFailure, and the save must report failure.
    EXPECT_FALSE(SavesDespite(GetParam(), [&] { return SaveGame(File(), ThreeMoves()); }));
    EXPECT_EQ(ReadBytes(File()), good);
    // The folder holds only the old file, with no temporary left behind.
    EXPECT_EQ(FileNames(Folder), std::vector<std::string>{"игра.rvr"});
}

INSTANTIATE_TEST_SUITE_P(File, FailedGameWrite, testing::Values(WriteFailure::NoTemporary, WriteFailure::DiskFull),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
#endif

TEST_F(SaveGameFile, SaveIntoAMissingFolderFails) {
    // SaveGame does not create the missing folder.
    EXPECT_FALSE(SaveGame(Folder.Path + "missing/game.rvr", NewGame()));
}

}  // namespace
