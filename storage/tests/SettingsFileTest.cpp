/*
 * Tests the settings record kept as sv.dat in the program folder, which LoadSettings spreads over
 * a BoardBlock, a Settings value and the window's toggles, and which SaveSettings writes back. The
 * record is seven flag bytes, two 516-byte library-path fields, a 32-bit move delay and six 32-bit
 * colours. The fixture builds a known record by hand, writes it through Load and checks every
 * field that comes back. The damaged cases cut or alter that record to see how far a load gets. A
 * fake toggle target stands in for the window so each test can see which toggle commands a load
 * runs, and failed saves must leave the old file and no extra one.
 */
#include "storage/SettingsFile.h"

#include "storage/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The window's four check items: records which commands ran.
class TFakeToggles : public TToggleTarget {
public:
    // Indexed by ViewToggle value. Two items start off and two on, so a load can show both cases:
    // an item whose stored state differs needs a command, and one that already matches needs none.
    std::array<bool, 4> Checked{false, false, true, true};  // the design states
    std::vector<ViewToggle> Commands;

    bool IsToggleChecked(ViewToggle toggle) const override { return Checked[static_cast<int>(toggle)]; }
    // Hints bypass the command path: their state is set directly, and nothing is added to
    // Commands.
    void SetHintsChecked(bool checked) override { Checked[0] = checked; }
    // Each command is recorded in order and flips its item, as a menu command would. A command run
    // where the state already matched would therefore leave a wrong state behind.
    void RunToggleCommand(ViewToggle toggle) override {
        Commands.push_back(toggle);
        Checked[static_cast<int>(toggle)] = !Checked[static_cast<int>(toggle)];
    }
};

// Byte offsets in the record: flags at 0 to 6, then two path fields (7 + 516 = 523, 523 + 516 =
// 1039), the move delay at 1039, and six colours from 1043 up to 1067.
constexpr std::size_t Path1Offset = 7;
constexpr std::size_t Path2Offset = 523;
constexpr std::size_t DelayOffset = 1039;
constexpr std::size_t ColourOffset = 1043;

// The whole field is filled with nonzero noise first, so a reader that reads past the terminating
// zero gets a different string. The path must be shorter than the field, or the terminator lands
// past it.
void PutPath(std::vector<std::uint8_t>& bytes, std::size_t offset, const std::string& path) {
    std::fill_n(bytes.begin() + offset, LibraryPathFieldSize, 0xEE);  // noise after the zero
    std::copy(path.begin(), path.end(), bytes.begin() + offset);
    bytes[offset + path.size()] = 0;
}

class SettingsFile : public testing::Test {
protected:
    SettingsFile() {
        // The file name lies outside ASCII, so the existence check and the stored path go through
        // UTF-8. The one-byte file makes a computer player on this library pass the check.
        Library = Folder.Path + "Алгоритм.so";
        WriteBytes(Library, {1});
        // A load only ever writes 0 or 1 into these flags, so a 7 shows that a field was never
        // read.
        Block.Player1IsHuman = 7;  // marks "never read"
        Block.Player2IsHuman = 7;
        Block.SaveWindowState = 7;
    }

    // A whole record, built by hand: player 1 the computer on Library, player
    // 2 a person, toggles restored and stored as hints on, visualisation on,
    // messages on, history panel off.
    std::vector<std::uint8_t> Sample() const {
        std::vector<std::uint8_t> bytes(SettingsFileSize, 0);
        // Flag bytes in order: player 1 human (0 means the computer), player 2 human, save window
        // state, then hints, visualisation, messages and history panel.
        bytes[0] = 0;
        bytes[1] = 1;
        bytes[2] = 1;
        bytes[3] = 1;
        bytes[4] = 1;
        bytes[5] = 1;
        bytes[6] = 0;
        PutPath(bytes, Path1Offset, Library);
        // The person's path is empty: only the terminator, with the noise behind it.
        PutPath(bytes, Path2Offset, "");
        PutU32At(bytes, DelayOffset, 1234);
        // The colours differ only in the low byte, so each one shows which field it landed in:
        // board, markup font, history panel, free space, history font, status bar.
        for (std::uint32_t i = 0; i < 6; ++i)
            PutU32At(bytes, ColourOffset + 4 * i, 0x00102030 + i);
        return bytes;
    }

