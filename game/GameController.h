#pragma once
// The game controller: owns the board, the players, the settings, the
// statistics and the move history, runs the turn loop and turns the window's
// commands into game actions. It reaches the window only through TGameView.

#include "board/Board.h"
#include "game/AnalysisMarks.h"
#include "game/GameReview.h"
#include "game/GameView.h"
#include "game/Player.h"
#include "game/Recovery.h"
#include "game/ScoreHistory.h"
#include "game/Rules.h"
#include "host/Analyser.h"
#include "storage/RecoveryFile.h"
#include "storage/SettingsFile.h"
#include "storage/StatisticsFile.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What became of the game after an operation that may create players. A
// failed binding runs the player dialog: OK sets the whole game up again
// (Restarted), anything else ends the program (Ending). Either way the
// caller's own game is gone and it must stop.
enum class GameOutcome { Ready, Restarted, Ending };
// What the settings dialog's "Сохранить" sets: the players and their
// libraries, the pause, the colours, and whether the view toggles are
// remembered.
struct TSettingsChoice {
    bool Player1IsHuman = true;
    bool Player2IsHuman = false;
    bool SaveWindowState = false;
    ::Settings Settings;
};
enum class LoadOutcome { Loaded, Failed, Restarted, Ending };

class TGameController : private TMoveObserver, private TCallWaiter {
public:
    // programFolder ends with its separator; the default plug-in lives
    // there, and "sv.dat" and "stat.dat" too when it may be written (see
    // DataFolder).
    TGameController(TGameView& view, std::string programFolder);
    ~TGameController() override;
    TGameController(const TGameController&) = delete;
    TGameController& operator=(const TGameController&) = delete;

    // --- Game state. The window reads it here and changes it only through
    // the commands below, so that nothing changes under a running plug-in
    // call that the controller does not know of.
    const ::BoardBlock& BoardBlock() const { return Block; }
    // [0] White, [1] Black; null while no game runs.
    const std::array<std::unique_ptr<TPlayer>, 2>& Players() const { return PlayerObjects; }
    const ::Settings& Settings() const { return Config; }  // LibraryPath, MoveDelay, colours
    const ::Statistics& Statistics() const { return Stats; }
    const ::PositionHistory& PositionHistory() const { return Positions; }
    // The record the board shows, which is also the number of moves up to it.
    std::int32_t HistoryIndex() const { return RecordShown; }
    const std::vector<std::string>& HistoryLines() const { return Lines; }  // UTF-8
    int HighlightedLine() const { return Highlighted; }                       // -1: none
    const std::string& ProgramFolder() const { return Folder; }
    // Where "sv.dat" and "stat.dat" are read and written: chosen once, as
    // the controller is made (ChooseDataFolder).
    const std::string& DataFolder() const { return FilesFolder; }

    // --- Start-up, restart and close.
    // The window's first showing, and the restart after a failed binding:
    // start-up values, a new game, colours, the command-line game, the board.
    [[nodiscard]] GameOutcome StartUp();
    // The close question: true when the window may close. Writes the
    // settings whatever the answer; a window that may close keeps its game
    // on disk no longer.
    bool FormCloseQuery();

    // --- The game in progress kept on disk (the window's; a controller
    // without it writes nothing). From now on every change of the game, its
    // players or the position shown is written to this copy's recovery file
    // in the data folder, and the file goes when no game is in progress or
    // the program ends normally. The next StartUp offers the games of copies
    // that did not end normally. writer: the data files' atomic replace
    // unless a test gives its own.
    void KeepGameOnDisk(TFileWriter writer = {});
    // This copy's recovery file; empty when no game is kept.
    std::string RecoveryFilePath() const;

    // --- Game set-up.
    [[nodiscard]] GameOutcome StartNewGame(bool startPlay);
    // Release, start position, new players; false when a player failed to bind
    // (the caller runs the binding-failure procedure).
    bool ResetGame();
    void ReleasePlayers();
    void SetInitialPosition();
    // Creates both players from the settings for the position on the board.
    // On a failed binding it deletes what it made and answers false.
    bool CreatePlayers();
    // After a failed binding: the player dialog; OK restarts, anything else
    // asks the application to end. Never answers Ready.
    [[nodiscard]] GameOutcome RunBindingFailure();
    // The settings dialog closed with OK: new players on the current position.
    [[nodiscard]] GameOutcome PlayersChanged();

