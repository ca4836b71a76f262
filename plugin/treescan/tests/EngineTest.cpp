// The engine behind the exports, with zero waits: the pause handshake under
// random interleavings of the host's calls, calls outside the contract, the
// memory budget, and whole games.
#include "plugin/treescan/Treescan.h"
#include "plugin/treescan/tests/Oracle.h"
#include "plugin/treescan/tests/TreeCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <thread>

namespace treescan {
namespace {

constexpr Waits NoWaits{0, 0, 0};
constexpr std::size_t MiB = std::size_t{1} << 20;

// The host's side of a game: its board, whose turn it is, passes.
struct THost {
    oracle::Cells Board = oracle::StartCells();
    Colour Side = White;
    bool Over = false;

    std::vector<oracle::Move> Moves() const { return oracle::Moves(Board, Side); }

    // Plays a legal move of the side to move, then hands the turn on,
    // skipping a side that cannot move.
    void Play(int row, int column) {
        for (const oracle::Move& move : Moves())
            if (move.Row == row && move.Column == column) {
                Board = oracle::Play(Board, move, Side);
                Side = Other(Side);
                if (Moves().empty()) {
                    Side = Other(Side);
                    Over = Moves().empty();
                }
                return;
            }
        FAIL() << "illegal move " << row << "," << column << " for " << int(Side);
    }
};

void ExpectSoundTree(TTreescan& engine, std::size_t budget) {
    engine.Inspect([&](const TGameTree& tree) {
        EXPECT_EQ(testing::CheckTree(tree).Fault, "");
        EXPECT_LE(tree.Pool().ReservedBytes(), budget);
    });
}

// Ends the game. The pool's counts are checked against every node the tree
// and its cut-offs hold while there is a tree; then it is dropped whole, and
// nothing may be left, not even the memory.
void EndAndExpectNothingHeld(TTreescan& engine, std::size_t budget) {
    ExpectSoundTree(engine, budget);
    engine.EndGame();
    engine.Inspect([](const TGameTree& tree) {
        EXPECT_EQ(tree.Pool().LiveNodes(), 0u);
        EXPECT_EQ(tree.Pool().LiveBytes(), 0u);
        EXPECT_EQ(tree.Pool().ReservedBytes(), 0u);
        EXPECT_TRUE(tree.CutOff().empty());
    });
}

// The engine's move, checked legal and played on the host's board.
void EngineMoves(TTreescan& engine, THost& host) {
    std::int32_t row, column;
    engine.ComputerMove(row, column);
    host.Play(row, column);
}

void OpponentMoves(TTreescan& engine, THost& host, std::mt19937& random) {
    const std::vector<oracle::Move> moves = host.Moves();
    const oracle::Move& move = moves[random() % moves.size()];
    engine.OpponentMove(move.Row, move.Column);
    host.Play(move.Row, move.Column);
}

// Random interleavings of pauses (with a full check of the held tree),
// moves of both sides, stops and restarts against a running search thread.
TEST(Engine, RandomInterleavingsKeepTheTreeSoundAndLoseNoNode) {
    struct Case {
        std::uint32_t Seed;
        std::size_t Budget;
    };
    const Case cases[] = {{1, 16 * MiB}, {2, 2 * MiB}, {3, 4 * MiB}, {4, 32 * MiB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seed);
        std::mt19937 random(c.Seed);
        TTreescan engine(NoWaits, c.Budget, c.Seed);
        THost host;
        const std::optional<oracle::Reached> start = oracle::RandomPosition(random, int(random() % 30));
        host.Board = start->Board;
        host.Side = start->Side;
        const Colour own = random() % 2 ? White : Black;
        engine.InitBoard(own, host.Board.data());
        engine.StartGame(host.Side);
        for (int step = 0; step < 60 && !host.Over; ++step) {
            switch (random() % 8) {
            case 0:
            case 1:
                ExpectSoundTree(engine, c.Budget);
                break;
            case 2:
                EndAndExpectNothingHeld(engine, c.Budget);
                engine.StartGame(host.Side);
                break;
            default:
                if (host.Side == own)
                    EngineMoves(engine, host);
                else
                    OpponentMoves(engine, host, random);
            }
            if (::testing::Test::HasFailure()) return;
        }
        EndAndExpectNothingHeld(engine, c.Budget);
    }
}

// The thread meets the opponent's move at the start of a walk whose bound is
// still at the root, before the root's children exist: it holds the tree
// and can get no deeper, so the reply must not wait for depth.
TEST(Engine, OpponentMoveMetBeforeTheRootsChildrenAreBuilt) {
    THost host;
    TTreescan engine(NoWaits, 8 * MiB, 1);
    std::atomic<bool> held{false};
    engine.OnPausePoint([&](const TGameTree& tree) {
        if (tree.DepthBound != tree.RootPly || held) return;
        while (!engine.PauseRequested()) std::this_thread::yield();
        held = true;
    });
    engine.InitBoard(Black, host.Board.data());
    engine.StartGame(White);
    std::mt19937 random(1);
    OpponentMoves(engine, host, random);
    EXPECT_TRUE(held);
    ExpectSoundTree(engine, 8 * MiB);
    EngineMoves(engine, host);
    ExpectSoundTree(engine, 8 * MiB);
    engine.EndGame();
}

TEST(Engine, WholeGamesAgainstAnEngineAndARandomMover) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        THost host;
        TTreescan white(NoWaits, 8 * MiB, seed), black(NoWaits, 8 * MiB, seed + 100);
        const bool againstEngine = seed != 3;
        white.InitBoard(White, host.Board.data());
        white.StartGame(host.Side);
        if (againstEngine) {
            black.InitBoard(Black, host.Board.data());
            black.StartGame(host.Side);
        }
        while (!host.Over && !::testing::Test::HasFailure()) {
            TTreescan& mover = host.Side == White ? white : black;
            TTreescan& other = host.Side == White ? black : white;
            if (host.Side == Black && !againstEngine) {
                OpponentMoves(white, host, random);
                continue;
            }
            std::int32_t row, column;
            mover.ComputerMove(row, column);
            if (againstEngine) other.OpponentMove(row, column);
            host.Play(row, column);
        }
        int discs = 0;
        for (std::uint8_t cell : host.Board) discs += cell != Empty;
        EXPECT_GT(discs, 4);
        EndAndExpectNothingHeld(white, 8 * MiB);
        EndAndExpectNothingHeld(black, 8 * MiB);
    }
}