    bool Load(const std::vector<std::uint8_t>& bytes) {
        // LoadSettings takes the folder, which ends with its separator, and finds sv.dat there.
        WriteBytes(Folder.Path + "sv.dat", bytes);
        return LoadSettings(Folder.Path, Block, Values, Toggles);
    }

    TempFolder Folder;
    std::string Library;
    BoardBlock Block{};
    Settings Values;
    TFakeToggles Toggles;
};

TEST_F(SettingsFile, FirstStartFallsBackAndWritesTheDefaults) {
    // With no file the load returns false and touches nothing: the 7 marker stays, and no toggle
    // command runs.
    ASSERT_FALSE(LoadSettings(Folder.Path, Block, Values, Toggles));
    EXPECT_EQ(Block.Player1IsHuman, 7);
    EXPECT_TRUE(Toggles.Commands.empty());

    // The fallback of a new game.
    Block.Player1IsHuman = 1;
    Block.Player2IsHuman = 0;
    Block.SaveWindowState = 0;
    Values.LibraryPath[1] = Folder.Path + "Alg.dll";
    Values.MoveDelay = 400;
    ASSERT_TRUE(SaveSettings(Folder.Path, Block, Values, Toggles));

    const auto bytes = ReadBytes(Folder.Path + "sv.dat");
    // 1067 bytes = 7 flags + 2 × 516 path bytes + 4 delay bytes + 6 × 4 colour bytes.
    ASSERT_EQ(bytes.size(), 1067u);
    // Player 1 a person, player 2 the computer, window state not saved. Then come the fake's
    // current toggles (off, off, on, on), which are written even though the state flag is 0.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 7),
              (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1, 1}));
    // Player 1 has no path, so its field starts with the terminator.
    EXPECT_EQ(bytes[Path1Offset], 0);
    const std::string path2(reinterpret_cast<const char*>(&bytes[Path2Offset]));
    EXPECT_EQ(path2, Folder.Path + "Alg.dll");
    EXPECT_EQ(U32At(bytes, DelayOffset), 400u);
    // The expected colours are those of a default Settings, since this test sets none.
    const std::uint32_t colours[] = {0x00008000, 0x00000000, 0x00C0DCC0, 0x80000018, 0x00000000, 0x80000018};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(U32At(bytes, ColourOffset + 4 * i), colours[i]) << "colour " << i;
}

TEST_F(SettingsFile, ReadsEveryFieldAndAppliesTheTogglesAsTheWindowExpects) {
    ASSERT_TRUE(Load(Sample()));
    EXPECT_EQ(Block.Player1IsHuman, 0);
    EXPECT_EQ(Block.Player2IsHuman, 1);
    EXPECT_EQ(Block.SaveWindowState, 1);
    EXPECT_EQ(Values.LibraryPath[0], Library);
    EXPECT_EQ(Values.LibraryPath[1], "");
    EXPECT_EQ(Values.MoveDelay, 1234);
    EXPECT_EQ(Values.BoardColour, 0x00102030u);
    EXPECT_EQ(Values.MarkupFontColour, 0x00102031u);
    EXPECT_EQ(Values.HistoryPanelColour, 0x00102032u);
    EXPECT_EQ(Values.FreeSpaceColour, 0x00102033u);
    EXPECT_EQ(Values.HistoryFontColour, 0x00102034u);
    EXPECT_EQ(Values.StatusBarColour, 0x00102035u);
    // Hints set directly; a command only where the state differs.
    EXPECT_EQ(Toggles.Checked, (std::array<bool, 4>{true, true, true, false}));
    // Trace: the file's on, on, on, off meets the fake's off, off, on, on. Hints are set to on
    // directly. Visualisation differs, so its command runs. Messages already match. History panel
    // differs, so its command runs second.
    EXPECT_EQ(Toggles.Commands, (std::vector{ViewToggle::Visualisation, ViewToggle::HistoryPanel}));
}

