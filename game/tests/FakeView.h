#pragma once
// A window for the tests: records what the game draws and shows, answers
// message boxes from a script, runs a scripted command inside a message pump,
// and never sleeps.

#include "game/GameController.h"
#include "game/GameView.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ShownMessage {
    std::string Text;
    std::string Caption;
    MessageIcon Icon;
    MessageButtons Buttons;
};

class TFakeView : public TGameView {
public:
    TGameController* Controller = nullptr;

    // The design states of the check items: hints and visualisation off,
    // messages and the history panel on.
    std::map<ViewToggle, bool> Toggles{{ViewToggle::Hints, false},
                                       {ViewToggle::Visualisation, false},
                                       {ViewToggle::Messages, true},
                                       {ViewToggle::HistoryPanel, true}};
    std::vector<std::string> Events;  // "DrawDisc 2 3", "Pause 400", "Marker", ...
    std::vector<ShownMessage> Messages;
    std::deque<MessageAnswer> Answers;  // empty: Yes to questions, Ok otherwise
    std::string WhiteScore, BlackScore;
    std::map<CellValue, std::string> Labels;
    int Pumps = 0;
    // Runs inside the pump with its number (from 1); return true to run once only.
    std::function<bool(int)> OnPump;
    // Run the same way while the game waits for a plug-in call (before the
    // call is waited for) and inside the move pause, with their numbers.
    int Waits = 0, Pauses = 0;
    std::function<bool(int)> OnWait, OnPause;
    // How often the game asked for its held commands to be run later.
    int HeldScheduled = 0;
    // Runs once inside the next message box whose text is MessageCommandText,
    // as a command the user gives while the box is up.
    std::string MessageCommandText;
    std::function<void()> OnMessage;
    // The player dialog: true is OK. Unset means Cancel.
    std::function<bool()> OnPlayerDialog;
    int PlayerDialogs = 0;
    // The answers of the saved-game file dialogs, in order; none left: Cancel.
    std::deque<std::optional<std::string>> GameFiles;
    // The analysis: wakes posted, the marks shown last, the check item.
    int AnalysisWakes = 0;
    TAnalysisMarks Analysis;
    bool AnalysisChecked = false;
    int ReviewChanges = 0;  // the review's ReviewChanged calls
    BoardCursor Cursor = BoardCursor::Arrow;
    bool Terminating = false;
    bool BusyCursor = false;

    bool IsToggleChecked(ViewToggle toggle) const override { return Toggles.at(toggle); }
    void SetHintsChecked(bool checked) override { Toggles[ViewToggle::Hints] = checked; }
    void RunToggleCommand(ViewToggle toggle) override { Toggles[toggle] = !Toggles[toggle]; }

    void DrawBoard() override { Events.push_back("DrawBoard"); }
    void DrawDisc(int row, int column) override;
    void DrawSideToMoveMarker() override { Events.push_back("Marker"); }
    void DrawEmptySquare(int row, int column) override;
    void DrawHighlight(int row, int column) override;
    void SetBoardCursor(BoardCursor cursor) override { Cursor = cursor; }
    void ApplyColours() override { Events.push_back("ApplyColours"); }
    void ShowScore(const std::string& whiteText, const std::string& blackText) override;
    void ShowPlayerLabel(CellValue colour, const std::string& text) override { Labels[colour] = text; }
    void HistoryChanged() override {}
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    std::optional<std::string> AskGameFile(bool save) override;
    void ShowBusyCursor() override { BusyCursor = true; }
    void HideBusyCursor() override { BusyCursor = false; }
    void PumpMessages() override;
    void WaitForCall(TPlayerCall& call) override;
    void Pause(int milliseconds) override;
    void ScheduleHeldCommands() override { ++HeldScheduled; }
    bool RunPlayerDialog() override;
    void PostAnalysisWake() override { ++AnalysisWakes; }
    void ShowAnalysis(const TAnalysisMarks& marks) override { Analysis = marks; }
    void SetAnalysisChecked(bool checked) override { AnalysisChecked = checked; }
    void ReviewChanged() override { ++ReviewChanges; }
    void RequestTerminate() override { Terminating = true; }
    bool IsTerminating() const override { return Terminating; }

    // The texts of the messages shown so far.
    std::vector<std::string> MessageTexts() const;
    // Only the events that start with prefix.
    std::vector<std::string> EventsStartingWith(const std::string& prefix) const;
};
