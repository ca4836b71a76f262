// Where "sv.dat" and "stat.dat" go: beside a program that its player may
// write to, else into the user's data folder, where the game then reads and
// writes both, while the default plug-in is still taken from beside the
// program.

#include "game/tests/ControllerTestAccess.h"
#include "game/tests/GameFixture.h"
#include "platform/DataFolder.h"
#include "platform/ProgramFolder.h"
#include "platform/tests/ScopedVariable.h"
#include "storage/SettingsFile.h"
#include "storage/StatisticsFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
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

// Runs check as a user whom permission bits stop: this process, or, when it
// runs as root, a child that has become "nobody". Failures inside the child
// are printed by it; the test then fails on its exit status.
void AsUnprivilegedUser(const std::function<void()>& check) {
    if (geteuid() != 0) {
        check();
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        constexpr gid_t nobodyGroup = 65534;
        constexpr uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 || setuid(nobody) != 0)
            _exit(2);
        check();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged check failed (its messages are above)";
}

// As installed for the whole system: the program folder, holding the
// default plug-in, is read-only to the player.
TEST_F(DataFolderGame, AReadOnlyProgramFolderSendsTheFilesToTheUserDataFolder) {
    std::filesystem::copy_file(MINIMAL_PATH, DefaultPluginPath(Program));
    namespace fs = std::filesystem;
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(Folder, open);
    fs::permissions(Program, open & ~fs::perms::owner_write);
    fs::create_directories(DataHome);
    fs::permissions(DataHome, fs::perms::all);
    const std::string data = DataHome + "flipfield/";

    AsUnprivilegedUser([&] {
        Game = std::make_unique<TGameController>(View, Program);
        View.Controller = Game.get();
        EXPECT_EQ(Game->DataFolder(), data);
        // The first start: default settings written to the data folder,
        // naming the plug-in beside the program, which binds.
        ASSERT_EQ(Game->StartUp(), GameOutcome::Ready);
        ASSERT_TRUE(Game->Players()[1] && !Game->Players()[1]->IsHuman);
        const std::vector<char> settings = BytesOf(data + "sv.dat");
        ASSERT_EQ(settings.size(), std::size_t(SettingsFileSize));
        EXPECT_EQ(std::string(settings.data() + 523), DefaultPluginPath(Program));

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
    });
    EXPECT_EQ(NamesIn(Program), std::vector<std::string>{"Alg.so"});
}
#endif

}  // namespace