    // The position the window shows and every window command reads. While a
    // plug-in runs it is the host's copy from before the call, never the
    // shared board that the plug-in may write to.
    const Board& Position() const { return CallDepth > 0 ? Block.BoardBackup : Block.Cells; }

    // --- Waiting for plug-ins and the move pause.
    // True while a plug-in call or the move pause runs; the window handles
    // its events meanwhile.
    bool IsWaiting() const { return CallDepth > 0 || Pausing; }
    // A command that changes the game or its players (a board click, a new
    // game, loading, the settings dialog, the history commands). While the
    // game waits it is held, and runs where a blocking program would have
    // run it: at the turn loop's next message pump, or once the waiting is
    // over when no pump follows.
    void RunCommand(std::function<void()> command);
    // Runs the held commands in order; nothing while the game waits.
    void RunHeldCommands();

    // --- Play.
    void MakeMove(int row, int column);
    bool CheckGameEnd(bool force);
    void ShowScore();
    // The hint marks: computed for the side to move, emptied, or whichever
    // the hints toggle asks for.
    void ComputeHints();
    void ClearHints();
    void RefreshHints();
    bool CountDiscs(unsigned& white, unsigned& black) const;
    TPlayer* SideToMovePlayer() const;
    // The hints item (N7) or the visualisation item (N12) has just flipped:
    // the two are never on together, and the hint marks follow.
    void HintsToggled();
    void VisualisationToggled();
    // True when the side to move may play (row, column); false without players.
    bool IsLegalForSideToMove(int row, int column) const;
    // A click on the client area at pixel (x, y).
    void FormClick(int x, int y);
    // The players dialog closed with OK mid-game: when the side to move is
    // now a computer, it moves at once instead of waiting for a click that
    // no person could make.
    void ResumePlay();
    // The pointer moved to pixel (x, y) of the client area.
    void FormMouseMove(int x, int y);
    // "Новая игра".
    void N4Click();
    // A game set up without the window (the match runner). An opening move
    // for the side to move, with no players to tell, into the history; the
    // turn passes unless the other side then has no move.
    void PlayOpeningMove(int row, int column);
    // New players on the position as it stands, then play to the game's end
    // or stop. False, with nothing played, when a player failed to bind.
    bool PlayFromHere();
    // True while a turn loop runs (board clicks are refused then).
    bool IsTurnLoopRunning() const { return TurnLoopDepth > 0; }
    // Bumped whenever the players or the board are replaced under a running loop.
    std::uint64_t GameCounter() const { return Counter; }

    // --- Move history.
    void ResetHistory();
    void AddHistoryLine(int row, int column);
    GameOutcome LVClick(int line);   // the user selected line (-1: none)
    void SB1Click();                 // one move back
    void SB2Click();                 // one move forward
    void SB3Click();                 // continue from the selected move (asks)
    void SB4Click();                 // back to the last position
    void ContinueFromSelected();

    // --- Saved games.
    bool SaveGameTo(const std::string& path) const;
    [[nodiscard]] LoadOutcome LoadGameFrom(const std::string& path);
    // "Сохранить игру": true when the game was saved.
    bool N14Click();
    // "Загрузить игру".
    void N15Click();

    // --- Games as transcripts, "f5d6c3..." (game/TranscriptGame.h).
    // The moves from the start to the last one played; false, with the
    // message in error, when there is none or the game cannot be written so.
    bool TranscriptOfGame(std::string& text, std::string& error) const;
    // The game text records, taken over as a loaded game is; Failed, with
    // the message in error and the game untouched, when text is no game.
    [[nodiscard]] LoadOutcome LoadTranscript(std::string_view text, std::string& error);
    // "Копировать партию": the text for the clipboard, or nothing after a box.
    std::optional<std::string> CopyGameClick();
    // "Вставить партию" with the clipboard's text.
    void PasteGameClick(std::string_view text);

