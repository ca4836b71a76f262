// Plug-ins on their player threads, each in a process of its own: every
// call of a library from one process and thread of its own, what the game
// does while it waits for a call or the move pause, and a close while a
// plug-in thinks.

#include "game/tests/GameFixture.h"
#include "host/tests/plugins/ThreadNumber.h"
#include "storage/SaveGameFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

// One line of the gated players' log: "GatedA ComputerMove 3 2 @4711.140..." .
struct TCall {
    std::string Library, Call;
    std::uint64_t Process = 0, Thread = 0;
};

std::vector<TCall> CallsOf(const Lines& log) {
    std::vector<TCall> calls;
    for (const std::string& line : log) {
        std::istringstream words(line);
        TCall call;
        words >> call.Library >> call.Call;
        const auto at = line.rfind('@');
        if (at != std::string::npos) {
            call.Process = std::stoull(line.substr(at + 1));
            call.Thread = std::stoull(line.substr(line.find('.', at) + 1));
        }
        calls.push_back(call);
    }
    return calls;
}

// The test's handle on a gated player that the game has loaded: the files
// it and the player write in the gate's folder.
struct TGate {
    explicit TGate(std::string folder) : Folder(std::move(folder)) {}
    // Until the player is held inside its move (false when it never is).
    bool WaitInside() const {
        for (int i = 0; i < 20000 && !std::filesystem::exists(Folder + "inside"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::filesystem::exists(Folder + "inside");
    }
    void Release() const { std::ofstream(Folder + "release") << "release\n"; }
    std::string Folder;
};

class PlayerThreads : public GameFixture {
protected:
    void TearDown() override {
        unsetenv("FLIPFIELD_TEST_GATE");
        GameFixture::TearDown();
    }

    // A person as White against the gated player as Black, held inside its
    // first move; run is called while it is held, on the game's thread.
    void ClickIntoAHeldMove(const std::function<void()>& run) {
        std::filesystem::remove(Folder + "release");
        setenv("FLIPFIELD_TEST_GATE", Folder.c_str(), 1);
        Start(Person, Computer(GATED_B_PATH));
        View.Waits = 0;
        bool held = false;
        // Wait 1 tells Black of White's move, wait 2 is Black's own move.
        View.OnWait = [this, run, &held](int wait) {
            if (wait != 2)
                return false;
            held = true;
            const TGate gate(Folder);
            EXPECT_TRUE(gate.WaitInside());
            EXPECT_TRUE(Game->IsWaiting());
            run();
            gate.Release();
            return true;
        };
        Click(5, 3);
        EXPECT_TRUE(held);
    }

    Board AfterWhite() const {
        Board board = StartPosition();
        board[CellIndex(5, 3)] = board[CellIndex(4, 3)] = White;
        return board;
    }
};

TEST_F(PlayerThreads, EveryCallOfALibraryComesFromOneProcessAndThreadOfItsOwn) {
    Start(Computer(GATED_A_PATH), Computer(GATED_B_PATH));
    Game->N4Click();  // a whole game between the two
    ASSERT_TRUE(Game->BoardBlock().GameStopped);
    ASSERT_GT(Game->HistoryIndex(), 50);

    // Each load begins a life that ends with the unload: the start-up's
    // players, then the game's.
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> current;
    std::map<std::string, Lines> lives;
    std::map<std::string, std::vector<std::uint64_t>> loads;
    for (const TCall& call : CallsOf(Log())) {
        EXPECT_NE(call.Process, ProcessNumber()) << call.Library << " " << call.Call;
        if (call.Call == "load") {
            current[call.Library] = {call.Process, call.Thread};
            loads[call.Library].push_back(call.Process);
        }
        EXPECT_EQ(std::pair(call.Process, call.Thread), current[call.Library]) << call.Library << " " << call.Call;
        if (call.Call != "ComputerMove" && call.Call != "OpponentMove")
            lives[call.Library].push_back(call.Call);
    }
    for (const char* library : {"GatedA", "GatedB"})
        EXPECT_EQ(lives[library], (Lines{"load", "InitBoard", "StartGame", "EndGame", "unload", "load", "InitBoard",
                                         "StartGame", "EndGame", "unload"}))
            << library;
    // The two libraries, alive at the same time, never share a process (a
    // later process may reuse the number of an ended one).
    ASSERT_EQ(loads["GatedA"].size(), 2u);
    ASSERT_EQ(loads["GatedB"].size(), 2u);
    for (size_t life = 0; life < 2; ++life)
        EXPECT_NE(loads["GatedA"][life], loads["GatedB"][life]);
}

TEST_F(PlayerThreads, WhileAPlugInThinksTheGameShowsAndSavesItsOwnPosition) {
    const std::string path = Folder + "during.rvr";
    Board hints = EmptyBoard();
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (IsLegalMove(AfterWhite(), Black, row, column))
                hints[CellIndex(row, column)] = Black;
    // The plug-in has overwritten the shared board by now.
    ClickIntoAHeldMove([&] {
        EXPECT_EQ(Game->Position(), AfterWhite());
        EXPECT_TRUE(Game->SaveGameTo(path));
        View.Toggles[ViewToggle::Hints] = true;
        Game->HintsToggled();
        EXPECT_EQ(Game->BoardBlock().HintOverlay, hints);
        View.Toggles[ViewToggle::Visualisation] = true;
        View.Events.clear();
        Game->FormMouseMove(50 * 1 + 25, 50 * 1 + 25);  // (0, 0): empty, so highlighted
        EXPECT_EQ(View.Events, Lines{"DrawHighlight 0 0"});
        EXPECT_TRUE(View.BusyCursor);  // the busy cursor stays over the board
    });
    SavedGame saved;
    ASSERT_TRUE(LoadGame(path, saved));
    EXPECT_EQ(saved.Cells, AfterWhite());
    // The answer is played on the host's position, not on what the plug-in wrote.
    unsigned white, black;
    ::CountDiscs(Game->Position(), white, black);
    EXPECT_EQ(white + black, 6u);
    EXPECT_EQ(Game->Position()[CellIndex(3, 2)], Black);
    EXPECT_EQ(Game->HistoryIndex(), 2);
}

TEST_F(PlayerThreads, CommandsGivenDuringACallRunAtThePumpAfterTheAnswer) {
    struct Case {
        const char* Name;
        std::function<void(TGameController&)> Command;
        int HistoryAfter;  // the moves on record afterwards
    } cases[] = {
        // Run after the answer, the new game drops it.
        {"new game", [](TGameController& game) { game.N4Click(); }, 0},
        // A click while the computer is to move is refused, as ever.
        {"board click", [](TGameController& game) { game.FormClick(125, 125); }, 2},
        // One move back drops the answer and shows the start.
        {"move back", [](TGameController& game) { game.SB1Click(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string lastCallWhenRun;
        ClickIntoAHeldMove([&] {
            View.Messages.clear();
            const int before = Game->HistoryIndex();
            Game->RunCommand([&] {
                lastCallWhenRun = CallsOf(Log()).back().Call;
                c.Command(*Game);
            });
            EXPECT_TRUE(View.Messages.empty());
            EXPECT_EQ(Game->HistoryIndex(), before);
        });
        EXPECT_EQ(lastCallWhenRun, "ComputerMove");
        EXPECT_EQ(Game->HistoryIndex(), c.HistoryAfter);
        EXPECT_EQ(View.HeldScheduled, 1);  // the pump ran it before the window could
        View.HeldScheduled = 0;
        Game->RunHeldCommands();  // nothing is left over
        unsetenv("FLIPFIELD_TEST_GATE");
    }
}

TEST_F(PlayerThreads, CommandsGivenDuringThePauseRunAtTheNextPumpOrOnceTheLoopIsOver) {
    // Between two persons no pump follows the pause: the window runs the
    // held click when it is back in its event loop.
    Start(Person, Person, 400);
    View.OnPause = [&](int) {
        Game->RunCommand([&] { Click(5, 2); });
        return true;
    };
    Click(5, 3);
    EXPECT_EQ(Game->HistoryIndex(), 1);
    EXPECT_EQ(View.HeldScheduled, 1);
    Game->RunHeldCommands();
    EXPECT_EQ(Game->HistoryIndex(), 2);

    // Before a computer's move the next pump runs it: the new game comes
    // before the computer is asked anything.
    Start(Person, Computer(SCRIPT_B_PATH), 400);
    ClearLog();
    View.Messages.clear();
    View.OnPause = [&](int) {
        Game->RunCommand([&] { Game->N4Click(); });
        return true;
    };
    Click(5, 3);
    EXPECT_EQ(View.MessageTexts(), Lines{"Вы действительно начать новую игру?"});
    EXPECT_EQ(CountLegalMoves(Game->Position(), White), 4);  // the start position
    for (const std::string& line : Log())
        EXPECT_EQ(line.find("ComputerMove"), std::string::npos) << line;
}

TEST_F(PlayerThreads, ClosingWhileAPlugInThinksAsksAtOnceAndShowsNothingMore) {
    std::uint64_t player = 0;
    ClickIntoAHeldMove([&] {
        View.Answers = {MessageAnswer::No};  // do not save
        EXPECT_TRUE(Game->FormCloseQuery());
        EXPECT_EQ(View.MessageTexts(), Lines{"Хотите сохранить игру, чтобы потом продолжить её?"});
        View.Terminating = true;  // the window has closed
        View.Events.clear();
        player = CallsOf(Log()).back().Thread;
    });
    // The answer came, and was neither played nor shown.
    EXPECT_EQ(View.Events, Lines{});
    EXPECT_EQ(View.Messages.size(), 1u);
    EXPECT_EQ(Game->HistoryIndex(), 1);
    Game.reset();  // the window is destroyed: the game ends, the library goes
    const std::vector<TCall> calls = CallsOf(Log());
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3].Call, "ComputerMove");
    EXPECT_EQ(calls[calls.size() - 2].Call, "EndGame");
    EXPECT_EQ(calls.back().Call, "unload");
    EXPECT_EQ(calls.back().Thread, player);
}

}  // namespace
