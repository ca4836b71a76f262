// The review with Ironwood for real: a short game at a small depth, and
// (disabled, run by hand) the time of a whole game at the review's own
// limits, which README reports:
//   game_thread_tests --gtest_also_run_disabled_tests --gtest_filter='*WholeGame*'

#include "game/GameReview.h"
#include "game/Rules.h"
#include "game/Transcript.h"
#include "game/TranscriptGame.h"
#include "storage/SaveGameFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>

namespace {

using namespace std::chrono_literals;

// The review moved on at each wake of its analyser, and every 100 ms for
// its time limits, until it ends or patience runs out.
class TReviewRun {
public:
    TReviewRun(const std::vector<TReviewPosition>& positions, TReviewLimits limits)
        : Review(positions,
                 std::make_unique<TAnalyser>(IRONWOOD5_MODULE_PATH,
                                             [this] {
                                                 const std::lock_guard lock(Mutex);
                                                 Woken = true;
                                                 Wake.notify_one();
                                             }),
                 limits, TGameReview::TClock::now()) {}

    bool Run(std::chrono::seconds patience) {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (Review.Running() && std::chrono::steady_clock::now() < end) {
            {
                std::unique_lock lock(Mutex);
                Wake.wait_for(lock, 100ms, [this] { return Woken; });
                Woken = false;
            }
            Review.Update(TGameReview::TClock::now());
        }
        return !Review.Running();
    }

    std::mutex Mutex;
    std::condition_variable Wake;
    bool Woken = false;
    TGameReview Review;
};

std::vector<TReviewPosition> PositionsOf(const std::string& transcript) {
    SavedGame game;
    std::string error;
    EXPECT_TRUE(GameFromTranscript(transcript, game, error)) << error;
    PositionHistory history{};
    ApplyHistoryHead(game.HistoryBytes, history);
    return ReviewPositions(history, game.HistoryIndex);
}

TEST(GameReviewIronwood, ScoresEveryMoveOfAShortGame) {
    // Small tables: quick to take under the sanitizers.
    setenv("IRONWOOD_HASH_MB", "4", 1);
    TReviewLimits limits;
    limits.Depth = 3;
    limits.TimeCap = 600s;  // the depth ends each position, however loaded the machine
    limits.NoReportLimit = 600s;
    const std::vector<TReviewPosition> positions = PositionsOf("f5d6c3d3c4f4");
    TReviewRun run(positions, limits);
    const bool ended = run.Run(120s);
    unsetenv("IRONWOOD_HASH_MB");
    ASSERT_TRUE(ended);
    ASSERT_EQ(run.Review.Status(), TGameReview::TStatus::Done) << run.Review.FailureText();
    ASSERT_EQ(run.Review.Verdicts().size(), positions.size());
    for (const TMoveVerdict& verdict : run.Review.Verdicts()) {
        EXPECT_GE(verdict.Depth, limits.Depth);
        EXPECT_GE(verdict.BestScore, verdict.PlayedScore);
        EXPECT_TRUE(IsLegalMove(positions[std::size_t(verdict.MoveNumber - 1)].Cells, verdict.Mover,
                                verdict.BestRow, verdict.BestColumn));
    }
}

// A game of 60 moves from a fixed seed: random legal moves until the board
// is full without a pass.
std::string WholeRandomGame() {
    for (unsigned seed = 1;; ++seed) {
        std::mt19937 random(seed);
        TReplay replay;
        std::vector<TSquare> moves;
        while (!replay.Over) {
            std::vector<TSquare> legal;
            for (int cell = 0; cell < 64; ++cell)
                if (IsLegalMove(replay.Cells, replay.SideToMove, cell / 8, cell % 8))
                    legal.push_back({cell / 8, cell % 8});
            const TSquare move = legal[random() % legal.size()];
            const CellValue mover = replay.SideToMove;
            ReplayMove(replay, move);
            moves.push_back(move);
            if (!replay.Over && replay.SideToMove == mover)
                break;  // a pass
        }
        if (moves.size() == 60)
            return TranscriptOf(moves);
    }
}

TEST(GameReviewIronwood, DISABLED_TimesAWholeGameAtTheDefaultLimits) {
    const std::string game = WholeRandomGame();
    const std::vector<TReviewPosition> positions = PositionsOf(game);
    ASSERT_EQ(positions.size(), 60u);
    const auto start = std::chrono::steady_clock::now();
    TReviewRun run(positions, TReviewLimits{});
    ASSERT_TRUE(run.Run(600s));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.Review.Status(), TGameReview::TStatus::Done) << run.Review.FailureText();
    int exact = 0;
    for (const TMoveVerdict& verdict : run.Review.Verdicts()) {
        exact += verdict.Exact;
        std::printf("%2d %s loss %3d depth %2d%s\n", verdict.MoveNumber, verdict.Mover == White ? "W" : "B",
                    verdict.Loss(), verdict.Depth, verdict.Exact ? " exact" : "");
    }
    std::printf("game %s\n60 moves reviewed in %.1f s, %d exact\n", game.c_str(), seconds, exact);
}

}  // namespace
