// The players a person picks by name: the files found beside the program and
// in the user's players folder, and which of them the list shows.

#include "host/PlayerCatalogue.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

#if defined(_WIN32)
// The environment variable that PlayerFolders reads for the user's data folder; the first test
// points it at a temporary folder and expects the players folder beneath it.
constexpr char DataBase[] = "LOCALAPPDATA";
#else
constexpr char DataBase[] = "XDG_DATA_HOME";
#endif

// Every player file gets this platform library suffix, so FindPlayerFiles treats it as a
// candidate; the other files test what it skips.
const std::string Suffix = SharedLibrarySuffix;

class PlayerCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the run's random seed and the test keeps separate runs and tests
        // apart, and removing it first clears what an interrupted run left.
        Root = std::filesystem::temp_directory_path() /
               ("flipfield-catalogue-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root);
    }
    void TearDown() override { std::filesystem::remove_all(Root); }

    std::string Folder(const std::string& name) {
        std::filesystem::create_directories(Root / name);
        // The trailing separator lets callers join a file name by plain string concatenation, as
        // in program + "Alpha" + Suffix.
        return (Root / name).string() + char(std::filesystem::path::preferred_separator);
    }
    // The text makes a suffixed file that exists but cannot load as a library.
    static void Touch(const std::string& path) { std::ofstream(path) << "not a library"; }
    static void Copy(const std::string& from, const std::string& to) { std::filesystem::copy_file(from, to); }

    std::filesystem::path Root;
};

TEST_F(PlayerCatalogue, FoldersAreTheProgramsThenTheUsersPlayersFolder) {
    const std::string data = Folder("data");
    const char* old = std::getenv(DataBase);
    // The old value is copied before setenv, which may invalidate the pointer getenv returned, so
    // the end of the test can restore or remove the variable.
    const std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
    setenv(DataBase, data.c_str(), 1);
    const std::vector<std::string> folders = PlayerFolders("/opt/flipfield/");
#if defined(_WIN32)
    const std::vector<std::string> expected = {"/opt/flipfield/", data + "Flipfield\\players\\"};
#else
    const std::vector<std::string> expected = {"/opt/flipfield/", data + "flipfield/players/"};
#endif
    EXPECT_EQ(folders, expected);
    // An unknown program folder is left out rather than read as the current one.
    EXPECT_EQ(PlayerFolders("").size(), 1u);
    if (kept)
        setenv(DataBase, kept->c_str(), 1);
    else
        unsetenv(DataBase);
}

TEST_F(PlayerCatalogue, FindsLibraryFilesSortedPerFolderOnceEach) {
    const std::string program = Folder("program"), players = Folder("players");
    for (const std::string name : {"Zeta", "Alpha", "Beta"})
        Touch(program + name + Suffix);
    Touch(program + "notes.txt");
    Touch(program + Suffix);  // the suffix alone names no player
    std::filesystem::create_directory(program + "Folder" + Suffix);
    Touch(players + "Dropped" + Suffix);

    const std::vector<std::string> expected = {program + "Alpha" + Suffix, program + "Beta" + Suffix,
                                               program + "Zeta" + Suffix, players + "Dropped" + Suffix};
    // The input repeats both folders and adds an empty one and a missing one. The expected list
    // has each file once, sorted within its folder, in the folders' given order. It leaves out the
    // text file, the bare suffix and the directory, and the missing folder raises no error.
    EXPECT_EQ(FindPlayerFiles({program, players, program, Folder("empty"), players + "missing/"}), expected);
}

TEST_F(PlayerCatalogue, ListsOnlyLibrariesThatDescribeThemselvesAndCanPlay) {
    const std::string program = Folder("program");
    Copy(SCRIPT_A_PATH, program + "ScriptA" + Suffix);    // listed
    Copy(MINIMAL_PATH, program + "Minimal" + Suffix);     // no self-description
    Copy(NO_INIT_PATH, program + "NoInit" + Suffix);      // cannot play
    Touch(program + "Broken" + Suffix);                   // does not load
    std::vector<std::string> titles;
    for (const std::string& path : FindPlayerFiles({program}))
        if (const auto player = DescribePlayer(path)) {
            EXPECT_EQ(player->Path, path);
            titles.push_back(PlayerTitle(*player));
        }
    // The title is the text taken from the self-description, an em dash, then the file name.
    EXPECT_EQ(titles, std::vector<std::string>{"Script — ScriptA" + Suffix});
}

TEST_F(PlayerCatalogue, ShippedPlayersAreTitledByTheirSelfDescription) {
    const auto ironwood = DescribePlayer(IRONWOOD5_MODULE_PATH);
    ASSERT_TRUE(ironwood);
    EXPECT_EQ(PlayerTitle(*ironwood), "Ironwood, уровень 5 — Ironwood5" + Suffix);
    // With nothing from a self-description, the title is the file name alone, with no dash.
    TCataloguedPlayer anonymous{"/p/Nameless" + Suffix, "Nameless" + Suffix, {}};
    EXPECT_EQ(PlayerTitle(anonymous), "Nameless" + Suffix);
}

}  // namespace
