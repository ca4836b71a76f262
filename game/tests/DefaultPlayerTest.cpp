// The game as it is installed: no settings yet, and Treescan as "Alg" beside
// the program. This one test waits for Treescan's real thinking time (3 s).

#include "game/tests/GameFixture.h"
#include "platform/ProgramFolder.h"
#include "platform/SharedLibrary.h"

#include <cstdlib>
#include <filesystem>

namespace {

class DefaultPlayer : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A small budget keeps the search's memory modest under sanitizers.
        setenv("TREESCAN_MEMORY_MB", "64", 1);
        std::filesystem::copy_file(TREESCAN_MODULE_PATH, DefaultPluginPath(Folder));
    }
    void TearDown() override {
        GameFixture::TearDown();
        unsetenv("TREESCAN_MEMORY_MB");
    }
};

// The first start falls back to a person against the default plug-in, which
// answers the person's move with a legal move of its own.
TEST_F(DefaultPlayer, TreescanAnswersThePersonOnTheFirstStart) {
    ASSERT_EQ(Game->StartUp(), GameOutcome::Ready);
    ASSERT_TRUE(Game->Players()[0] && Game->Players()[1]);
    ASSERT_FALSE(Game->Players()[1]->IsHuman);
    EXPECT_EQ(View.Labels[Black], std::string("Игрок 2 - Компьютер. Библиотека: Alg") + SharedLibrarySuffix);

    Click(2, 4);
    ASSERT_EQ(Game->HistoryIndex(), 2);
    const PositionRecord& before = Game->PositionHistory()[1];
    const PositionRecord& after = Game->PositionHistory()[2];
    EXPECT_EQ(before.Side, Black);
    Board position = before.Cells;
    TMan black(Black, &position);
    int placed = 0;
    for (int square = 0; square < 64; ++square) {
        if (before.Cells[std::size_t(square)] != Empty || after.Cells[std::size_t(square)] != Black)
            continue;
        ++placed;
        EXPECT_TRUE(IsLegalMove(black, square / 8, square % 8)) << "square " << square;
    }
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(Game->BoardBlock().SideToMove, White);
    EXPECT_FALSE(Game->BoardBlock().GameStopped);

    Game->ReleasePlayers();  // EndGame stops the search before the library goes
    EXPECT_FALSE(Game->Players()[1]);
}

}  // namespace
