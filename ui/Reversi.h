#pragma once
// The main window TF: a thin Qt adapter of the game controller's view. It
// owns the controller and everything the window shows: the board area, the
// labels, the toolbar, the history panel and the status bar, at the client
// positions of the design (632 x 546), and what a screen reader is told.
//
// Reversi.cpp builds the window and draws the game; ReversiCommands.cpp
// holds its commands, its dialogs and its waiting for the game.

#include "game/GameController.h"
#include "game/GameView.h"
#include "ui/Assets.h"
#include "ui/ColourTarget.h"
#include "ui/Commands.h"
#include "ui/Messenger.h"

#include <QMainWindow>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QStatusBar;
class QToolBar;
class TBoardArea;
class TBoardGrid;
class TBoardLabels;
class THistoryPanel;
class TScoreGraph;
class TLiveStatus;
class TReviewStatus;

class TF : public QMainWindow, public TGameView, public TColourTarget {
public:
    static constexpr int ClientWidth = 632, ClientHeight = 546;

    // programFolder ends with its separator; commandLineGame is the saved
    // game named on the command line (empty: none).
    TF(std::string programFolder, std::string commandLineGame);
    ~TF() override;

    // The first showing: sets the game up; Ending when the program is to end
    // before its event loop runs (the player dialog was cancelled).
    [[nodiscard]] GameOutcome FormShow();

    TGameController& Game() { return *Controller; }
    TMessenger Messenger;  // every box and dialog goes through here
    TBoardArea& BoardArea() const { return *Client; }
    // The board's keyboard and screen-reader face, over the squares.
    TBoardGrid& BoardGrid() const { return *Grid; }
    // What screen readers were told last (a move, a notice, the result), or
    // the side to move while nothing was told yet.
    QString Announced() const;
    // How many times screen readers were told something.
    int Announcements() const;
    THistoryPanel& HistoryPanel() const { return *Panel; }
    // The graph of the positions' values, under the board while its item is checked.
    TScoreGraph& ScoreGraph() const { return *Graph; }
    const TCommands& Commands() const { return Actions; }
    QStatusBar& StatusBar() const { return *SB; }
    QLabel* Label(const char* name) const;

    // --- TGameView
    void DrawBoard() override;
    void DrawDisc(int row, int column) override;
    void DrawSideToMoveMarker() override;
    void DrawEmptySquare(int row, int column) override;
    void DrawHighlight(int row, int column) override;
    void SetBoardCursor(BoardCursor cursor) override;
    void ApplyColours() override;
    void ShowScore(const std::string& whiteText, const std::string& blackText) override;
    void ShowPlayerLabel(CellValue colour, const std::string& text) override;
    void HistoryChanged() override;
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    std::optional<std::string> AskGameFile(bool save) override;
    void ShowBusyCursor() override;
    void HideBusyCursor() override;
    void PumpMessages() override;
    void WaitForCall(TPlayerCall& call) override;
    void Pause(int milliseconds) override;
    void ScheduleHeldCommands() override;
    bool RunPlayerDialog() override;
    void PostAnalysisWake() override;
    void ShowAnalysis(const TAnalysisMarks& marks) override;
    void SetAnalysisChecked(bool checked) override;
    void ScoresChanged() override;
    void ReviewChanged() override;
    void RequestTerminate() override;
    bool IsTerminating() const override { return Terminating; }

    // --- TToggleTarget
    bool IsToggleChecked(ViewToggle toggle) const override;
    void SetHintsChecked(bool checked) override;
    void RunToggleCommand(ViewToggle toggle) override;

    // --- TColourTarget
    std::uint32_t AppliedFreeSpaceColour() const override { return Applied.FreeSpaceColour; }
    std::uint32_t AppliedHistoryPanelColour() const override { return Applied.HistoryPanelColour; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ConnectCommands();
    // "Копировать партию" and "Вставить партию" through the clipboard.
    void ConnectClipboardGame();
    // Enter on a square of the board, or a cell's press action.
    void PlaySquare(int row, int column);
    void N16Click();
    // The graph's item: the client area grows by the graph below the board
    // and the panel, the status bar staying at the bottom.
    void ScoreGraphClick();
    void N8Click();
    void N9Click();
    void N6Click();
    void SetClientWidth(int width);
    // Where the player labels end: before the history panel or the edge.
    int PlayerLabelsRight() const;
    QColor Resolve(std::uint32_t value) const;
    QString SideToMoveText() const;
    void NameSideToMove();

    TAssets Assets;
    TCommands Actions;
    TBoardArea* Client;
    TBoardGrid* Grid;
    TLiveStatus* Status;
    int AnnouncedLines = 0;     // history lines when the last move was told
    bool NewGameToSay = false;  // the side to move, at the next drawing
    int BoxesShown = 0;      // message boxes and questions, to tell a silent refusal
    QToolBar* TB;
    THistoryPanel* Panel;
    TScoreGraph* Graph;
    QStatusBar* SB;
    QLabel* AnalysisStatus;  // the depth the analysis reached, in the status bar
    TReviewStatus* ReviewBar;  // the game review's progress and cancel, in the status bar
    bool ReviewEndToSay = false;  // a review runs: its end is told to screen readers
    // A wake of the analyser posted and not yet handled: the reports that
    // come meanwhile are read by the same call.
    std::atomic<bool> AnalysisWakePosted{false};
    std::unique_ptr<TBoardLabels> Labels;
    // The colours the window shows: those of the last ApplyColours, which a
    // later read of the settings file does not change.
    ::Settings Applied;
    // The file names last chosen in the save and the open dialog.
    std::string LastSavePath, LastOpenPath;
    bool Terminating = false;
    // Set while the window is destroyed: the last plug-in calls are waited
    // for without handling events.
    bool Destroying = false;
    std::unique_ptr<TGameController> Controller;
};
