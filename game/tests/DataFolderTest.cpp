// Where "sv.dat" and "stat.dat" go: beside a program that its player may
// write to, else into the user's data folder, where the game then reads and
// writes both, while the default plug-in is still taken from beside the
// program.

#include "game/tests/ControllerTestAccess.h"
#include "game/tests/GameFixture.h"
#include "host/PlayerProtocol.h"
#include "platform/DataFolder.h"
#include "platform/ProgramFolder.h"
#include "platform/tests/ScopedVariable.h"
#include "storage/SettingsFile.h"
#include "storage/StatisticsFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A program folder and a separate base of the user's data, both inside the
// fixture's temporary folder.
class DataFolderGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Program = Folder + "program/";
        DataHome = Folder + "data/";
        std::filesystem::create_directories(Program);
        Base.emplace(UserDataBase, DataHome);
    }
    void TearDown() override {
        Game.reset();
        Base.reset();
        std::error_code error;
        std::filesystem::permissions(Program, std::filesystem::perms::owner_all, error);
        GameFixture::TearDown();
    }

#if !defined(_WIN32)
    // The game of a player who may not write program, the program folder:
    // its files go to dataHome's flipfield/ folder.
    void PlayAsInstalled(const std::string& program, const std::string& dataHome);
#endif

    std::string Program, DataHome;
    std::optional<TScopedVariable> Base;
};

TEST_F(DataFolderGame, AWritableProgramFolderKeepsTheFilesBesideTheProgram) {
    Game = std::make_unique<TGameController>(View, Program);
    View.Controller = Game.get();
    EXPECT_EQ(Game->DataFolder(), Program);
    EXPECT_TRUE(NamesIn(Program).empty());  // the trial file is gone again
    EXPECT_TRUE(Game->SaveSettingsNow());
    EXPECT_EQ(NamesIn(Program), std::vector<std::string>{"sv.dat"});
    EXPECT_FALSE(std::filesystem::exists(DataHome));
}

#if !defined(_WIN32)
std::vector<char> BytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void DataFolderGame::PlayAsInstalled(const std::string& program, const std::string& dataHome) {
    Base.emplace(UserDataBase, dataHome);
    const std::string data = dataHome + "flipfield/";
    Game = std::make_unique<TGameController>(View, program);
    View.Controller = Game.get();
    EXPECT_EQ(Game->DataFolder(), data);
    // The first start: default settings written to the data folder,
    // naming the plug-in beside the program, which binds.
    ASSERT_EQ(Game->StartUp(), GameOutcome::Ready);
    ASSERT_TRUE(Game->Players()[1] && !Game->Players()[1]->IsHuman);
    const std::vector<char> settings = BytesOf(data + "sv.dat");
    ASSERT_EQ(settings.size(), std::size_t(SettingsFileSize));
    EXPECT_EQ(std::string(settings.data() + 523), DefaultPluginPath(program));

    // A finished game is counted there; reading and clearing find it there.
    Game->CheckGameEnd(true);
    EXPECT_EQ(BytesOf(data + "stat.dat").size(), std::size_t(StatisticsFileSize));
    Game->ReadStatisticsNow();  // a file it cannot find resets the count
    EXPECT_EQ(Game->Statistics().Draws, 1u);
    Game->ResetStatisticsNow();
    EXPECT_FALSE(std::filesystem::exists(data + "stat.dat"));

    // The settings written at the close are read at the next start.
    TControllerTestAccess::Settings(*Game).MoveDelay = 1234;
    EXPECT_TRUE(Game->SaveSettingsNow());
    TControllerTestAccess::Settings(*Game).MoveDelay = 0;
    EXPECT_TRUE(Game->ReadSettingsNow());
    EXPECT_EQ(Game->Settings().MoveDelay, 1234);
    Game.reset();
}

// The variable that tells a copy of this program, started by the test
// below, that it runs as installed; it names the base of the user's data.
constexpr char InstalledRun[] = "FLIPFIELD_TEST_INSTALLED_DATA";

// Starts program (a copy of this test program) with the current test alone
// and variable=value, as a user whom permission bits stop: this user, or
// "nobody" when the tests run as root. Its failures are printed by it; the
// test then fails on its exit status.
void RunTestAsUnprivilegedUser(const std::string& program, const char* variable, const std::string& value) {
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    const pid_t child = fork();
    if (child == 0) {
        constexpr gid_t nobodyGroup = 65534;
        constexpr uid_t nobody = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 || setuid(nobody) != 0))
            _exit(2);
        setenv(variable, value.c_str(), 1);
        execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the installed program's run failed (its messages are above)";
}

// As installed for the whole system: the program folder, holding the
// program, flipfield-player and the default plug-in, is read-only to the
// player. The test lays such a folder out afresh, readable by all, and runs
// itself from there: the build tree need not be reachable for that user.
TEST_F(DataFolderGame, AReadOnlyProgramFolderSendsTheFilesToTheUserDataFolder) {
    namespace fs = std::filesystem;
    if (const char* dataHome = std::getenv(InstalledRun)) {
        // The copy, started below: its own folder is the program folder.
        PlayAsInstalled(ProgramFolder(), dataHome);
        return;
    }
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
    const std::string self = ProgramPath();
    const std::string program = Program + self.substr(FolderOf(self).size());
    for (const auto& [from, to] : {std::pair{self, program},
                                   std::pair{ProgramFolder() + PlayerProgramName, Program + PlayerProgramName},
                                   std::pair{std::string(MINIMAL_PATH), DefaultPluginPath(Program)}}) {
        fs::copy_file(from, to);
        fs::permissions(to, open);
    }
    fs::permissions(Folder, open);
    fs::permissions(Program, open & ~fs::perms::owner_write);
    fs::create_directories(DataHome);
    fs::permissions(DataHome, fs::perms::all);

    RunTestAsUnprivilegedUser(program, InstalledRun, DataHome);
    // It ran the game (a filter that matched nothing would pass too), and
    // wrote nothing beside the program.
    EXPECT_EQ(BytesOf(DataHome + "flipfield/sv.dat").size(), std::size_t(SettingsFileSize));
    std::vector<std::string> installed = {"Alg.so", PlayerProgramName, program.substr(Program.size())};
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(NamesIn(Program), installed);
}
#endif

}  // namespace
