// The engine behind the exports: the memory budget held by both tables
// together, the fixed-depth levels searching on one thread whatever they are
// given, and the settings read from the environment.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Evaluation.h"
#include "plugin/ironwood/Ironwood.h"
#include "plugin/ironwood/SearchTeam.h"
#include "plugin/ironwood/tests/RandomPlay.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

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
    for (std::size_t budget : {MinHashBudgetMiB * MiB, 8 * MiB}) {
        TIronwood engine(5, budget, 0.01, 1, nullptr);
        auto board = StartBoard();
        engine.InitBoard(1, board.data());
        EXPECT_EQ(engine.TableBytes(), 0u);  // nothing taken before the game starts
        engine.StartGame(1);
        std::int32_t row = -1, column = -1;
        engine.ComputerMove(row, column);
        EXPECT_EQ(std::pair(row, column), std::pair(engine.LastMove().Square / 8, engine.LastMove().Square % 8));
        EXPECT_LE(engine.TableBytes(), budget);
        EXPECT_GE(engine.TableBytes(), budget / 2) << "most of the budget should serve";
        engine.EndGame();
        EXPECT_EQ(engine.TableBytes(), 0u);
    }
}

// The exact value of a position by the midgame search run to the end.
int ExactScore(std::uint64_t own, std::uint64_t opp) {
    if (!LegalMoves(own, opp))
        return LegalMoves(opp, own) ? -ExactScore(opp, own) : FinalScore(own, opp);
    TTranspositionTable table(1 << 20);
    TSearch search(table);
    TSearchLimits limits;
    limits.MaxDepth = 64;
    return search.Run(own, opp, limits).Score;
}

// Near the end the solver's move replaces the search's, and it is a best
// one: won, drawn and lost positions alike (the time limits are stretched
// tenfold, so the solver always finishes).
TEST(Ironwood, TheEndgameIsPlayedExactly) {
    std::mt19937_64 random(21);
    int wins = 0, losses = 0;
    for (int trial = 0; trial < 12; ++trial) {
        const test::TRandomPosition position = test::RandomPosition(random, 11);
        if (!LegalMoves(position.Own, position.Opp))
            continue;
        std::array<std::uint8_t, 64> board;
        for (int square = 0; square < 64; ++square)
            board[std::size_t(square)] = (position.Own >> square) & 1 ? 1 : (position.Opp >> square) & 1 ? 0 : 2;
        TIronwood engine(4, 4 * MiB, 10.0, 1, nullptr);
        engine.InitBoard(1, board.data());
        engine.StartGame(1);
        std::int32_t row, column;
        engine.ComputerMove(row, column);
        const int square = row * 8 + column;
        ASSERT_TRUE(LegalMoves(position.Own, position.Opp) & SquareBit(square));
        const std::uint64_t flipped = Flips(position.Own, position.Opp, square);
        const int best = ExactScore(position.Own, position.Opp);
        EXPECT_EQ(-ExactScore(position.Opp & ~flipped, position.Own | flipped | SquareBit(square)), best)
            << SquareName(square) << " is not a best move";
        EXPECT_TRUE(engine.LastMove().Solved);
        EXPECT_EQ(engine.LastMove().Score, best);
        wins += best > 0;
        losses += best < 0;
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

// Levels 1 to 4 look a fixed depth ahead on one thread: given threads, they
// play the same moves with the same scores after the same nodes (the noise
// of levels 1 and 2 drawn from the same seed).
TEST(Ironwood, TheFixedDepthLevelsPlayAsOnOneThread) {
    std::mt19937_64 random(4);
    for (int trial = 0; trial < 3; ++trial) {
        const test::TRandomPosition position = test::RandomPosition(random, 44 - 7 * trial);
        if (!LegalMoves(position.Own, position.Opp))
            continue;
        std::array<std::uint8_t, 64> board;
        for (int square = 0; square < 64; ++square)
            board[std::size_t(square)] = (position.Own >> square) & 1 ? 1 : (position.Opp >> square) & 1 ? 0 : 2;
        for (int level = 1; level <= 4; ++level) {
            TMoveReport reports[2];
            for (int i = 0; i < 2; ++i) {
                TIronwood engine(level, 4 * MiB, 10.0, 7, nullptr, i == 0 ? 1 : 3);
                engine.InitBoard(1, board.data());
                engine.StartGame(1);
                std::int32_t row, column;
                engine.ComputerMove(row, column);
                reports[i] = engine.LastMove();
            }
            SCOPED_TRACE("level " + std::to_string(level) + ", trial " + std::to_string(trial));
            EXPECT_EQ(reports[1].Square, reports[0].Square);
            EXPECT_EQ(reports[1].Score, reports[0].Score);
            EXPECT_EQ(reports[1].Depth, reports[0].Depth);
            EXPECT_EQ(reports[1].Nodes, reports[0].Nodes);
            EXPECT_FALSE(reports[0].Solved);
        }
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
    // Unset or unusable: the machine's threads, within the default's cap.
    const int machine = ThreadCountFrom(nullptr);
    EXPECT_GE(machine, 1);
    EXPECT_LE(machine, DefaultMaxThreads);
    struct ThreadsCase {
        const char* Text;
        int Threads;
    } threads[] = {{"", machine},  {"1", 1},        {"2", 2},        {"64", 64},      {"0", machine},
                   {"65", machine}, {"-2", machine}, {" 2", machine}, {"2x", machine}, {"1.5", machine}};
    for (const ThreadsCase& c : threads)
        EXPECT_EQ(ThreadCountFrom(c.Text), c.Threads) << c.Text;
}

}  // namespace
}  // namespace ironwood
