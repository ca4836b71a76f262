#pragma once
// What a computer player's host (TComp and TAnalyser, through
// TPlayerProcess) and its flipfield-player process say to each other. Both
// ends are the same build, so every value is in the machine's own byte
// order.
//
// Over the channel, one request and then one reply, each 16 bytes:
//
//   request        offset  size  field
//                  0       4     Call       TLibraryCall
//                  4       4     A          colour (InitBoard), side to move
//                                           (StartGame, AnalysePosition), row
//                                           (OpponentMove),
//                                           1 when the process is to play
//                                           (Load: see PlayerDebugging)
//                  8       4     B          column (OpponentMove)
//                  12      4     Spare      0
//
//   reply          0       4     Call       the call answered
//                  4       4     Outcome    TCallOutcome
//                  8       4     A          row (ComputerMove), level
//                                           (GetLibraryInformation), the
//                                           exports found (Load: ExportBit)
//                  12      4     B          column, build
//
// AnalysePosition alone has more than one reply: each report of the
// library's comes first, as it is made, as an interim reply followed by
// its scores, and the call's own reply ends the call:
//
//   report         0       4     Call       AnalysePosition
//                  4       4     Outcome    TCallOutcome::Report
//                  8       4     A          count, as the library passed it
//                  12      4     B          TReportShape
//   then ReportedRecords(A, B) FlipfieldMoveScore records, 20 bytes each,
//   in the library's order: none unless B is Whole and A is 0..64.
//
// The channel keeps them in order, and the process copies each report
// before the library's report call returns (its array may be on its stack).
//
// Everything longer goes through the shared block (TPlayerShared, 4096
// bytes), which both map:
//
//   offset  size  field
//   0       64    Cells     the board: the plug-in's board pointer points
//                           here; AnalysePosition's position, written
//                           before the call (the library gets a copy)
//   64      1024  Path      the library's path (UTF-8), written before Load
//   1088    256   Author    the texts of GetLibraryInformation as the
//   1344    256   Date      library wrote them (Windows-1251), each cut to
//   1600    256   Version   255 bytes and zero-terminated
//   1856    4     MemoryLimitMet  written 1 by the process once an
//                           allocation failed: it met its memory limit
//   1860    4     AnalysisStop  the stop flag of AnalysePosition: the host
//                           writes 0 before the call and 1 to stop it, from
//                           any thread; the library polls it here
//   1864    2232  (spare)
//
// The process serves one library from Load to the end of its channel, then
// frees it and exits. A process that ends while a request waits for its
// reply has failed the call; the host asks the system how it ended.

#include "board/Board.h"
#include "plugin/FlipfieldPlugin.h"

#include <cstddef>
#include <cstdint>

enum class TLibraryCall : std::uint32_t {
    Load = 1,
    GetLibraryInformation,
    InitBoard,
    StartGame,
    ComputerMove,
    OpponentMove,
    EndGame,
    AnalysePosition,
};

enum class TCallOutcome : std::uint32_t {
    Done = 0,
    NotLoadable,  // Load: the system could not load the file as a library
    Missing,      // the library does not export the function called
    Threw,        // an exception left the library; the process goes on
    Report,       // AnalysePosition: one report, the call goes on
};

// How a report came (a report's B): only a whole one carries scores.
enum class TReportShape : std::int32_t {
    Whole = 0,
    NullScores = 1,   // a count but no array
    OtherThread = 2,  // from a thread other than the one called
};

// How many score records follow a report of count and shape.
constexpr int MaxReportedScores = 64;
constexpr int ReportedRecords(std::int32_t count, TReportShape shape) {
    return shape == TReportShape::Whole && count >= 0 && count <= MaxReportedScores ? int(count) : 0;
}

// The exports a loaded library has, as bits of Load's reply A.
enum ExportBit : std::uint32_t {
    ExportInitBoard = 1,
    ExportStartGame = 2,
    ExportComputerMove = 4,
    ExportOpponentMove = 8,
    ExportEndGame = 16,
    ExportLibraryInformation = 32,
    ExportAnalysePosition = 64,
};

struct TPlayerRequest {
    TLibraryCall Call;
    std::int32_t A;
    std::int32_t B;
    std::uint32_t Spare;
};
static_assert(sizeof(TPlayerRequest) == 16);

struct TPlayerReply {
    TLibraryCall Call;
    TCallOutcome Outcome;
    std::int32_t A;
    std::int32_t B;
};
static_assert(sizeof(TPlayerReply) == 16);
static_assert(sizeof(FlipfieldMoveScore) == 20);

constexpr std::size_t PlayerPathSize = 1024, PlayerTextSize = 256;

struct TPlayerShared {
    Board Cells;
    char Path[PlayerPathSize];
    char Author[PlayerTextSize];
    char Date[PlayerTextSize];
    char Version[PlayerTextSize];
    std::uint32_t MemoryLimitMet;
    std::int32_t AnalysisStop;
    char Spare[2232];
};
static_assert(sizeof(TPlayerShared) == 4096);
static_assert(offsetof(TPlayerShared, Path) == 64 && offsetof(TPlayerShared, Author) == 1088 &&
              offsetof(TPlayerShared, Version) == 1600 && offsetof(TPlayerShared, MemoryLimitMet) == 1856 &&
              offsetof(TPlayerShared, AnalysisStop) == 1860);

// The name the messages give each call: "ComputerMove", ...; the load,
// which is no call of the library's, is told as an event instead.
const char* LibraryCallName(TLibraryCall call);

// The player process's file name, beside the program.
#if defined(_WIN32)
inline constexpr const char* PlayerProgramName = "flipfield-player.exe";
#else
inline constexpr const char* PlayerProgramName = "flipfield-player";
#endif
