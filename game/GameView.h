#pragma once
// What the game logic asks of the main window. The controller reaches the
// window only through this interface, so games run and are tested headless.
// Every call comes on the window thread. A view without a window may leave
// the waits as they are: WaitForCall then simply blocks.

#include "board/Board.h"
#include "game/AnalysisMarks.h"
#include "game/AnswerCheck.h"
#include "host/PlayerProcess.h"
#include "host/PlayerThread.h"
#include "storage/SettingsFile.h"

#include <optional>
#include <string>

enum class MessageIcon { Error, Information, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };
// The pointer over the board: the default arrow, the hand over a legal square
// (visualisation off), the no-entry sign and the two disc cursors.
enum class BoardCursor { Arrow, HandPoint, NoEntry, WhiteDisc, BlackDisc };

class TGameView : public TToggleTarget {
public:
    // Repaints the whole board: squares, discs, hint overlay, side-to-move marker.
    virtual void DrawBoard() = 0;
    // Draws one square at once (while a move's discs are placed and flipped).
    virtual void DrawDisc(int row, int column) = 0;
    virtual void DrawSideToMoveMarker() = 0;
    // Paints the square as DrawBoard paints an empty one (wipes a highlight).
    virtual void DrawEmptySquare(int row, int column) = 0;
    // Fills the square's interior with the hover highlight, outline kept.
    virtual void DrawHighlight(int row, int column) = 0;
    virtual void SetBoardCursor(BoardCursor cursor) = 0;
    // Puts the record's colours on the window and repaints it.
    virtual void ApplyColours() = 0;
    // Sets the score labels and updates the window at once.
    virtual void ShowScore(const std::string& whiteText, const std::string& blackText) = 0;
    // The player label of a side: "Игрок 1 - Человек", ...
    virtual void ShowPlayerLabel(CellValue colour, const std::string& text) = 0;
    // The history list changed (lines, or the highlighted line); the window
    // shows the controller's history again.
    virtual void HistoryChanged() = 0;

    virtual MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                                      MessageIcon icon, MessageButtons buttons) = 0;
    // A computer's answer was refused and its game stopped. The window shows
    // the error; a headless host may count the fault instead.
    virtual void ShowRefusedAnswer(const std::string& libraryPath, TAnswerFault fault, int row, int column) {
        ShowMessage(RefusedAnswerMessage(libraryPath, fault, row, column), "Ошибка", MessageIcon::Error,
                    MessageButtons::Ok);
    }
    // A library's call failed (its process died, or it threw) and its game
    // stopped. The window shows the error; a headless host may count it.
    virtual void ShowLibraryFailure(const std::string& libraryPath, const TCallFailure& failure) {
        ShowMessage(LibraryFailureMessage(libraryPath, failure), "Ошибка", MessageIcon::Error, MessageButtons::Ok);
    }
    // The save or open dialog of saved games: a path, or nothing on Cancel.
    virtual std::optional<std::string> AskGameFile(bool save) = 0;
    virtual void ShowBusyCursor() = 0;
    virtual void HideBusyCursor() = 0;
    // Handles every window message waiting in the queue, then returns. Any
    // command of the window may run inside.
    virtual void PumpMessages() = 0;
    // Returns once a plug-in call has ended. A window keeps handling its
    // events meanwhile; without one the thread simply blocks.
    virtual void WaitForCall(TPlayerCall& call) { call.Wait(); }
    // The move pause. A window keeps handling its events for that long (it
    // may end early once the program is ending); without one it may sleep.
    virtual void Pause(int milliseconds) = 0;
    // Commands were held while the game waited and no message pump of the
    // turn loop may follow: the window calls RunHeldCommands once it is back
    // in its own event loop.
    virtual void ScheduleHeldCommands() {}

    // --- Analysis of the shown position. A view without it (a headless
    // host) leaves these as they are.
    // Called on the analyser's thread after each report: the window posts
    // itself a call of the controller's AnalysisWake and returns at once.
    virtual void PostAnalysisWake() {}
    // The marks to show from now on; empty ones wipe them.
    virtual void ShowAnalysis(const TAnalysisMarks& marks) { static_cast<void>(marks); }
    // The analysis item's check, set by the game (analysis turned itself off).
    virtual void SetAnalysisChecked(bool checked) { static_cast<void>(checked); }
    // The store of the positions' values (TGameController::PositionScores)
    // changed.
    virtual void ScoresChanged() {}
    // The game's review (the controller's Review()) started, moved on,
    // ended or went: the window shows it again.
    virtual void ReviewChanged() {}

    // The player and settings dialog, shown modally after a failed plug-in
    // binding; true when it closed with OK (new settings already saved).
    virtual bool RunPlayerDialog() = 0;
    // Asks the application to end once every turn loop has unwound; no
    // question is asked on the way out.
    virtual void RequestTerminate() = 0;
    virtual bool IsTerminating() const = 0;
};
