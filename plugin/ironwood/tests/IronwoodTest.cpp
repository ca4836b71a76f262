// The engine behind the exports: the memory budget held by both tables
// together, and the settings read from the environment.
#include "plugin/ironwood/Ironwood.h"

#include <gtest/gtest.h>

#include <array>

namespace ironwood {
namespace {

std::array<std::uint8_t, 64> StartBoard() {
    std::array<std::uint8_t, 64> board;
    board.fill(2);
    board[27] = board[36] = 1;
    board[28] = board[35] = 0;
    return board;
}

TEST(Ironwood, BothTablesStayWithinTheBudgetAndAreGivenBackAtTheEnd) {
    for (std::size_t budget : {MinHashBudgetMiB * MiB, 8 * MiB, DefaultHashBudget}) {
        TIronwood engine(5, budget, 0.01, 1);
        auto board = StartBoard();
        engine.InitBoard(1, board.data());
        engine.StartGame(1);
        EXPECT_EQ(engine.TableBytes(), 0u);  // nothing taken before the first move
        std::int32_t row = -1, column = -1;
        engine.ComputerMove(row, column);
        EXPECT_EQ(std::pair(row, column), std::pair(engine.LastMove().Square / 8, engine.LastMove().Square % 8));
        EXPECT_LE(engine.TableBytes(), budget);
        EXPECT_GE(engine.TableBytes(), budget / 2) << "most of the budget should serve";
        engine.EndGame();
        EXPECT_EQ(engine.TableBytes(), 0u);
    }
}

TEST(Ironwood, SettingsFromTheEnvironment) {
    struct BudgetCase {
        const char* Text;
        std::size_t Bytes;
    } budgets[] = {{nullptr, DefaultHashBudget}, {"", DefaultHashBudget}, {"1", MiB},
                   {"4096", 4096 * MiB},         {"0", DefaultHashBudget}, {"4097", DefaultHashBudget},
                   {"16MB", DefaultHashBudget},  {"-8", DefaultHashBudget}, {" 8", DefaultHashBudget}};
    for (const BudgetCase& c : budgets)
        EXPECT_EQ(HashBudgetFrom(c.Text), c.Bytes) << (c.Text ? c.Text : "(unset)");
    struct ScaleCase {
        const char* Text;
        double Scale;
    } scales[] = {{nullptr, 1.0}, {"", 1.0}, {"0.2", 0.2}, {"10", 10.0}, {"0", 1.0}, {"11", 1.0}, {"x", 1.0},
                  {"0.5s", 1.0}, {"nan", 1.0}};
    for (const ScaleCase& c : scales)
        EXPECT_EQ(TimeScaleFrom(c.Text), c.Scale) << (c.Text ? c.Text : "(unset)");
}

}  // namespace
}  // namespace ironwood
