// The analysis's delays after a move, through the controller with the real
// analyser and Ironwood, on wall clock (the README's figures; not a test):
//   - scores: from the move (the click) to the new position's first scores
//     handed to the view;
//   - stop: from the move to the return of the old position's call, which
//     the move stopped (TAnalyser::LastStop).
// Plays games of two persons whose every move is one the analysis found
// (the best, or in the second game now and then the second best in the
// opening), each after the analysis had ThinkTime of its position.
//
//   analysis-latency [games] [think-ms]     defaults: 2 games, 300 ms

#include "game/BoardGeometry.h"
#include "game/GameController.h"
#include "game/tests/FakeView.h"
#include "storage/SettingsFile.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double Milliseconds(TClock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The window's part: the analyser's wake brought to the main thread.
class TWakeView : public TFakeView {
public:
    void PostAnalysisWake() override {
        const std::lock_guard lock(Lock);
        Posted = true;
        Woken.notify_one();
    }
    // Runs the controller's wake once one was posted, waiting at most until.
    void Pump(TGameController& game, TClock::time_point until) {
        {
            std::unique_lock lock(Lock);
            if (!Woken.wait_until(lock, until, [this] { return Posted; }))
                return;
            Posted = false;
        }
        game.AnalysisWake();
    }

private:
    std::mutex Lock;
    std::condition_variable Woken;
    bool Posted = false;
};

void Print(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        std::printf("%-8s no samples\n", name);
        return;
    }
    std::printf("%-8s n=%-4zu median=%7.1f ms  p90=%7.1f ms  max=%7.1f ms\n", name, values.size(),
                values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 9 / 10)],
                values.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 2;
    const auto think = std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 300);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "flipfield-analysis-latency";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string programFolder = folder.string() + "/";
    // The default analyser: the strongest Ironwood beside the program.
    std::filesystem::copy_file(IRONWOOD_PATH, folder / std::filesystem::path(IRONWOOD_PATH).filename());
    const std::string playerFolder = std::filesystem::path(PLAYER_PATH).parent_path().string() + "/";

    TWakeView view;
    view.Toggles[ViewToggle::Messages] = false;  // no pass notices
    TGameController game(view, programFolder);
    view.Controller = &game;
    TAnalyser* analyser = nullptr;
    game.SetAnalysisFactory([&](const std::string& library, std::function<void()> wake) {
        auto made = std::make_unique<TAnalyser>(library, std::move(wake), playerFolder);
        analyser = made.get();
        return made;
    });
    BoardBlock block{};
    block.Player1IsHuman = block.Player2IsHuman = 1;
    Settings settings;
    settings.MoveDelay = 0;
    if (!SaveSettings(game.DataFolder(), block, settings, view) || game.StartUp() != GameOutcome::Ready) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    game.SetAnalysisOn(true);
    if (!game.IsAnalysing()) {
        std::fprintf(stderr, "analysis did not start\n");
        return 1;
    }

    std::vector<double> scores, stops;
    int timeouts = 0;
    for (int number = 0; number < games; ++number) {
        if (number > 0)
            game.N4Click();
        for (int ply = 0;; ++ply) {
            // The position's analysis runs for think (and at least until its
            // first scores); its best move is played.
            const auto until = TClock::now() + think, first = TClock::now() + std::chrono::seconds(10);
            while (TClock::now() < until || (game.AnalysisMarks().Empty() && TClock::now() < first))
                view.Pump(game, std::max(until, TClock::now() + std::chrono::milliseconds(1)));
            if (!game.IsAnalysing()) {
                std::fprintf(stderr, "the analysis turned off: %s\n",
                             view.Messages.empty() ? "" : view.Messages.back().Text.c_str());
                return 1;
            }
            const TAnalysisMarks marks = game.AnalysisMarks();
            if (marks.Empty())
                break;  // the game is over
            std::size_t pick = 0;
            if (number % 2 == 1 && ply < 8 && ply % 3 == 0 && marks.Scores.size() > 1)
                pick = 1;
            const TMoveScore move = marks.Scores[pick];
            const std::uint64_t answered = analyser->LastStop().Answered;
            const auto start = TClock::now();
            game.FormClick(SquareEdge(move.Row) + SquarePitch / 2, SquareEdge(move.Column) + SquarePitch / 2);
            // The first scores of the new position, unless it ends the game.
            const auto limit = start + std::chrono::seconds(5);
            bool over = false;
            while (game.AnalysisMarks().Empty() && TClock::now() < limit) {
                view.Pump(game, limit);
                if (game.BoardBlock().GameStopped) {
                    over = true;
                    break;
                }
            }
            if (!game.AnalysisMarks().Empty())
                scores.push_back(Milliseconds(TClock::now() - start));
            else if (!over && !game.BoardBlock().GameStopped)
                ++timeouts;
            // The old call's return.
            while (analyser->LastStop().Answered == answered && TClock::now() < limit)
                view.Pump(game, std::min(limit, TClock::now() + std::chrono::milliseconds(1)));
            const TAnalyser::TStopTiming stop = analyser->LastStop();
            if (stop.Answered != answered)
                stops.push_back(Milliseconds(stop.Returned - start));
            if (over || game.BoardBlock().GameStopped)
                break;
        }
    }
    std::printf("%d games, %d ms of analysis a move, Ironwood %s\n", games, int(think.count()),
                std::filesystem::path(IRONWOOD_PATH).filename().string().c_str());
    Print("scores", scores);
    Print("stop", stops);
    if (timeouts)
        std::printf("%d moves without scores within 5 s\n", timeouts);
    std::filesystem::remove_all(folder);
    return 0;
}
