/*
 * Turns the game controller's view callbacks into event lines for the sink, and infers from their
 * order when a plug-in call starts and ends. A phase field follows the turn loop. Binding ends at
 * each player label. A move call runs from one PumpMessages to the next. Telling the opponent runs
 * from ShowBusyCursor to the first DrawDisc. Begin and End write the "call" and "done" lines with
 * the elapsed milliseconds, and HistoryChanged writes a "play" line per newly filled square.
 * Faults from refused answers, failed library calls, error messages and escaped exceptions pass
 * through Fault, which writes only the first.
 */
#include "match/HeadlessView.h"

#include "match/Transcript.h"

#include <cstdio>

const char* SideName(CellValue side) { return side == White ? "W" : "B"; }

void THeadlessView::Begin(TPhase phase, CellValue side, const char* kind) {
    Phase = phase;
    CallSide = side;
    CallKind = kind;
    // The clock starts after the call line is written, so writing it is not timed.
    Sink.Event(std::string("call ") + SideName(side) + " " + kind);
    CallStart = std::chrono::steady_clock::now();
}

void THeadlessView::End() {
    const auto elapsed = std::chrono::steady_clock::now() - CallStart;
    char millis[32];
    // Three decimals, e.g. 12.345 for 12345 microseconds.
    std::snprintf(millis, sizeof millis, "%.3f", std::chrono::duration<double, std::milli>(elapsed).count());
    Sink.Event(std::string("done ") + SideName(CallSide) + " " + CallKind + " " + millis);
    Phase = TPhase::Idle;
}

void THeadlessView::Fault(CellValue side, const std::string& kind, const std::string& detail) {
    // The first fault decides the game; what follows it is its consequence.
    if (Faulted)
        return;
    Faulted = true;
    Sink.Event(std::string("fault ") + SideName(side) + " " + kind + " " + detail);
}

void THeadlessView::BeginBinding() { Begin(TPhase::Binding, White, "bind"); }

// Labels appear as each side is bound: White's label ends White's bind call and opens Black's, and
// Black's label ends the binding.
void THeadlessView::ShowPlayerLabel(CellValue colour, const std::string&) {
    if (Phase != TPhase::Binding)
        return;
    End();
    if (colour == White)
        Begin(TPhase::Binding, Black, "bind");
}

void THeadlessView::PumpMessages() {
    // The second pump of a move means the answer is back, so the move call ends and the phase
    // waits for the busy cursor.
    if (Phase == TPhase::Moving) {
        End();
        Phase = TPhase::Answered;
        return;
    }
    const TPlayer* player = Controller ? Controller->SideToMovePlayer() : nullptr;
    // A move call opens only for a computer player while the game runs and no terminate was asked
    // for.
    if (player && !player->IsHuman && !Controller->BoardBlock().GameStopped && !Terminating)
        Begin(TPhase::Moving, player->Colour, "move");
}

void THeadlessView::ShowBusyCursor() {
    if (Phase != TPhase::Answered)
        return;
    Phase = TPhase::Idle;
    const TPlayer* player = Controller->SideToMovePlayer();
    const TPlayer* told = player ? player->Opponent() : nullptr;
    // Only a computer opponent with OpponentMove is told; otherwise the phase stays Idle, as set
    // above.
    if (told && !told->IsHuman && static_cast<const TComp*>(told)->HasOpponentMove())
        Begin(TPhase::Telling, told->Colour, "told");
}

void THeadlessView::DrawDisc(int, int) {
    if (Phase == TPhase::Telling)
        End();
}

void THeadlessView::HistoryChanged() {
    const int index = Controller ? Controller->HistoryIndex() : 0;
    // No new position, or a step back in the history: only the count is resynced.
    if (index <= MovesSeen) {
        MovesSeen = index;
        return;
    }
    const Board& before = Controller->PositionHistory()[index - 1].Cells;
    const Board& after = Controller->PositionHistory()[index].Cells;
    // The squares empty before and filled after are the ones played; cell 19, e.g., is row 2,
    // column 3.
    for (int cell = 0; cell < 64; ++cell)
        if (before[cell] == Empty && after[cell] != Empty)
            Sink.Event("play " + TranscriptSquare({cell / 8, cell % 8}));
    MovesSeen = index;
}

