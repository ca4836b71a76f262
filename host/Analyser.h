#pragma once
// Analysis by a plug-in: the library's AnalysePosition (the optional export
// of plugin/FlipfieldPlugin.h) run in a flipfield-player process of its
// own, beside the game's players, from a thread of its own. The game asks
// for a position and reads what has been found so far; nothing here waits
// on the caller's thread.

#include "board/Board.h"
#include "host/PlayerProcess.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One legal move's score, from the mover's side: the final disc difference
// expected with best play after the move (-64..64), the plies it was
// searched (for an exact score: the empty squares after it), and whether
// the game was solved to its end after it.
struct TMoveScore {
    int Row = 0;
    int Column = 0;
    int Score = 0;
    int Depth = 0;
    bool Exact = false;
    bool operator==(const TMoveScore&) const = default;
};

// What the analysis of one position has found so far.
struct TAnalysisState {
    std::uint64_t Position = 0;      // the number Analyse returned for it; 0: none asked
    std::vector<TMoveScore> Scores;  // the last report, best first; empty before the first
    bool Finished = false;           // the library returned by itself: nothing deeper to find
    // The library cannot analyse (it does not load, or lacks the export:
    // known soon after the analyser is made, before any position), or its
    // process failed (crashed, threw, broke the report's contract, did not
    // mind the stop): no more analysis from it. It stays in every later
    // state, whose Scores stay empty; LibraryFailureMessage words it.
    std::optional<TCallFailure> Failure;
};

// What the game asks of an analyser; tests give the game a fake.
class TAnalysisSource {
public:
    virtual ~TAnalysisSource() = default;
    // Stops the analysis running, if any, and starts on position, whose
    // side to move has a legal move. Returns the position's number; State()
    // tells of it from now on. Returns at once.
    virtual std::uint64_t Analyse(const Board& position, CellValue sideToMove) = 0;
    // Stops the analysis running, if any; what it found stays readable and
    // no longer changes. Returns at once.
    virtual void Stop() = 0;
    virtual TAnalysisState State() const = 0;
    virtual const std::string& LibraryPath() const = 0;
};

// Each report is checked (AnalysisReport.h) before State() shows it. A
// stop raises the library's flag; a call that has not returned 50 ms later
// is ended with its process, and the next position goes to a fresh one
// (the library loaded again): a loaded machine may keep a library that
// minds the stop past the limit now and then. A library that overruns it
// StopOverrunsToFail times in a row, each in a fresh process, does not mind
// it: that is its failure (NotStopped). The library is loaded in its process as soon as the
// analyser is made. The destructor stops the call under way and ends the
// process within about 100 ms, whatever the library does. Under
// FLIPFIELD_PLAYER_DEBUG no time limit fires, as for the players.
class TAnalyser final : public TAnalysisSource {
public:
    // Stops overrun in a row, each in a fresh process, that make a
    // library's failure. A loaded machine keeps a library that minds the
    // stop past the limit now and then: Ironwood5, analysing beside builds
    // at load 15-19, overran twice in a row within a game's first moves.
    static constexpr int StopOverrunsToFail = 4;

    // wake runs on the analyser's thread after each report taken into
    // State(), when an analysis finishes by itself and on a failure; never
    // once the destructor has begun. It must not block: a window posts
    // itself a wake-up with it. programFolder: where flipfield-player is;
    // empty: the running program's folder.
    TAnalyser(std::string libraryPath, std::function<void()> wake, std::string programFolder = {});
    ~TAnalyser() override;
    TAnalyser(const TAnalyser&) = delete;
    TAnalyser& operator=(const TAnalyser&) = delete;

    std::uint64_t Analyse(const Board& position, CellValue sideToMove) override;
    void Stop() override;
    TAnalysisState State() const override;
    const std::string& LibraryPath() const override;

    // The last stop of a running call: when it was raised and when the call
    // came back (or its process was ended for not minding it). For the
    // measurements of the stop's delay; Answered counts such stops.
    struct TStopTiming {
        std::chrono::steady_clock::time_point Raised, Returned;
        std::uint64_t Answered = 0;
    };
    TStopTiming LastStop() const;

private:
    class TWork;
    std::unique_ptr<TWork> Work;
};
