#include "storage/FileBytes.h"

#include "storage/tests/TestFiles.h"

#include <gtest/gtest.h>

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

TEST_F(ReplaceFileTest, FailedRenameRemovesTheTemporary) {
    std::filesystem::create_directories(Folder.Folder / "x.rvr" / "inside");  // a folder that holds something
    EXPECT_FALSE(ReplaceFile(File(), std::vector<std::uint8_t>{1}));
    EXPECT_EQ(FileNames(Folder), std::vector<std::string>{"x.rvr"});
}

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

}  // namespace