MessageAnswer THeadlessView::ShowMessage(const std::string&, const std::string&, MessageIcon icon,
                                         MessageButtons) {
    // Notices are off; a plug-in's errors come as refused answers and
    // failed calls (below).
    if (icon == MessageIcon::Error && (Phase == TPhase::Moving || Phase == TPhase::Telling))
        Fault(CallSide, "exception", "-");
    return MessageAnswer::Ok;
}

void THeadlessView::ShowLibraryFailure(const std::string& libraryPath, const TCallFailure& failure) {
    // The library's process died, or its call threw, or the runner ended
    // it past the time limit: the side whose library it is loses.
    const std::array<std::string, 2>& paths = Controller->Settings().LibraryPath;
    // The paths are indexed by colour with [0] for White, and a path equal to neither is taken as
    // Black's.
    const CellValue side = libraryPath == paths[0] ? White : Black;
    const char* call = failure.Call == TLibraryCall::ComputerMove   ? "move"
                       : failure.Call == TLibraryCall::OpponentMove ? "told"
                                                                    : "bind";
    std::string how;
    switch (failure.End.Kind) {
    case TChildEnd::TKind::Signal: {
        how = "signal-" + std::to_string(failure.End.Code);
        break;
    }
    case TChildEnd::TKind::Exited: how = "exit-code-" + std::to_string(failure.End.Code); break;
    case TChildEnd::TKind::Exception: {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", unsigned(failure.End.Code));
        how = std::string("exception-") + code;
        break;
    }
    case TChildEnd::TKind::Unknown: how = "unknown"; break;
    }
    // With a memory limit set, any failure other than the runner's stop is reported as a memory
    // crash, ahead of the kinds below.
    if (failure.MemoryLimitMiB != 0 && failure.Kind != TCallFailure::TKind::Ended) {
        // Died or threw on an allocation past the player process's limit.
        Fault(side, "crash", std::string(call) + ",memory-limit-" + std::to_string(failure.MemoryLimitMiB) + "MiB");
        return;
    }
    switch (failure.Kind) {
    case TCallFailure::TKind::Threw: Fault(side, "exception", call); break;
    case TCallFailure::TKind::Ended: Fault(side, "time-out", std::string(call) + ",stopped"); break;
    case TCallFailure::TKind::Died:
    case TCallFailure::TKind::NoProcess:
    // The analysis's own, which a game never meets.
    case TCallFailure::TKind::NotLoadable:
    case TCallFailure::TKind::Missing:
    case TCallFailure::TKind::NotStopped:
    case TCallFailure::TKind::BadReport:
    case TCallFailure::TKind::None: Fault(side, "crash", std::string(call) + "," + how); break;
    }
}

void THeadlessView::ShowRefusedAnswer(const std::string&, TAnswerFault fault, int row, int column) {
    // The refused answer belongs to the side to move, and a true SideToMove is read as White.
    const CellValue side = Controller->BoardBlock().SideToMove ? White : Black;
    switch (fault) {
    case TAnswerFault::NoMove:
        Fault(side, "no-move", std::to_string(row) + "," + std::to_string(column));
        break;
    case TAnswerFault::OffBoard:
        Fault(side, "off-board", std::to_string(row) + "," + std::to_string(column));
        break;
    case TAnswerFault::Illegal:
        // Only an illegal answer lies on the board and is written as a square; the other kinds
        // keep the raw numbers.
        Fault(side, "illegal", TranscriptSquare({row, column}));
        break;
    case TAnswerFault::None:
        break;
    }
}

void THeadlessView::ExceptionEscaped() {
    // In a binding, move or telling, the exception is the call's. Idle or Answered means no call
    // is open, so the game is voided.
    if (Phase != TPhase::Idle && Phase != TPhase::Answered)
        Fault(CallSide, "exception", "-");
    else
        Sink.Event("void an exception left the game outside a plug-in call");
}
