#pragma once
// The window of a match game: nothing is drawn or asked. It follows the turn
// loop through the calls the loop makes anyway and reports, as lines of
// text, every plug-in call it sees begin and end with its time, every move
// played and every fault, so that the runner learns what happened even from
// a game whose process died in the middle of a call.

#include "game/GameController.h"
#include "game/GameView.h"

#include <chrono>
#include <string>

// Where the lines of one game go: a pipe to the runner, or memory.
class TEventSink {
public:
    virtual ~TEventSink() = default;
    virtual void Event(const std::string& line) = 0;
};

class THeadlessView : public TGameView {
public:
    explicit THeadlessView(TEventSink& sink) : Sink(sink) {}
    TGameController* Controller = nullptr;

    // Around CreatePlayers: the binding of each side is a call of its own.
    void BeginBinding();
    // An exception left the game. The plug-in calls catch their own, so it
    // counts against a call only when one is under way.
    void ExceptionEscaped();

    bool IsToggleChecked(ViewToggle) const override { return false; }
    void SetHintsChecked(bool) override {}
    void RunToggleCommand(ViewToggle) override {}
    void DrawBoard() override {}
    void DrawDisc(int row, int column) override;
    void DrawSideToMoveMarker() override {}
    void DrawEmptySquare(int, int) override {}
    void DrawHighlight(int, int) override {}
    void SetBoardCursor(BoardCursor) override {}
    void ApplyColours() override {}
    void ShowScore(const std::string&, const std::string&) override {}
    void ShowPlayerLabel(CellValue colour, const std::string& text) override;
    void HistoryChanged() override;
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    void ShowRefusedAnswer(const std::string& libraryPath, TAnswerFault fault, int row, int column) override;
    void ShowLibraryFailure(const std::string& libraryPath, const TCallFailure& failure) override;
    std::optional<std::string> AskGameFile(bool) override { return std::nullopt; }
    void ShowBusyCursor() override;
    void HideBusyCursor() override {}
    void PumpMessages() override;
    void Pause(int) override {}
    bool RunPlayerDialog() override { return false; }
    void RequestTerminate() override { Terminating = true; }
    bool IsTerminating() const override { return Terminating; }

private:
    // Where the turn loop stands: a computer's move call runs from the pump
    // at the top of the loop to the pump after the answer; the opponent is
    // told of the move between the next busy cursor and the first disc.
    enum class TPhase { Idle, Binding, Moving, Answered, Telling };
    void Begin(TPhase phase, CellValue side, const char* kind);
    void End();
    void Fault(CellValue side, const std::string& kind, const std::string& detail);

    TEventSink& Sink;
    TPhase Phase = TPhase::Idle;
    CellValue CallSide = White;
    std::string CallKind;
    std::chrono::steady_clock::time_point CallStart;
    int MovesSeen = 0;
    bool Faulted = false;
    bool Terminating = false;
};

// "W" or "B".
const char* SideName(CellValue side);