TEST_F(SettingsFile, TogglesAreSkippedOnReadingButAlwaysWritten) {
    auto bytes = Sample();
    // The state flag is cleared: the toggle bytes are still in the file but are not applied.
    bytes[2] = 0;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Toggles.Checked, (std::array<bool, 4>{false, false, true, true}));
    EXPECT_TRUE(Toggles.Commands.empty());

    // Saving writes flag 0 followed by these four states as 1, 0, 0, 1, whatever the flag says.
    Toggles.Checked = {true, false, false, true};
    ASSERT_TRUE(SaveSettings(Folder.Path, Block, Values, Toggles));
    const auto saved = ReadBytes(Folder.Path + "sv.dat");
    EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + 2, saved.begin() + 7),
              (std::vector<std::uint8_t>{0, 1, 0, 0, 1}));
}

TEST_F(SettingsFile, RoundTripKeepsEveryValue) {
    Block.Player1IsHuman = 1;
    Block.Player2IsHuman = 0;
    Block.SaveWindowState = 1;
    Values.LibraryPath[0] = std::string(LibraryPathFieldSize - 1, 'p');  // a person's path is kept, never tested
    Values.LibraryPath[1] = Library;
    Values.MoveDelay = -5;  // kept as stored; the game pauses MoveDelayPause of it
    Values.StatusBarColour = 0x80000005;
    Toggles.Checked = {true, true, false, false};
    ASSERT_TRUE(SaveSettings(Folder.Path, Block, Values, Toggles));

    // Fresh objects, so every value checked below must come from the file.
    BoardBlock block{};
    Settings values;
    TFakeToggles toggles;
    ASSERT_TRUE(LoadSettings(Folder.Path, block, values, toggles));
    EXPECT_EQ(block.Player1IsHuman, 1);
    EXPECT_EQ(block.Player2IsHuman, 0);
    EXPECT_EQ(block.SaveWindowState, 1);
    EXPECT_EQ(values.LibraryPath, Values.LibraryPath);
    EXPECT_EQ(values.MoveDelay, -5);
    EXPECT_EQ(values.StatusBarColour, 0x80000005u);
    EXPECT_EQ(toggles.Checked, Toggles.Checked);
}

TEST(MoveDelayPause, StaysWithinNoneAndOneMinute) {
    // Negative delays give no pause, anything above 60000 is held to 60000, and values in between
    // pass through. INT32_MIN checks the lowest input.
    EXPECT_EQ(MoveDelayPause(-5), 0);
    EXPECT_EQ(MoveDelayPause(0), 0);
    EXPECT_EQ(MoveDelayPause(400), 400);
    EXPECT_EQ(MoveDelayPause(60000), 60000);
    EXPECT_EQ(MoveDelayPause(60001), 60000);
    EXPECT_EQ(MoveDelayPause(INT32_MIN), 0);
}

// Damaged and odd files: each loads as far as it goes and answers as shown.
struct DamagedSettings {
    const char* Name;
    // Alters the sample bytes before they are written. It gets the folder so that it can point a
    // path into it.
    std::function<void(std::vector<std::uint8_t>&, const std::string& folder)> Damage;
    // The expected return value of LoadSettings.
    bool Loads;
    // May be nullptr. The test then checks only the return value and that the file is unchanged.
    std::function<void(const BoardBlock&, const Settings&, const TFakeToggles&)> Check;
};
void PrintTo(const DamagedSettings& c, std::ostream* os) { *os << c.Name; }


// Default values, for the fields a load must not have reached.
const Settings Untouched;

