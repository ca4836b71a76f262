// The seven exports of one Ironwood library; IRONWOOD_LEVEL (1..5) says which.
// One engine per loaded copy, made when the library is loaded: it seeds the
// noise of the lower levels from the calendar time and reads the memory
// budget from IRONWOOD_HASH_MB, the time factor from IRONWOOD_TIME_SCALE and
// the threads of level 5 and the analysis from IRONWOOD_THREADS (unset: the
// machine's), and checks the evaluation's weights built into it: a copy whose weights do
// not check out says so in its self-description and plays no move, rather
// than play weakly without them. The analysis, the same at every level, has
// tables of its own, taken at its first call (a process that analyses plays
// no game); with damaged weights it still solves exactly and estimates by
// the hand-set evaluation. Nothing thrown may reach the host.
#define FLIPFIELD_BUILDING_PLUGIN
#include "plugin/FlipfieldPlugin.h"

#include "plugin/ironwood/Analysis.h"
#include "plugin/ironwood/EmbeddedWeights.h"
#include "plugin/ironwood/HostAnalysis.h"
#include "plugin/ironwood/Ironwood.h"
#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/SearchTeam.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#ifndef IRONWOOD_LEVEL
#error "IRONWOOD_LEVEL names the level this library plays"
#endif

namespace {

using ironwood::TIronwood;

struct TLoaded {
    ironwood::TPatternWeights Weights;
    bool WeightsGood = LoadWeights(Weights);
    std::size_t HashBudget = ironwood::HashBudgetFrom(std::getenv("IRONWOOD_HASH_MB"));
    int Threads = ironwood::ThreadCountFrom(std::getenv("IRONWOOD_THREADS"));
    TIronwood Engine{IRONWOOD_LEVEL,
                     HashBudget,
                     ironwood::TimeScaleFrom(std::getenv("IRONWOOD_TIME_SCALE")),
                     static_cast<std::uint32_t>(std::time(nullptr)),
                     WeightsGood ? &Weights : nullptr,
                     Threads};
    std::unique_ptr<ironwood::TAnalysis> Analysis;

    static bool LoadWeights(ironwood::TPatternWeights& weights) {
        std::string error;
        try {
            return weights.Load(ironwood::EmbeddedWeights(), ironwood::EmbeddedWeightsSize(), error);
        } catch (...) {
            return false;
        }
    }
};

TLoaded Loaded;

#define IRONWOOD_TEXT(x) #x
#define IRONWOOD_NUMBER(x) IRONWOOD_TEXT(x)
// "Ironwood, уровень N" in Windows-1251.
constexpr char Author[] = "Ironwood, \xF3\xF0\xEE\xE2\xE5\xED\xFC " IRONWOOD_NUMBER(IRONWOOD_LEVEL);
// The same followed by ": веса оценки повреждены".
constexpr char DamagedAuthor[] = "Ironwood, \xF3\xF0\xEE\xE2\xE5\xED\xFC " IRONWOOD_NUMBER(IRONWOOD_LEVEL)
    ": \xE2\xE5\xF1\xE0 \xEE\xF6\xE5\xED\xEA\xE8 \xEF\xEE\xE2\xF0\xE5\xE6\xE4\xE5\xED\xFB";
constexpr char Date[] = "17/12/2026";
constexpr char Version[] = "2.0";
constexpr std::int32_t Build = 2;

}  // namespace

extern "C" {

void FLIPFIELD_CALL GetLibraryInformation(int32_t* level, const char** author, const char** date,
                                          const char** version, int32_t* build) {
    if (level) *level = ironwood::LevelSettings(IRONWOOD_LEVEL).ScaleLevel;
    if (author) *author = Loaded.WeightsGood ? Author : DamagedAuthor;
    if (date) *date = Date;
    if (version) *version = Version;
    if (build) *build = Build;
}

void FLIPFIELD_CALL InitBoard(uint8_t colour, const uint8_t* board) {
    try {
        Loaded.Engine.InitBoard(colour, board);
    } catch (...) {
    }
}

void FLIPFIELD_CALL StartGame(uint8_t sideToMove) {
    try {
        Loaded.Engine.StartGame(sideToMove);
    } catch (...) {
    }
}

void FLIPFIELD_CALL ComputerMove(int32_t* row, int32_t* column) {
    std::int32_t r = -1, c = -1;
    try {
        if (Loaded.WeightsGood)
            Loaded.Engine.ComputerMove(r, c);
    } catch (...) {
        r = c = -1;
    }
    if (row) *row = r;
    if (column) *column = c;
}

void FLIPFIELD_CALL OpponentMove(int32_t row, int32_t column) {
    try {
        Loaded.Engine.OpponentMove(row, column);
    } catch (...) {
    }
}

void FLIPFIELD_CALL EndGame(void) {
    try {
        Loaded.Engine.EndGame();
    } catch (...) {
    }
}

void FLIPFIELD_CALL AnalysePosition(const uint8_t* board, uint8_t sideToMove, const volatile int32_t* stop,
                                    AnalysisReportProc report, void* context) {
    try {
        if (!Loaded.Analysis)
            Loaded.Analysis = std::make_unique<ironwood::TAnalysis>(
                Loaded.HashBudget, Loaded.WeightsGood ? &Loaded.Weights : nullptr, Loaded.Threads);
        ironwood::AnalyseForHost(*Loaded.Analysis, board, sideToMove, stop, report, context);
    } catch (...) {
    }
}

}  // extern "C"
