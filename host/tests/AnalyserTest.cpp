// Analysis by a plug-in in a process of its own: every report checked
// against the rules written here (not the host's), the analysis of a new
// position replacing the old one, the exact scores of an endgame against a
// plain minimax, and every way a library can break the contract - no
// export, a crash, a bad report, a stop it does not mind - ending in a
// message that names the library and the call, with the host going on.

#include "host/Analyser.h"
#include "host/AnalysisReport.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// How long a test waits for what it expects: far beyond any machine's
// speed, short of the test's own time limit.
constexpr auto Patience = 60s;
// What "at once" means for Stop and the destructor on a loaded machine.
constexpr auto Promptly = 5s;

// Everything after the prefix FolderOf returns, which is how the failure messages name a library.
std::string FileOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

// --- The rules, as plainly as they can be written. ---

constexpr int Steps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// Counts the opponent discs in an unbroken line from square in direction step, square being row *
// 8 + column; they count only if a disc of colour closes the line, so a line running off the board
// or into an empty cell gives 0. For example, with the opponent on the next two cells and colour
// on the third, it returns 2.
int LineFlips(const Board& board, CellValue colour, int square, const int* step) {
    int r = square / 8 + step[0], c = square % 8 + step[1], n = 0;
    while (IsOnBoard(r, c) && board[CellIndex(r, c)] == OpponentOf(colour)) {
        r += step[0];
        c += step[1];
        ++n;
    }
    return n && IsOnBoard(r, c) && board[CellIndex(r, c)] == colour ? n : 0;
}

// Squares are scanned upward and each is added once, at its first flipping line, so the list is
// ascending and free of duplicates, which ExpectWhole relies on when it compares.
std::vector<int> MovesOf(const Board& board, CellValue colour) {
    std::vector<int> moves;
    for (int square = 0; square < 64; ++square)
        if (board[square] == Empty)
            for (const auto& step : Steps)
                if (LineFlips(board, colour, square, step)) {
                    moves.push_back(square);
                    break;
                }
    return moves;
}

// The board is a copy; rays from one square share no cell, so flipping along one direction never
// changes another's count, and the square is filled last, a cell LineFlips never reads.
Board Played(Board board, CellValue colour, int square) {
    for (const auto& step : Steps)
        for (int k = 1, n = LineFlips(board, colour, square, step); k <= n; ++k)
            board[square + k * (step[0] * 8 + step[1])] = colour;
    board[square] = colour;
    return board;
}

// Discs of colour minus discs of the opponent; empty cells add nothing.
int DiscDifference(const Board& board, CellValue colour) {
    int difference = 0;
    for (CellValue cell : board)
        difference += cell == colour ? 1 : cell == OpponentOf(colour) ? -1 : 0;
    return difference;
}

// The final disc difference for colour, to move, with best play by both;
// the empty squares go to the winner.
int Minimax(const Board& board, CellValue colour, bool passed = false) {
    const std::vector<int> moves = MovesOf(board, colour);
    if (moves.empty()) {
        // A side without a move passes once; a second pass in a row ends the game, scored from the
        // side now to move.
        if (!passed)
            return -Minimax(board, OpponentOf(colour), true);
        const int difference = DiscDifference(board, colour);
        const int empties = int(std::count(board.begin(), board.end(), Empty));
        // For example, 30 discs to 24 with 10 empty gives 6 + 10 = 16 for the leader and -16 for
        // the other; a tie stays 0.
        return difference > 0 ? difference + empties : difference < 0 ? difference - empties : 0;
    }
    // No final score is below -64, so each move's score can only raise this start.
    int best = -64;
    for (int square : moves)
        best = std::max(best, -Minimax(Played(board, colour, square), OpponentOf(colour)));
    return best;
}

struct TPosition {
    Board Cells;
    CellValue Side;
};