    // --- Settings, statistics and messages.
    // Takes the dialog's choice into the live record; the caller writes the
    // file (SaveSettingsNow) and applies the colours.
    void ChangeSettings(const TSettingsChoice& choice);
    void SetCommandLineGame(std::string path) { CommandLine = std::move(path); }
    bool SaveSettingsNow() const;
    // Reads "sv.dat" into the live record again (the settings dialog does
    // this as it opens); false when the file is missing or damaged.
    bool ReadSettingsNow();
    // Reads "stat.dat" into Statistics (a missing or damaged file resets it).
    void ReadStatisticsNow();
    // Deletes "stat.dat" and resets the statistics.
    void ResetStatisticsNow();
    bool HintsOn() const { return View.IsToggleChecked(ViewToggle::Hints); }
    bool MessagesOn() const { return View.IsToggleChecked(ViewToggle::Messages); }
    // The pause of MoveDelay as the game makes it: 0..MaxMoveDelay.
    int EffectiveMoveDelay() const { return MoveDelayPause(Config.MoveDelay); }

    // --- Analysis of the shown position by a plug-in (PositionAnalysis.cpp).
    // It runs in a process of its own beside the players and never holds up
    // or changes the game. Every change of the position shown (a move, a
    // new game, a load, a pick in the move list) restarts it there.
    using TAnalysisFactory = std::function<std::unique_ptr<TAnalysisSource>(const std::string& libraryPath,
                                                                            std::function<void()> wake)>;
    // How an analyser is made for a library; without one (a headless host)
    // there is no analysis.
    void SetAnalysisFactory(TAnalysisFactory factory) { AnalysisFactory = std::move(factory); }
    // The library that analyses: the one "analysis.dat" names when it
    // exists, else the strongest Ironwood beside the program; empty when
    // there is none.
    std::string AnalysisLibrary() const;
    // The library chosen in "Анализатор…" as "analysis.dat" keeps it; empty:
    // the default (also for a missing or damaged file).
    std::string ChosenAnalysisLibrary() const;
    // Keeps path (empty: the default) in "analysis.dat"; a running analysis
    // goes on with it at once, a best move being searched or shown goes.
    // False, nothing changed, when the file cannot be written. Whether the
    // library can analyse is the caller's to ask first, off the window
    // thread (CannotAnalyseMessage): asking loads it.
    bool ChooseAnalysisLibrary(const std::string& path);
    // "Анализ позиции" checked (on) or unchecked.
    void SetAnalysisOn(bool on);
    bool IsAnalysing() const { return Analysis == AnalysisMode::Continuous; }
    // "Лучший ход": a short analysis whose best square is marked with its
    // score, analysis staying off. It ends at the first report with an
    // exact best score, with BestMoveDepth plies searched, once the library
    // has finished, or at the first report a second or more after the click.
    void BestMoveClick();
    static constexpr int BestMoveDepth = 10;
    // The analyser's wake, come to the window thread: what it has found for
    // the shown position goes to the view; a state of an older position is
    // dropped.
    void AnalysisWake();
    const TAnalysisMarks& AnalysisMarks() const { return Marks; }
    // The shown position may have changed: the analysis follows it.
    void FollowPosition();

    // --- The value of each position of the history (PositionScores.cpp),
    // which the graph of the game draws: the live analysis records each
    // report of the shown position, a finished game its final result. The
    // store is cleared with the history (a new game, a load, a paste) and
    // cut with it (a move made from an earlier position); the view hears of
    // every change through ScoresChanged.
    const TScoreHistory& PositionScores() const { return Scores; }
    // The positions of the history: the start and one after each move.
    int PositionCount() const { return int(Lines.size()) - 1; }
    // Another analysis of the game (the game review) records what it found:
    // positionIndex as HistoryIndex counts (0 the start, i after the i-th
    // move), scoreFirstPlayer the final disc difference with best play from
    // the side of the player who moved first (FirstPlayerScore turns a
    // mover's score), depth the plies searched after the best move, exact
    // when it is solved. It is kept when it is better than what is there
    // (TScoreHistory::Record); a position outside the history is ignored.
    void RecordPositionScore(int positionIndex, int scoreFirstPlayer, int depth, bool exact);
    // --- "Разбор партии" (GameReviewing.cpp): every move of the game scored
    // against its position's best move, in the background, by an analyser
    // of its own. A change of the game's moves (a move, a new game, a load,
    // a paste, going on from an earlier move) cancels a running review and
    // drops a finished one's results: they were of another game.
    void ReviewGameClick();
    // "Прервать разбор": the verdicts found so far stay shown.
    void CancelReview();
    // The review's analyser reported (through AnalysisWake), or the window's
    // timer ticked while the review runs: it moves on.
    void ReviewWake();
    bool IsReviewing() const { return GameReviewRun && GameReviewRun->Running(); }
    // The review running or last run for this game; null: none.
    const TGameReview* Review() const { return GameReviewRun.get(); }

private:
    friend class TControllerTestAccess;  // tests set up states no command reaches

