#pragma once
// What a computer player's host (TComp, through TPlayerProcess) and its
// flipfield-player process say to each other. Both ends are the same build,
// so every value is in the machine's own byte order.
//
// Over the channel, one request and then one reply, each 16 bytes:
//
//   request        offset  size  field
//                  0       4     Call       TLibraryCall
//                  4       4     A          colour (InitBoard), side to move
//                                           (StartGame), row (OpponentMove),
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
// Everything longer goes through the shared block (TPlayerShared, 4096
// bytes), which both map:
//
//   offset  size  field
//   0       64    Cells     the board: the plug-in's board pointer points here
//   64      1024  Path      the library's path (UTF-8), written before Load
//   1088    256   Author    the texts of GetLibraryInformation as the
//   1344    256   Date      library wrote them (Windows-1251), each cut to
//   1600    256   Version   255 bytes and zero-terminated
//   1856    4     MemoryLimitMet  written 1 by the process once an
//                           allocation failed: it met its memory limit
//   1860    2236  (spare)
//
// The process serves one library from Load to the end of its channel, then
// frees it and exits. A process that ends while a request waits for its
// reply has failed the call; the host asks the system how it ended.

#include "board/Board.h"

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
};

enum class TCallOutcome : std::uint32_t {
    Done = 0,
    NotLoadable,  // Load: the system could not load the file as a library
    Missing,      // the library does not export the function called
    Threw,        // an exception left the library; the process goes on
};

// The exports a loaded library has, as bits of Load's reply A.
enum ExportBit : std::uint32_t {
    ExportInitBoard = 1,
    ExportStartGame = 2,
    ExportComputerMove = 4,
    ExportOpponentMove = 8,
    ExportEndGame = 16,
    ExportLibraryInformation = 32,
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

constexpr std::size_t PlayerPathSize = 1024, PlayerTextSize = 256;

struct TPlayerShared {
    Board Cells;
    char Path[PlayerPathSize];
    char Author[PlayerTextSize];
    char Date[PlayerTextSize];
    char Version[PlayerTextSize];
    std::uint32_t MemoryLimitMet;
    char Spare[2236];
};
static_assert(sizeof(TPlayerShared) == 4096);
static_assert(offsetof(TPlayerShared, Path) == 64 && offsetof(TPlayerShared, Author) == 1088 &&
              offsetof(TPlayerShared, Version) == 1600 && offsetof(TPlayerShared, MemoryLimitMet) == 1856);

// The name the messages give each call: "ComputerMove", ...; the load,
// which is no call of the library's, is told as an event instead.
const char* LibraryCallName(TLibraryCall call);

// The player process's file name, beside the program.
#if defined(_WIN32)
inline constexpr const char* PlayerProgramName = "flipfield-player.exe";
#else
inline constexpr const char* PlayerProgramName = "flipfield-player";
#endif