// A game played from the start by a fixed sequence of choices until
// empties squares are left, with the side to move holding a move.
TPosition PlayedUntil(int empties, unsigned seed) {
    // The sequence of std::mt19937 is fixed by the standard, so a seed yields the same game on
    // every platform; each game starts with White to move.
    std::mt19937 choices(seed);
    TPosition position{StartPosition(), White};
    for (;;) {
        std::vector<int> moves = MovesOf(position.Cells, position.Side);
        if (moves.empty()) {
            position.Side = OpponentOf(position.Side);
            moves = MovesOf(position.Cells, position.Side);
            if (moves.empty())
                return PlayedUntil(empties, seed + 1);  // over too soon: another game
        }
        // Checked only after a side with a move was found, so the position returned always has
        // one.
        if (std::count(position.Cells.begin(), position.Cells.end(), Empty) <= empties)
            return position;
        position.Cells = Played(position.Cells, position.Side, moves[choices() % moves.size()]);
        position.Side = OpponentOf(position.Side);
    }
}

// Every legal move once, best first, each score a disc difference.
void ExpectWhole(const TPosition& position, const std::vector<TMoveScore>& scores) {
    // The reported squares, sorted, must equal the ascending legal moves exactly, so a missing,
    // extra or repeated move fails.
    std::vector<int> moves = MovesOf(position.Cells, position.Side), named;
    for (const TMoveScore& s : scores) {
        named.push_back(CellIndex(s.Row, s.Column));
        EXPECT_GE(s.Score, -64);
        EXPECT_LE(s.Score, 64);
        EXPECT_GE(s.Depth, 1);
    }
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, moves);
    // Equal scores may stand side by side; only a later score above an earlier one fails.
    EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end(), [](auto& a, auto& b) { return a.Score > b.Score; }));
}

// The analyser's wake-ups, for a test to wait on its state.
class TWaker {
public:
    // The count is raised under Lock and waiters are woken after it is released; the callback
    // keeps this, so the waker must outlive every analyser given it, as the fixture member
    // outlives the analysers made in a test body.
    std::function<void()> Wake() {
        return [this] {
            {
                const std::lock_guard lock(Lock);
                ++Wakes;
            }
            Woken.notify_all();
        };
    }
    // Until holds(state) after a wake-up (or at once), within Patience.
    bool WaitUntil(const TAnalysisSource& analyser, const std::function<bool(const TAnalysisState&)>& holds) {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        std::unique_lock lock(Lock);
        for (;;) {
            // The count is read before State() is asked, so a wake-up arriving while the predicate
            // runs changes Wakes and the wait below returns at once instead of missing it.
            const int seen = Wakes;
            // The predicate runs without Lock, so the analyser's callback is not held up by a slow
            // check.
            lock.unlock();
            if (holds(analyser.State()))
                return true;
            lock.lock();
            // False only when the deadline passes with no further wake-up.
            if (!Woken.wait_until(lock, deadline, [&] { return Wakes != seen; }))
                return false;
        }
    }

private:
    std::mutex Lock;
    std::condition_variable Woken;
    int Wakes = 0;
};

bool Failed(const TAnalysisState& state) { return state.Failure.has_value(); }

// The time work takes, measured on the steady clock so that changes to the system clock do not
// skew it.
template <class Work>
std::chrono::steady_clock::duration TimeOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

class Analyser : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Small tables: quick to take under the sanitizers. A crash is a
        // crash: a sanitizer would turn it into a report of its own.
        setenv("IRONWOOD_HASH_MB", "4", 1);
        // A setting already present is kept and extended: "detect_leaks=0" becomes
        // "detect_leaks=0:handle_segv=0", and an unset variable becomes just "handle_segv=0".
        for (const char* name : {"ASAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const char* options = std::getenv(name);
            const std::string value = std::string(options ? options : "") + (options ? ":" : "") + "handle_segv=0";
            setenv(name, value.c_str(), 1);
        }
    }
    // Clears any fault a test set, so the next test starts with libraries behaving normally.
    void TearDown() override { unsetenv("FLIPFIELD_TEST_FAULT"); }

    // The placeholder keeps a failing expectation readable when no failure is held.
    std::string Message(const std::string& path, const TAnalysisState& state) {
        return state.Failure ? LibraryFailureMessage(path, *state.Failure) : std::string("(no failure)");
    }

    TWaker Waker;
};