    void DrawDisc(int row, int column) override { View.DrawDisc(row, column); }
    void MovePause() override;
    void CallStarting() override;
    void CallEnded() override;
    void WaitForCall(TPlayerCall& call) override { View.WaitForCall(call); }
    // A message pump of the turn loop: the window's events, then the
    // commands held while the game waited.
    void Pump();
    // A plug-in call failed: its game stops, with the error (none when the
    // host ended the call itself).
    void LibraryFailed();
    void DeletePlayers();
    void ShowNotice(const std::string& text);
    void ShowPassNotice(const TPlayer& mover, const TPlayer& passer);
    void PrepareStartUp();
    bool CloseQuestion();
    // The game as a saved game holds it, and a saved game taken over.
    SavedGame CurrentGame() const;
    void TakeOver(SavedGame&& game);
    // A game read from a file or a transcript becomes the game.
    [[nodiscard]] LoadOutcome TakeOverLoaded(SavedGame&& game);
    // Writes the recovery file when the game changed, removes it when no
    // game is in progress; nothing without KeepGameOnDisk.
    void KeepGame();
    // The game has ended: it is no longer kept, before anything else happens.
    void ForgetGame();
    enum class RestoreOutcome { None, Restored, Restarted, Ending };
    RestoreOutcome OfferInterruptedGames();
    RestoreOutcome Restore(RecoveredGame& game, TInterruptedGame& interrupted);
    // A shown position whose side to move has no legal square while the
    // other side has one: the turn passes, as it would after a move.
    void PassIfStuck();

    ::BoardBlock Block{};
    std::array<std::unique_ptr<TPlayer>, 2> PlayerObjects;
    ::Settings Config;
    ::Statistics Stats;
    ::PositionHistory Positions{};
    std::int32_t RecordShown = 0;
    std::vector<std::string> Lines;
    int Highlighted = -1;
    const std::string Folder;
    const std::string FilesFolder;  // after Folder: it is chosen from it
    // The saved game named on the command line, opened at every start-up.
    std::string CommandLine;
    // The square whose interior is highlighted under the pointer; -1 when none.
    int HoverRow = -1, HoverColumn = -1;

    TGameView& View;
    std::uint64_t Counter = 0;
    int TurnLoopDepth = 0;
    int CallDepth = 0;
    bool Pausing = false;
    std::deque<std::function<void()>> HeldCommands;
    // The libraries of the computer players in play (empty for a person),
    // as they were when the players were made.
    std::array<std::string, 2> PlayerLibraries;
    std::unique_ptr<TRecovery> Recovery;

    enum class AnalysisMode { Off, Continuous, BestMoveSearching, BestMoveShown };
    // Makes the analyser for AnalysisLibrary when there is none or it is
    // another library's; false, with a box, when none can be made.
    bool PrepareAnalyser();
    // The analysis ends: nothing runs, the marks go.
    void EndAnalysis();
    void ShowMarks(TAnalysisMarks marks);
    AnalysisMode Analysis = AnalysisMode::Off;
    TAnalysisFactory AnalysisFactory;
    std::unique_ptr<TAnalysisSource> Analyser;
    // The position analysed and its number; Number 0: none.
    Board AnalysedCells{};
    CellValue AnalysedSide = White;
    std::uint64_t AnalysedNumber = 0;
    TAnalysisMarks Marks;
    std::chrono::steady_clock::time_point BestMoveStart;
    std::chrono::milliseconds BestMoveTime{1000};
    // Records score for position index and tells the view when it changed.
    void RecordScore(int index, const TPositionScore& score);
    // The history changed: scores past its end go, and so do those from
    // newPosition on (a position just put in the history, or 0 for a history
    // replaced); a finished game's last position gets its result.
    void ScoresFollowHistory(int newPosition = PositionHistorySize);
    // A report of the analysis of the shown position.
    void RecordAnalysis(const std::vector<TMoveScore>& scores);
    TScoreHistory Scores;
    // The review's results go when the game's moves are no longer those reviewed.
    void ReviewFollowGame();
    std::unique_ptr<TGameReview> GameReviewRun;
    TReviewLimits ReviewLimits;
    bool RecoveryOffered = false;  // the interrupted games are offered at the first start-up only
};