const DamagedSettings DamagedCases[] = {
    {"Empty", [](auto& b, auto&) { b.clear(); }, false,
     [](const BoardBlock& block, const Settings& values, const TFakeToggles& toggles) {
         // An empty file reads nothing: marker, delay and toggles are as before.
         EXPECT_EQ(block.Player1IsHuman, 7);
         EXPECT_EQ(values.MoveDelay, Untouched.MoveDelay);
         EXPECT_TRUE(toggles.Commands.empty());
     }},
    {"ShortByOne", [](auto& b, auto&) { b.pop_back(); }, false,
     [](const BoardBlock& block, const Settings& values, const TFakeToggles& toggles) {
         // Every whole field before the missing byte holds the file's value.
         EXPECT_EQ(block.Player2IsHuman, 1);
         // Both commands of the full trace ran, and the delay and all colours but the last were
         // read.
         EXPECT_EQ(toggles.Commands.size(), 2u);
         EXPECT_EQ(values.MoveDelay, 1234);
         EXPECT_EQ(values.HistoryFontColour, 0x00102034u);
         // The status bar colour is the last field and is cut by one byte, so it keeps its
         // default: a field is stored only when it is whole.
         EXPECT_EQ(values.StatusBarColour, Untouched.StatusBarColour);
     }},
    {"Longer", [](auto& b, auto&) { b.resize(5000, 0xFF); }, true,
     [](const BoardBlock&, const Settings& values, const TFakeToggles&) {
         // Bytes past the record's 1067 are ignored.
         EXPECT_EQ(values.StatusBarColour, 0x00102035u);
     }},
    {"CutInTheToggles", [](auto& b, auto&) { b.resize(5); }, false,
     [](const BoardBlock& block, const Settings& values, const TFakeToggles& toggles) {
         // The toggles read so far stay applied.
         EXPECT_EQ(block.SaveWindowState, 1);
         // Five bytes cover the three flags, hints and visualisation. Hints are set on, and the
         // visualisation command flips it from off to on. Messages and history panel are never
         // read, so they keep the fake's on.
         EXPECT_EQ(toggles.Checked, (std::array<bool, 4>{true, true, true, true}));
         EXPECT_EQ(values.LibraryPath[0], "");
     }},
    {"CutInTheSecondPath", [](auto& b, auto&) { b.resize(600); }, false,
     [](const BoardBlock&, const Settings& values, const TFakeToggles&) {
         // Path 1 (bytes 7 to 522) is whole within 600 bytes. Path 2 is cut, so the delay after it
         // is never reached.
         EXPECT_FALSE(values.LibraryPath[0].empty());
         EXPECT_EQ(values.MoveDelay, Untouched.MoveDelay);
     }},
    {"FlagBytesAboveOne", [](auto& b, auto&) { b[1] = 2; b[2] = 0xFF; b[6] = 9; }, true,
     [](const BoardBlock& block, const Settings&, const TFakeToggles& toggles) {
         // Any nonzero flag byte counts as set: 2 and 0xFF read as 1, and 9 leaves the history
         // panel on.
         EXPECT_EQ(block.Player2IsHuman, 1);
         EXPECT_EQ(block.SaveWindowState, 1);
         EXPECT_TRUE(toggles.Checked[3]);
     }},
    {"ComputerLibraryGone", [](auto& b, auto& folder) { PutPath(b, Path1Offset, folder + "gone.so"); }, false,
     [](const BoardBlock&, const Settings& values, const TFakeToggles&) {
         // Player 1 is the computer in the sample, so a missing library fails the load.
         EXPECT_EQ(values.StatusBarColour, 0x00102035u);  // read whole before the check
     }},
    {"ComputerLibraryIsAFolder", [](auto& b, auto& folder) { PutPath(b, Path1Offset, folder); }, false, nullptr},
    {"SecondComputerLibraryGone", [](auto& b, auto& folder) { b[1] = 0; PutPath(b, Path2Offset, folder + "gone"); },
     false, nullptr},
    {"PersonPathNeverTested", [](auto& b, auto&) { b[0] = 1; PutPath(b, Path1Offset, "/gone/Alg.so"); }, true,
     [](const BoardBlock&, const Settings& values, const TFakeToggles&) {
         // A person's path is kept as stored and never checked for existence.
         EXPECT_EQ(values.LibraryPath[0], "/gone/Alg.so");
     }},
    {"SameLibraryForBoth",
     [](auto& b, auto&) {
         // Both players are the computer on the same library. The load succeeds but makes player 1
         // a person and clears its path.
         b[1] = 0;
         std::copy_n(b.begin() + Path1Offset, LibraryPathFieldSize, b.begin() + Path2Offset);
     },
     true,
     [](const BoardBlock& block, const Settings& values, const TFakeToggles&) {
         EXPECT_EQ(block.Player1IsHuman, 1);
         EXPECT_EQ(block.Player2IsHuman, 0);
         EXPECT_EQ(values.LibraryPath[0], "");
         EXPECT_FALSE(values.LibraryPath[1].empty());
     }},
    {"PathWithoutZeroByte", [](auto& b, auto&) { b[0] = 1; std::fill_n(b.begin() + Path1Offset, 516, 'x'); }, true,
     [](const BoardBlock&, const Settings& values, const TFakeToggles&) {
         // A person's field with no terminator reads as an empty path and still loads. The same
         // field for a computer player fails the load, as the next case shows.
         EXPECT_EQ(values.LibraryPath[0], "");
     }},
    {"ComputerPathWithoutZeroByte", [](auto& b, auto&) { std::fill_n(b.begin() + Path1Offset, 516, 'x'); }, false,
     nullptr},
    {"MoveDelayOutOfRange", [](auto& b, auto&) { PutU32At(b, DelayOffset, 0xFFFFFFFF); }, true,
     [](const BoardBlock&, const Settings& values, const TFakeToggles&) { EXPECT_EQ(values.MoveDelay, -1); }},
};