// Asks for three positions in turn without waiting for any to finish; each must get a larger
// number than the one before, show at once with no scores, then reach whole reports at two
// different depths for its first move, with depths never going down.
TEST_F(Analyser, IronwoodScoresEveryLegalMoveOfEachPositionAskedForDeeperStepByStep) {
    // Each position replaces the one before while that is still analysed;
    // their moves differ, so a score of the old one would show.
    const TPosition positions[] = {{StartPosition(), White}, PlayedUntil(48, 1), PlayedUntil(40, 2)};
    TAnalyser analyser(IRONWOOD1_MODULE_PATH, Waker.Wake());
    std::uint64_t last = 0;
    for (const TPosition& position : positions) {
        const std::uint64_t number = analyser.Analyse(position.Cells, position.Side);
        EXPECT_GT(number, last);
        last = number;
        const TAnalysisState asked = analyser.State();
        EXPECT_EQ(asked.Position, number);
        EXPECT_TRUE(asked.Scores.empty());
        std::set<int> depths;
        int deepest = 0;
        ASSERT_TRUE(Waker.WaitUntil(analyser, [&](const TAnalysisState& state) {
            // Checked on every state seen, so a report still carrying an earlier position's number
            // fails here.
            EXPECT_EQ(state.Position, number);
            EXPECT_FALSE(Failed(state)) << Message(IRONWOOD1_MODULE_PATH, state);
            // No scores yet: keep waiting unless the analysis has failed, which ends the wait and
            // fails the test through the expectation above.
            if (state.Scores.empty() || Failed(state))
                return Failed(state);
            ExpectWhole(position, state.Scores);
            EXPECT_GE(state.Scores[0].Depth, deepest);
            deepest = state.Scores[0].Depth;
            depths.insert(deepest);
            return depths.size() >= 2;
        }));
    }
    // After a stop the last report stays readable under the same number, and it is not marked
    // finished.
    EXPECT_LT(TimeOf([&] { analyser.Stop(); }), Promptly);
    const TAnalysisState stopped = analyser.State();
    EXPECT_EQ(stopped.Position, last);
    EXPECT_FALSE(stopped.Scores.empty());
    EXPECT_FALSE(stopped.Finished);
    // The analyser goes on after a stop.
    const std::uint64_t again = analyser.Analyse(positions[0].Cells, positions[0].Side);
    ASSERT_TRUE(Waker.WaitUntil(analyser, [](const TAnalysisState& s) { return Failed(s) || !s.Scores.empty(); }));
    EXPECT_EQ(analyser.State().Position, again);
    EXPECT_FALSE(Failed(analyser.State())) << Message(IRONWOOD1_MODULE_PATH, analyser.State());
}

TEST_F(Analyser, IronwoodSolvesAnEndgameToTheEndAndReturnsByItself) {
    // Endgames of 6 and 8 empty squares, small enough for the plain Minimax to check every score;
    // each gets a fresh analyser.
    for (const auto& [empties, seed] : {std::pair{6, 3u}, std::pair{8, 4u}}) {
        const TPosition position = PlayedUntil(empties, seed);
        SCOPED_TRACE("empties " + std::to_string(empties));
        TAnalyser analyser(IRONWOOD1_MODULE_PATH, Waker.Wake());
        analyser.Analyse(position.Cells, position.Side);
        // The wait ends only when the library returns by itself, with Finished set, or fails.
        ASSERT_TRUE(Waker.WaitUntil(analyser, [](const TAnalysisState& s) { return s.Finished || Failed(s); }));
        const TAnalysisState state = analyser.State();
        ASSERT_FALSE(Failed(state)) << Message(IRONWOOD1_MODULE_PATH, state);
        ExpectWhole(position, state.Scores);
        for (const TMoveScore& s : state.Scores) {
            const Board after = Played(position.Cells, position.Side, CellIndex(s.Row, s.Column));
            EXPECT_TRUE(s.Exact);
            // The move's exact value is minus the opponent's best result after it, as Minimax
            // counts it.
            EXPECT_EQ(s.Score, -Minimax(after, OpponentOf(position.Side))) << s.Row << "," << s.Column;
            // A solved move reports the empties left after it as its depth: 6 empties give depth
            // 5.
            EXPECT_EQ(s.Depth, int(std::count(after.begin(), after.end(), Empty)));
        }
    }
}

