/*
 * Gives each game test a fresh folder made by mkdtemp and points the test plug-ins' call log there
 * through FLIPFIELD_TEST_LOG. It then builds the controller with that folder as its program
 * folder. The helpers write "sv.dat", start a game or put a position straight into the
 * controller's block, and read the log back. TearDown releases the game before it removes the
 * folder.
 */
#include "game/tests/GameFixture.h"

#include "storage/SettingsFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

void GameFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "flipfield-game-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then names the created folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern + "/";
    LogPath = Folder + "calls.log";
    setenv("FLIPFIELD_TEST_LOG", LogPath.c_str(), 1);
    Game = std::make_unique<TGameController>(View, Folder);
    View.Controller = Game.get();
}

void GameFixture::TearDown() {
    Game.reset();
    unsetenv("FLIPFIELD_TEST_LOG");
    unsetenv("FLIPFIELD_TEST_ANSWER");
    std::error_code error;
    // Removal errors are caught in error rather than thrown.
    std::filesystem::remove_all(Folder, error);
}

void GameFixture::WriteSettings(const PlayerSetup& white, const PlayerSetup& black, int moveDelay) {
    // Value-initialised, so only the two human flags differ from zero.
    BoardBlock block{};
    block.Player1IsHuman = white.Human;
    block.Player2IsHuman = black.Human;
    Settings settings;
    settings.LibraryPath = {white.Library, black.Library};
    settings.MoveDelay = moveDelay;
    ASSERT_TRUE(SaveSettings(Folder, block, settings, View));
}

void GameFixture::Start(const PlayerSetup& white, const PlayerSetup& black, int moveDelay) {
    WriteSettings(white, black, moveDelay);
    ASSERT_EQ(Game->StartUp(), GameOutcome::Ready);
}

void GameFixture::SetPosition(const Board& board, CellValue sideToMove) {
    TControllerTestAccess::Block(*Game).Cells = board;
    TControllerTestAccess::Block(*Game).SideToMove = sideToMove;
    // Re-creating the players must leave the game Ready for the new position.
    ASSERT_EQ(Game->PlayersChanged(), GameOutcome::Ready);
}

std::vector<std::string> GameFixture::Log() const {
    std::vector<std::string> lines;
    // A missing log, as after ClearLog, gives an empty list.
    std::ifstream file(LogPath);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// A log that does not exist is no error, because remove then just returns false.
void GameFixture::ClearLog() const { std::filesystem::remove(LogPath); }

Board BoardFrom(const std::vector<std::string>& rows) {
    Board board = EmptyBoard();
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const char cell = rows.at(size_t(row)).at(size_t(column));
            // Any character other than 'W' or 'B' gives Empty, so "...WB..." as row 3 puts White
            // at (3,3) and Black at (3,4).
            board[CellIndex(row, column)] = cell == 'W' ? White : cell == 'B' ? Black : Empty;
        }
    return board;
}