class DamagedSettingsFile : public SettingsFile, public testing::WithParamInterface<DamagedSettings> {};

TEST_P(DamagedSettingsFile, LoadsAsFarAsItGoes) {
    auto bytes = Sample();
    GetParam().Damage(bytes, Folder.Path);
    // Copied after the damage, so the check compares against exactly what was written.
    const auto before = bytes;
    EXPECT_EQ(Load(bytes), GetParam().Loads);
    if (GetParam().Check)
        GetParam().Check(Block, Values, Toggles);
    EXPECT_EQ(ReadBytes(Folder.Path + "sv.dat"), before);  // loading never rewrites
}

INSTANTIATE_TEST_SUITE_P(File, DamagedSettingsFile, testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsFile, MissingFileChangesNothing) {
    ASSERT_FALSE(LoadSettings(Folder.Path, Block, Values, Toggles));
    EXPECT_EQ(Block.SaveWindowState, 7);
    EXPECT_EQ(Values.BoardColour, Untouched.BoardColour);
}

TEST_F(SettingsFile, PathThatDoesNotFitIsRefusedNotCut) {
    ASSERT_TRUE(Load(Sample()));
    const auto good = ReadBytes(Folder.Path + "sv.dat");
    // Two paths that can't be stored whole: one leaves no room for the terminator, and one has a
    // zero inside that would cut it short. The save refuses both, and the good file stays byte for
    // byte.
    for (const std::string& path : {std::string(LibraryPathFieldSize, 'p'), std::string("a\0b", 3)}) {
        // A copy, so each try starts from the values just loaded.
        Settings values = Values;
        values.LibraryPath[1] = path;
        EXPECT_FALSE(SaveSettings(Folder.Path, Block, values, Toggles));
        EXPECT_EQ(ReadBytes(Folder.Path + "sv.dat"), good);
    }
}

#if !defined(_WIN32)  // SavesDespite needs fork and setrlimit
class FailedSettingsWrite : public SettingsFile, public testing::WithParamInterface<WriteFailure> {};

TEST_P(FailedSettingsWrite, LeavesTheOldFile) {
    // Loading first leaves the sample in the folder. The delay is then changed, so a save that
    // went through would differ from it.
    ASSERT_TRUE(Load(Sample()));
    const auto before = FileNames(Folder);
    Values.MoveDelay = 1;
    // SavesDespite runs the save in a child process under the limit and returns the save's own
    // answer, which must be false.
    EXPECT_FALSE(SavesDespite(GetParam(), [&] { return SaveSettings(Folder.Path, Block, Values, Toggles); }));
    EXPECT_EQ(ReadBytes(Folder.Path + "sv.dat"), Sample());
    // No temporary or partial file is left beside sv.dat.
    EXPECT_EQ(FileNames(Folder), before);
}

INSTANTIATE_TEST_SUITE_P(File, FailedSettingsWrite,
                         testing::Values(WriteFailure::NoTemporary, WriteFailure::DiskFull),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
#endif

}  // namespace
