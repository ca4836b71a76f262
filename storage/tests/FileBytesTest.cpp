#include "storage/FileBytes.h"

#include "storage/SaveGameFile.h"
#include "storage/SettingsFile.h"
#include "storage/StatisticsFile.h"
#include "storage/tests/SampleGames.h"
#include "storage/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class ReplaceFileTest : public testing::Test {
protected:
    std::string File() const { return Folder.Path + "x.rvr"; }
    TempFolder Folder;
};

TEST_F(ReplaceFileTest, LeavesAFileNamedLikeATemporaryAlone) {
    WriteBytes(File() + ".tmp", {'m', 'i', 'n', 'e'});
    ASSERT_TRUE(ReplaceFile(File(), std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(File()), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(File() + ".tmp"), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(FileNames(Folder), (std::vector<std::string>{"x.rvr", "x.rvr.tmp"}));
}

#if !defined(_WIN32)  // POSIX file modes
TEST_F(ReplaceFileTest, NewFileTakesTheUmaskAndAReplacedOneKeepsItsMode) {
    const mode_t mask = umask(022);
    ASSERT_TRUE(ReplaceFile(File(), std::vector<std::uint8_t>{1}));
    struct stat status;
    ASSERT_EQ(stat(File().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    ASSERT_EQ(chmod(File().c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(File(), std::vector<std::uint8_t>{2}));
    ASSERT_EQ(stat(File().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    umask(mask);
}
#endif

TEST_F(ReplaceFileTest, FailedRenameRemovesTheTemporary) {
    std::filesystem::create_directories(Folder.Folder / "x.rvr" / "inside");  // a folder that holds something
    EXPECT_FALSE(ReplaceFile(File(), std::vector<std::uint8_t>{1}));
    EXPECT_EQ(FileNames(Folder), std::vector<std::string>{"x.rvr"});
}

// The rest needs fork, pipes, FIFOs and links: POSIX systems only.
#if !defined(_WIN32)

// Two copies of the program saving "sv.dat" while a third reads it, as at
// each double-click on a saved game. Every save must succeed and every read
// must see one record whole. A fixed number of rounds, not a duration: the
// three processes start together and overlap however fast the machine is.
constexpr int Saves = 400;
constexpr int Reads = 1200;
constexpr std::size_t RecordSize = 1067;

std::vector<std::uint8_t> Record(std::uint8_t copy) {
    std::vector<std::uint8_t> bytes(RecordSize);
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<std::uint8_t>(copy * 100 + at % 97);
    return bytes;
}

int SaveRepeatedly(const std::string& path, const std::vector<std::uint8_t>& record) {
    int failed = 0;
    for (int save = 0; save < Saves; ++save)
        failed += !ReplaceFile(path, record);
    if (failed)
        std::fprintf(stderr, "%d of %d saves failed\n", failed, Saves);
    return failed ? 1 : 0;
}

int ReadRepeatedly(const std::string& path, const std::vector<std::uint8_t> (&records)[2]) {
    int torn = 0;
    for (int read = 0; read < Reads; ++read) {
        std::vector<std::uint8_t> bytes;
        torn += !ReadFileHead(path, 2 * RecordSize, bytes) || (bytes != records[0] && bytes != records[1]);
    }
    if (torn)
        std::fprintf(stderr, "%d of %d reads saw no whole record\n", torn, Reads);
    return torn ? 1 : 0;
}

TEST(ReplaceFileAcrossProcesses, TwoSaversAndAReaderSeeOnlyWholeRecords) {
    TempFolder folder;
    const std::string path = folder.Path + "sv.dat";
    const std::vector<std::uint8_t> records[2] = {Record(1), Record(2)};
    ASSERT_TRUE(ReplaceFile(path, records[0]));

    // The children wait on this pipe; closing it starts all three at once.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[3];
    for (int role = 0; role < 3; ++role) {
        children[role] = fork();
        ASSERT_GE(children[role], 0);
        if (children[role] == 0) {
            close(start[1]);
            char go;
            while (read(start[0], &go, 1) < 0) {
            }
            _exit(role < 2 ? SaveRepeatedly(path, records[role]) : ReadRepeatedly(path, records));
        }
    }
    close(start[0]);
    close(start[1]);

    const char* roles[] = {"first saver", "second saver", "reader"};
    for (int role = 0; role < 3; ++role) {
        int status = 0;
        ASSERT_EQ(waitpid(children[role], &status, 0), children[role]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << roles[role];
    }
    const auto last = ReadBytes(path);
    EXPECT_TRUE(last == records[0] || last == records[1]);
    EXPECT_EQ(FileNames(folder), std::vector<std::string>{"sv.dat"});
}

// A FIFO at path with bytes waiting in it and its writer still attached: a
// reader opens it at once and gets the bytes, then would wait for more.
class TFifo {
public:
    TFifo(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        Writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        EXPECT_GE(Writer, 0);
        EXPECT_EQ(write(Writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(reader);
    }
    ~TFifo() { close(Writer); }
    TFifo(const TFifo&) = delete;
    TFifo& operator=(const TFifo&) = delete;

private:
    int Writer = -1;
};

TEST(ReadFileHead, ReadsARegularFileAlsoThroughALink) {
    TempFolder folder;
    WriteBytes(folder.Path + "file", {1, 2, 3});
    std::filesystem::create_symlink(folder.Folder / "file", folder.Folder / "link");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadFileHead(folder.Path + "link", 2, bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2}));
}

// Nothing but a regular file is read, and nothing else is waited on.
TEST(ReadFileHead, RefusesAnythingButARegularFileAtOnce) {
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder.Path + "no writer").c_str(), 0600), 0);  // opening it for reading used to wait forever
    const TFifo fed(folder.Path + "fed", std::vector<std::uint8_t>(16, 1));
    std::filesystem::create_directory(folder.Folder / "folder");
    std::filesystem::create_symlink("/dev/null", folder.Folder / "device");
    for (const char* name : {"no writer", "fed", "folder", "device"}) {
        std::vector<std::uint8_t> bytes;
        EXPECT_FALSE(ReadFileHead(folder.Path + name, 16, bytes)) << name;
    }
}

class TNoToggles : public TToggleTarget {
public:
    bool IsToggleChecked(ViewToggle) const override { return false; }
    void SetHintsChecked(bool) override {}
    void RunToggleCommand(ViewToggle) override {}
};

// Each data file as a FIFO holding a valid record (a saved game, "sv.dat",
// "stat.dat"): its reader refuses it as it refuses a missing file.
TEST(DataFileOnAFifo, IsRefusedLikeAMissingFile) {
    TempFolder folder;
    {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(EncodeSavedGame(ThreeMoves(), bytes));
        bytes.resize(SaveGameFileSize + MaxSavedLines * HistoryLineRecordSize);  // all the reader asks for
        const TFifo fifo(folder.Path + "game.rvr", bytes);
        SavedGame game = NewGame();
        EXPECT_FALSE(LoadGame(folder.Path + "game.rvr", game));
        EXPECT_EQ(game.Lines, NewGame().Lines);
    }
    {
        BoardBlock block{};
        block.Player1IsHuman = block.Player2IsHuman = 1;
        Settings settings;
        settings.MoveDelay = 777;
        TNoToggles toggles;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(EncodeSettings(block, settings, toggles, bytes));
        const TFifo fifo(folder.Path + "sv.dat", bytes);
        Settings loaded;
        EXPECT_FALSE(LoadSettings(folder.Path, block, loaded, toggles));
        EXPECT_EQ(loaded.MoveDelay, 0);
    }
    {
        Statistics counted;
        counted.Draws = 5;
        const auto record = EncodeStatistics(counted);
        const TFifo fifo(folder.Path + "stat.dat", {record.begin(), record.end()});
        Statistics read;
        read.Draws = 9;
        ReadStatistics(folder.Path, read);
        EXPECT_EQ(read.Draws, 0u);  // the reset record
    }
}

#endif

}  // namespace
