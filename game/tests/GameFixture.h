#pragma once
// A game in a fresh temporary program folder, with a fake window and the
// call log of the test plug-ins.

#include "game/GameController.h"
#include "game/tests/ControllerTestAccess.h"
#include "game/tests/FakeView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct PlayerSetup {
    bool Human;
    std::string Library;  // for a computer
};

inline const PlayerSetup Person{true, {}};
inline PlayerSetup Computer(const std::string& library) { return {false, library}; }

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "sv.dat" with these players and pause (toggles as the view has them).
    void WriteSettings(const PlayerSetup& white, const PlayerSetup& black, int moveDelay = 0);
    // Settings written, then the start-up's new game.
    void Start(const PlayerSetup& white, const PlayerSetup& black, int moveDelay = 0);
    // Puts a position on the board and re-creates the players for it, as the
    // settings command does.
    void SetPosition(const Board& board, CellValue sideToMove);

    // The plug-ins' call log, line by line.
    std::vector<std::string> Log() const;
    void ClearLog() const;
    // Clicks the middle of the square.
    void Click(int row, int column) { Game->FormClick(50 * (row + 1) + 25, 50 * (column + 1) + 25); }

    std::string Folder;  // with its trailing separator
    std::string LogPath;
    TFakeView View;
    std::unique_ptr<TGameController> Game;
};

// A board from 8 strings of 8 characters: 'W', 'B', '.' (string i is row i).
Board BoardFrom(const std::vector<std::string>& rows);
