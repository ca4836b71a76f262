#pragma once
// What became of one game, read back from the lines its run reported and
// from how its process ended.

#include "board/Board.h"

#include <array>
#include <string>
#include <vector>

// A fault loses the game for the library that made it.
enum class TFault { None, Illegal, OffBoard, NoMove, Crash, Exception, TimeOut };
inline constexpr int FaultKinds = 7;
// "illegal", "off-board", ...: the names in the table and in --json.
const char* FaultName(TFault fault);

// How the game's process ended, as the runner saw it.
struct TRunEnd {
    bool Exited = true;        // false: killed by a signal (or the system)
    std::string Reason;        // the signal, or the exit code when not 0
    bool KilledForTime = false;  // the runner stopped it past the move time limit
};

struct TGameRecord {
    int Number = 0;
    int Opening = 0;
    bool AWhite = true;
    std::string Transcript;  // every move, the opening's too
    int Moves = 0;
    unsigned WhiteDiscs = 0, BlackDiscs = 0;
    TFault Fault = TFault::None;
    CellValue FaultSide = White;
    int FaultMove = 0;         // the number of the move that was asked for, from 1
    std::string FaultDetail;   // the square answered, the signal, ...
    std::string Void;          // not empty: the game has no result, and why
    std::string Unsaved;       // a saved game that could not be written
    std::array<std::vector<double>, 2> MoveMillis;  // ComputerMove times by colour
    std::array<double, 2> ToldMaxMillis{0, 0};      // the longest OpponentMove by colour

    // 1 White won, -1 Black won, 0 a draw; a fault loses for its side.
    int Outcome() const;
};

// Reads the lines of one game as they arrive.
class TRecordBuilder {
public:
    // moveTimeLimit in milliseconds; 0: none.
    TRecordBuilder(int number, int opening, bool aWhite, int moveTimeLimit);
    void Line(const std::string& line);
    // True once a fault has decided the game: the runner may stop it.
    bool Decided() const { return Record.Fault != TFault::None; }
    // The side and kind ("move", "told", "bind") of a call begun and not
    // yet ended; empty kind when none.
    const std::string& OpenKind() const { return OpenCallKind; }
    TGameRecord Finish(const TRunEnd& end);

private:
    TGameRecord Record;
    int MoveTimeLimit;
    bool Ended = false;
    std::string OpenCallKind;
    CellValue OpenCallSide = White;
};
