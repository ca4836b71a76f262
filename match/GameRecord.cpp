/*
 * Turns the text lines one game reports into a TGameRecord, and gives faults their printed names.
 * TRecordBuilder::Line is fed each line as it arrives. It grows the transcript, the call times and
 * the first fault, and it remembers which call is open. Finish is called once with how the process
 * ended. For a game cut short it fills in the discs from the moves so far, and it blames the open
 * call's side or voids the game. Outcome then reads the finished record.
 */
#include "match/GameRecord.h"

#include "game/Rules.h"
#include "match/Transcript.h"

#include <algorithm>
#include <sstream>

const char* FaultName(TFault fault) {
    switch (fault) {
    case TFault::None: return "none";
    case TFault::Illegal: return "illegal";
    case TFault::OffBoard: return "off-board";
    case TFault::NoMove: return "no-move";
    case TFault::Crash: return "crash";
    case TFault::Exception: return "exception";
    case TFault::TimeOut: return "time-out";
    }
    // Reached only for a value outside the enumerators.
    return "none";
}

// A fault decides before the discs: a White fault gives -1 and a Black fault gives 1; otherwise,
// e.g., 40 White to 24 Black gives 1.
int TGameRecord::Outcome() const {
    if (Fault != TFault::None)
        return FaultSide == White ? -1 : 1;
    return WhiteDiscs > BlackDiscs ? 1 : WhiteDiscs < BlackDiscs ? -1 : 0;
}

TRecordBuilder::TRecordBuilder(int number, int opening, bool aWhite, int moveTimeLimit)
    : MoveTimeLimit(moveTimeLimit) {
    Record.Number = number;
    Record.Opening = opening;
    Record.AWhite = aWhite;
}

// Only the first word picks the kind of line; lines with any other first word are ignored.
void TRecordBuilder::Line(const std::string& line) {
    std::istringstream words(line);
    std::string word, side, kind;
    words >> word;
    auto colour = [](const std::string& name) { return name == "W" ? White : Black; };
    // Only the first fault counts, and none once the game is void; FaultMove is the move being
    // asked for, so a fault after 12 played moves is on move 13.
    auto fault = [&](CellValue who, TFault what, const std::string& detail) {
        if (Record.Fault != TFault::None || !Record.Void.empty())
            return;
        Record.Fault = what;
        Record.FaultSide = who;
        Record.FaultMove = Record.Moves + 1;
        Record.FaultDetail = detail;
    };
    if (word == "play") {
        std::string square;
        words >> square;
        Record.Transcript += square;
        ++Record.Moves;
    } else if (word == "call") {
        // Remembered so that Finish can blame this side if the process dies before the matching
        // done line.
        words >> side >> OpenCallKind;
        OpenCallSide = colour(side);
    } else if (word == "done") {
        double millis = 0;
        words >> side >> kind >> millis;
        OpenCallKind.clear();
        // Index 0 is White and 1 is Black, as in MoveMillis and ToldMaxMillis.
        const int index = colour(side) == White ? 0 : 1;
        if (kind == "move")
            Record.MoveMillis[index].push_back(millis);
        else if (kind == "told")
            Record.ToldMaxMillis[index] = std::max(Record.ToldMaxMillis[index], millis);
        // A late answer loses even when it came: the limit is per call.
        if (MoveTimeLimit > 0 && kind != "bind" && millis > MoveTimeLimit)
            fault(colour(side), TFault::TimeOut, kind + "," + std::to_string(int(millis)) + "ms");
    } else if (word == "fault") {
        std::string detail;
        words >> side >> kind >> detail;
        // Any kind not named here, "exception" among them, becomes Exception.
        const TFault what = kind == "illegal"     ? TFault::Illegal
                            : kind == "off-board" ? TFault::OffBoard
                            : kind == "no-move"   ? TFault::NoMove
                            : kind == "crash"     ? TFault::Crash
                            : kind == "time-out"  ? TFault::TimeOut
                                                  : TFault::Exception;
        fault(colour(side), what, detail);
    } else if (word == "end") {
        words >> Record.WhiteDiscs >> Record.BlackDiscs;
        Ended = true;
    } else if (word == "void") {
        // The rest of the line, its leading spaces skipped, is the reason.
        std::getline(words >> std::ws, Record.Void);
    } else if (word == "unsaved") {
        std::getline(words >> std::ws, Record.Unsaved);
    }
}

TGameRecord TRecordBuilder::Finish(const TRunEnd& end) {
    // A game that sent its end line and whose process exited cleanly is complete as read.
    if (Ended && end.Exited)
        return Record;
    if (!Ended) {
        // The discs as the moves reported so far leave them.
        std::vector<TSquare> moves;
        TReplay replay;
        std::string ignored;
        // If the transcript fails to parse or replay, the discs stay 0, since no end line set
        // them.
        if (ParseTranscript(Record.Transcript, moves, ignored) && Replay(moves, replay, ignored))
            CountDiscs(replay.Cells, Record.WhiteDiscs, Record.BlackDiscs);
    }
    if (Record.Fault != TFault::None || !Record.Void.empty())
        return Record;  // decided before the process went
    // No call was open, so the process went between calls: no side is blamed and the game has no
    // result.
    if (OpenCallKind.empty()) {
        Record.Void = "the game's process " + (end.Reason.empty() ? std::string("ended early") : end.Reason) +
                      " outside a plug-in call";
        return Record;
    }
    // A call was open and its side loses: by time-out when the runner killed the process for time,
    // else by crash with the exit reason.
    Record.Fault = end.KilledForTime ? TFault::TimeOut : TFault::Crash;
    Record.FaultSide = OpenCallSide;
    Record.FaultMove = Record.Moves + 1;
    Record.FaultDetail = OpenCallKind + "," + (end.KilledForTime ? std::string("stopped") : end.Reason);
    return Record;
}