// The guide's example looks one move ahead: each score is just the disc difference right after the
// move, at depth 1 and never exact.
TEST_F(Analyser, TheGuidesExampleReportsItsOnePlyLookOnce) {
    const TPosition position = PlayedUntil(50, 5);
    TAnalyser analyser(README_EXAMPLE_PATH, Waker.Wake());
    analyser.Analyse(position.Cells, position.Side);
    ASSERT_TRUE(Waker.WaitUntil(analyser, [](const TAnalysisState& s) { return s.Finished || Failed(s); }));
    const TAnalysisState state = analyser.State();
    ASSERT_FALSE(Failed(state)) << Message(README_EXAMPLE_PATH, state);
    ExpectWhole(position, state.Scores);
    for (const TMoveScore& s : state.Scores) {
        const Board after = Played(position.Cells, position.Side, CellIndex(s.Row, s.Column));
        EXPECT_EQ(s.Score, DiscDifference(after, position.Side));
        EXPECT_EQ(s.Depth, 1);
        EXPECT_FALSE(s.Exact);
    }
}

// Neither of the first two libraries can analyse, and the third path names no file; each failure
// appears without any Analyse call, and its text names the file without its folder.
TEST_F(Analyser, ALibraryThatCannotAnalyseSaysSoBeforeAnyPosition) {
    const std::string treescan = TREESCAN_MODULE_PATH, minimal = MINIMAL_PATH;
    const std::string nothing = FolderOf(MINIMAL_PATH) + "no-such-library";
    const struct Case {
        std::string Path;
        std::string Text;
    } cases[] = {
        {treescan, "Библиотека " + FileOf(treescan) + " не умеет анализировать позицию"},
        {minimal, "Библиотека " + FileOf(minimal) + " не умеет анализировать позицию"},
        {nothing, "Не удалось загрузить библиотеку no-such-library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        TAnalyser analyser(c.Path, Waker.Wake());
        EXPECT_EQ(analyser.LibraryPath(), c.Path);
        // The failure comes with the library's load, before any position is asked for.
        ASSERT_TRUE(Waker.WaitUntil(analyser, Failed));
        EXPECT_EQ(Message(c.Path, analyser.State()), c.Text);
        // Every position asked for later carries the failure.
        const std::uint64_t number = analyser.Analyse(StartPosition(), White);
        const TAnalysisState state = analyser.State();
        // The held failure is carried over to the new number rather than cleared.
        EXPECT_EQ(state.Position, number);
        EXPECT_TRUE(state.Scores.empty());
        EXPECT_EQ(Message(c.Path, state), c.Text);
    }
}

// Each fault, set through FLIPFIELD_TEST_FAULT as "<fault> AnalysePosition", breaks the contract
// in its own way, and the message must name the library, the call and what went wrong; each case
// gets a fresh analyser.
TEST_F(Analyser, ALibraryThatFailsWhileItAnalysesIsNamedWithTheCall) {
    const std::string faulty = "Библиотека " + FileOf(FAULTY_PATH);
    const Board start = StartPosition();
    // The lowest legal move for White at the start, the move the "twice" case names.
    const int first = MovesOf(start, White).front();
    // Column letter, then row digit: square 19, at row 2 and column 3, is written D:3.
    const std::string firstName = {char('A' + first % 8), ':', char('1' + first / 8)};
    const struct Case {
        const char* Fault;
        std::string Text;
    } cases[] = {
#if defined(_WIN32)
        {"crash", " аварийно завершилась при вызове AnalysePosition (исключение 0xC0000005)"},
#else
        {"crash", " аварийно завершилась при вызове AnalysePosition (сигнал 11)"},
#endif
        {"throw", " аварийно завершилась при вызове AnalysePosition (исключение)"},
        // The first occupied cell, (3, 3).
        {"illegal", " сообщила при вызове AnalysePosition оценку недопустимого хода D:4"},
        {"twice", " сообщила при вызове AnalysePosition две оценки хода " + firstName},
        {"stray", " сообщила при вызове AnalysePosition оценки из другого потока"},
        {"silent", " вернулась из AnalysePosition, не сообщив ни одной оценки"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        setenv("FLIPFIELD_TEST_FAULT", (std::string(c.Fault) + " AnalysePosition").c_str(), 1);
        TAnalyser analyser(FAULTY_PATH, Waker.Wake());
        const std::uint64_t number = analyser.Analyse(start, White);
        ASSERT_TRUE(Waker.WaitUntil(analyser, Failed));
        const TAnalysisState state = analyser.State();
        EXPECT_EQ(state.Position, number);
        EXPECT_TRUE(state.Scores.empty());
        EXPECT_EQ(Message(FAULTY_PATH, state), faulty + c.Text);
    }
    // The same library, well behaved, analyses in the same host.
    unsetenv("FLIPFIELD_TEST_FAULT");
    TAnalyser analyser(FAULTY_PATH, Waker.Wake());
    analyser.Analyse(start, White);
    ASSERT_TRUE(Waker.WaitUntil(analyser, [](const TAnalysisState& s) { return Failed(s) || !s.Scores.empty(); }));
    EXPECT_FALSE(Failed(analyser.State())) << Message(FAULTY_PATH, analyser.State());
    ExpectWhole({start, White}, analyser.State().Scores);
}

// With the deaf fault the library reports but never returns after a stop; the loop below makes
// overruns that must not fail, and the final Stop makes the one that must.
TEST_F(Analyser, ALibraryThatGoesOnAfterTheStopIsEndedAndFailsOnlyWhenItNeverMindsIt) {
    setenv("FLIPFIELD_TEST_FAULT", "deaf AnalysePosition", 1);
    TAnalyser analyser(FAULTY_PATH, Waker.Wake());
    const TPosition first = PlayedUntil(50, 6);
    analyser.Analyse(first.Cells, first.Side);
    ASSERT_TRUE(Waker.WaitUntil(analyser, [](const TAnalysisState& s) { return Failed(s) || !s.Scores.empty(); }));
    // Each time its process is ended 50 ms after the stop, and the next
    // position goes to a fresh one, without a failure.
    for (int overrun = 1; overrun < TAnalyser::StopOverrunsToFail; ++overrun) {
        SCOPED_TRACE(overrun);
        const TPosition next = PlayedUntil(44, 6 + overrun);
        const std::uint64_t number = analyser.Analyse(next.Cells, next.Side);
        ASSERT_TRUE(
            Waker.WaitUntil(analyser, [](const TAnalysisState& s) { return Failed(s) || !s.Scores.empty(); }));
        const TAnalysisState state = analyser.State();
        EXPECT_FALSE(Failed(state)) << Message(FAULTY_PATH, state);
        EXPECT_EQ(state.Position, number);
        ExpectWhole(next, state.Scores);
    }
    // Again: it does not mind the stop at all.
    EXPECT_LT(TimeOf([&] { analyser.Stop(); }), Promptly);
    ASSERT_TRUE(Waker.WaitUntil(analyser, Failed));
    EXPECT_EQ(Message(FAULTY_PATH, analyser.State()),
              "Библиотека " + FileOf(FAULTY_PATH) +
                  " не вернулась из AnalysePosition после остановки анализа и была остановлена");
}

// An empty fault means normal behaviour; hang sends no report, so only the other two cases wait
// for scores before the stop.
TEST_F(Analyser, StopAndTheDestructorReturnPromptlyWhateverTheLibraryDoes) {
    const struct Case {
        const char* Fault;
        bool Reports;
    } cases[] = {
        {"", true},
        {"hang AnalysePosition", false},  // neither reports nor returns
        {"deaf AnalysePosition", true},   // reports, and never returns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        setenv("FLIPFIELD_TEST_FAULT", c.Fault, 1);
        // Held by unique_ptr so that destruction can be timed through reset.
        auto analyser = std::make_unique<TAnalyser>(FAULTY_PATH, Waker.Wake());
        analyser->Analyse(StartPosition(), White);
        if (c.Reports) {
            ASSERT_TRUE(Waker.WaitUntil(*analyser, [](const TAnalysisState& s) { return !s.Scores.empty(); }));
        }
        EXPECT_LT(TimeOf([&] { analyser->Stop(); }), Promptly);
        // A second Analyse after the stop leaves an analysis running, so the destructor itself
        // must end it.
        analyser->Analyse(StartPosition(), White);
        EXPECT_LT(TimeOf([&] { analyser.reset(); }), Promptly);
    }
    // And while the library loads.
    auto loading = std::make_unique<TAnalyser>(IRONWOOD1_MODULE_PATH, Waker.Wake());
    loading->Analyse(StartPosition(), White);
    EXPECT_LT(TimeOf([&] { loading.reset(); }), Promptly);
}

// Checks CheckAnalysisReport alone, with no library or process: each case breaks one rule of a
// whole report of White's four opening moves, and the text names that rule as ReportFaultText
// gives it.
TEST(AnalysisReport, AReportAgainstTheContractIsNamed) {
    const Board start = StartPosition();
    // White's moves at the start, best first, all +3.
    std::vector<FlipfieldMoveScore> whole;
    for (int square : MovesOf(start, White))
        whole.push_back({square / 8, square % 8, 3, 1, 0});
    ASSERT_EQ(whole.size(), 4u);
    // A copy of the whole report with one change applied, so each case differs from the valid one
    // in a single place.
    const auto changed = [&](const std::function<void(std::vector<FlipfieldMoveScore>&)>& change) {
        std::vector<FlipfieldMoveScore> report = whole;
        change(report);
        return report;
    };
    const std::string move0 = {char('A' + whole[0].column), ':', char('1' + whole[0].row)};
    const std::string move1 = {char('A' + whole[1].column), ':', char('1' + whole[1].row)};
    const std::string at = "сообщила при вызове AnalysePosition ";
    const struct Case {
        std::vector<FlipfieldMoveScore> Report;
        TReportShape Shape;
        std::string Text;
    } cases[] = {
        {whole, TReportShape::Whole, ""},
        {changed([](auto& r) { r.pop_back(); }), TReportShape::Whole, at + "неверное число оценок: 3 вместо 4"},
        {{}, TReportShape::Whole, at + "неверное число оценок: 0 вместо 4"},
        {changed([](auto& r) { r[0].row = 9; }), TReportShape::Whole, at + "оценку недопустимого хода (9, " +
                                                                           std::to_string(whole[0].column) + ")"},
        {changed([](auto& r) { r[0].score = 65; }), TReportShape::Whole,
         at + "оценку 65 хода " + move0 + " вне пределов -64..64"},
        {changed([](auto& r) { r[1].score = -65; }), TReportShape::Whole,
         at + "оценку -65 хода " + move1 + " вне пределов -64..64"},
        {changed([](auto& r) { r[0].depth = -1; }), TReportShape::Whole, at + "отрицательную глубину -1 хода " + move0},
        {changed([](auto& r) { r[1].score = 4; }), TReportShape::Whole,
         at + "оценки не по убыванию: оценка 4 хода " + move1 + " идёт после меньшей"},
        {{}, TReportShape::NullScores, at + "пустой указатель вместо оценок"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A whole report passes its own size, so the short and empty cases are checked against 4
        // legal moves with 3 or 0 scores; the null shape passes 4 with no scores to point at.
        const std::int32_t count = c.Shape == TReportShape::Whole ? std::int32_t(c.Report.size()) : 4;
        const TReportFault fault = CheckAnalysisReport(start, White, count, c.Shape, c.Report.data());
        // A fault kind of None must go with an empty text, and any other kind with a non-empty
        // one.
        EXPECT_EQ(fault.Kind == TReportFault::TKind::None, c.Text.empty());
        EXPECT_EQ(ReportFaultText(fault), c.Text);
    }
}

}  // namespace