// The smallest budget: the search parks over and over, the calls never
// wait for it, and the pool stays within the budget.
TEST(Engine, ATightBudgetParksTheSearchAndTheGameGoesOn) {
    std::mt19937 random(5);
    TTreescan engine(NoWaits, 2 * MiB, 5);
    THost host;
    engine.InitBoard(White, host.Board.data());
    engine.StartGame(White);
    bool parked = false;
    while (!host.Over && !::testing::Test::HasFailure()) {
        if (host.Side == White) {
            while (!engine.Parked() && !engine.SearchDone() && host.Moves().size() > 1) std::this_thread::yield();
            parked = parked || engine.Parked();
            EngineMoves(engine, host);
        } else {
            OpponentMoves(engine, host, random);
        }
        if (host.Side == White) ExpectSoundTree(engine, 2 * MiB);
    }
    EXPECT_TRUE(parked);
    EndAndExpectNothingHeld(engine, 2 * MiB);
}

TEST(Engine, TheFourEqualStartMovesAreAllChosen) {
    std::set<std::pair<int, int>> chosen;
    for (std::uint32_t seed = 0; seed < 24; ++seed) {
        THost host;
        TTreescan engine(NoWaits, 4 * MiB, seed);
        engine.InitBoard(White, host.Board.data());
        engine.StartGame(White);
        std::int32_t row, column;
        engine.ComputerMove(row, column);
        chosen.emplace(row, column);
    }
    EXPECT_EQ(chosen, (std::set<std::pair<int, int>>{{2, 4}, {3, 5}, {4, 2}, {5, 3}}));
}

// Calls the contract does not allow: the engine follows the host's board.
TEST(Engine, CallsOutsideTheContractFollowTheHostsBoard) {
    std::mt19937 random(9);
    TTreescan engine(NoWaits, 8 * MiB, 9);
    std::int32_t row = 0, column = 0;
    engine.ComputerMove(row, column);  // no game yet
    EXPECT_EQ(row, -1);
    engine.OpponentMove(3, 3);
    engine.EndGame();

    THost host;
    engine.InitBoard(Black, host.Board.data());
    engine.StartGame(White);
    // A square that is no move: occupied, off the board, empty but closing
    // nothing. The host plays it all the same (off-board: not at all).
    for (auto [r, c] : std::vector<std::pair<int, int>>{{3, 3}, {-1, 8}, {0x105, 2}, {0, 0}}) {
        SCOPED_TRACE(::testing::Message() << r << "," << c);
        engine.OpponentMove(r, c);
        const int lowRow = r & 0xFF, lowColumn = c & 0xFF;
        if (lowRow < 8 && lowColumn < 8)
            host.Board = oracle::ToCells(PlayAnyway(oracle::FromCells(host.Board), White, lowRow * 8 + lowColumn));
        host.Side = Black;
        ExpectSoundTree(engine, 8 * MiB);
        if (host.Moves().empty()) break;
        EngineMoves(engine, host);
        if (host.Side != White) break;
    }
    // A position loaded behind the engine's back, Black to move.
    for (int load = 0; load < 5; ++load) {
        const std::optional<oracle::Reached> loaded = oracle::RandomPosition(random, 10 + 9 * load);
        if (!loaded || loaded->Side != Black) continue;
        host.Board = loaded->Board;
        host.Side = Black;
        host.Over = false;
        EngineMoves(engine, host);
        ExpectSoundTree(engine, 8 * MiB);
    }
    EndAndExpectNothingHeld(engine, 8 * MiB);
}

// Asked to move without a move, the engine answers no move at once: with
// the thinking time an hour, a sleep would hang the test.
TEST(Engine, AskedToMoveWithoutAMoveItAnswersAtOnce) {
    constexpr Waits HourWaits{3'600'000, 3'600'000, 1};
    oracle::Cells alone{}, full{};
    alone.fill(Empty);
    alone[0] = alone[1] = White;
    full.fill(Black);
    full[63] = White;
    oracle::Cells stuck{};  // Black without a move, White with one
    stuck.fill(Empty);
    stuck[0] = White;
    stuck[1] = Black;
    for (const oracle::Cells& cells : {alone, full, stuck}) {
        for (Colour own : {White, Black}) {
            if (!oracle::Moves(cells, own).empty()) continue;
            THost host;
            host.Board = cells;
            TTreescan engine(HourWaits, 4 * MiB, 1);
            engine.InitBoard(own, host.Board.data());
            engine.StartGame(own);
            std::int32_t row = 0, column = 0;
            engine.ComputerMove(row, column);
            EXPECT_EQ(row, -1);
            EXPECT_EQ(column, -1);
            engine.EndGame();
        }
    }
}

TEST(Engine, MemoryBudgetFromTheEnvironmentRejectsGarbage) {
    const std::pair<const char*, std::size_t> cases[] = {
        {nullptr, 512 * MiB}, {"", 512 * MiB},   {"64", 64 * MiB},     {"2", 2 * MiB},         {"4095", 4095 * MiB},
        {"1", 512 * MiB},     {"0", 512 * MiB},  {"4096", 512 * MiB},  {"-5", 512 * MiB},      {"12x", 512 * MiB},
        {" 64", 512 * MiB},   {"1e3", 512 * MiB}, {"99999999999999999999", 512 * MiB}};
    for (auto [text, budget] : cases) EXPECT_EQ(MemoryBudgetFrom(text), budget) << (text ? text : "(unset)");
}

TEST(Engine, TimeScaleFromTheEnvironmentScalesEveryWaitOrNone) {
    const std::pair<const char*, Waits> cases[] = {
        {nullptr, {3000, 1000, 1}}, {"0.1", {300, 100, 1}},   {"2", {6000, 2000, 2}},   {"1e-9", {1, 1, 1}},
        {"0", {3000, 1000, 1}},     {"-1", {3000, 1000, 1}},  {"0.1s", {3000, 1000, 1}}, {"nan", {3000, 1000, 1}},
        {"", {3000, 1000, 1}},      {"1001", {3000, 1000, 1}}};
    for (auto [text, expected] : cases) {
        const Waits waits = ScaledWaits(ProductWaits, text);
        EXPECT_EQ(waits.Think, expected.Think) << (text ? text : "(unset)");
        EXPECT_EQ(waits.Depth, expected.Depth) << (text ? text : "(unset)");
        EXPECT_EQ(waits.Pause, expected.Pause) << (text ? text : "(unset)");
    }
    EXPECT_EQ(ScaledWaits({0, 0, 0}, "5").Pause, 0);  // polling without sleep stays so
}

}  // namespace
}  // namespace treescan
