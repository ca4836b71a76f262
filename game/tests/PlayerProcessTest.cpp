// Each computer player's library in a process of its own: whatever the
// library does in a call - a crash, an exit, an exception, a hang - stops
// its game with the position kept and a message naming the library and the
// call; and the board pointer behaves as it would in the program's own
// process.

#include "game/CallInterruption.h"
#include "game/tests/GameFixture.h"
#include "host/platform/Sanitizers.h"
#include "host/tests/ProcessWatch.h"
#include "platform/ProgramFolder.h"
#include "storage/StatisticsFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <thread>
#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using Lines = std::vector<std::string>;

const std::string Faulty = std::string(FAULTY_PATH).substr(FolderOf(FAULTY_PATH).size());

class PlayerProcesses : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A crash is a crash: the sanitizers of an instrumented build would
        // turn a SIGSEGV into their report and an exit code of their own.
        for (const char* name : {"ASAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const char* options = std::getenv(name);
            const std::string value = std::string(options ? options : "") + (options ? ":" : "") + "handle_segv=0";
            setenv(name, value.c_str(), 1);
        }
    }
    void TearDown() override {
        for (const char* name : {"FLIPFIELD_TEST_FAULT", "FLIPFIELD_TEST_SPAWN", "FLIPFIELD_PLAYER_MEMORY_MB"})
            unsetenv(name);
        GameFixture::TearDown();
    }

    // The process ids the plug-ins logged after "<prefix> ".
    std::vector<long> LoggedIds(const std::string& prefix) const {
        std::vector<long> ids;
        for (const std::string& line : Log())
            if (line.rfind(prefix + " ", 0) == 0)
                ids.push_back(std::stol(line.substr(prefix.size() + 1)));
        return ids;
    }

    // Waits until the plug-ins' log holds a line that starts with prefix;
    // the test's own bound, well past any machine's delay.
    bool WaitForLog(const std::string& prefix) const {
        for (int i = 0; i < 20000; ++i) {
            for (const std::string& line : Log())
                if (line.rfind(prefix, 0) == 0)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    Board AfterWhite() const {
        Board board = StartPosition();
        board[CellIndex(5, 3)] = board[CellIndex(4, 3)] = White;
        return board;
    }

    // The game stopped with nothing counted, the position as it was.
    void ExpectStoppedAt(const Board& position, int moves) {
        EXPECT_TRUE(Game->BoardBlock().GameStopped);
        EXPECT_EQ(Game->Players()[0], nullptr);
        EXPECT_EQ(Game->Players()[1], nullptr);
        EXPECT_EQ(Game->Position(), position);
        EXPECT_EQ(Game->HistoryIndex(), moves);
        EXPECT_FALSE(View.Terminating);
        EXPECT_FALSE(std::filesystem::exists(Folder + "stat.dat"));
    }
};

TEST_F(PlayerProcesses, AFailingCallStopsTheGameWithTheLibraryTheCallAndWhatHappened) {
    const struct Case {
        const char* Fault;
        std::string Message;
    } cases[] = {
        {"crash ComputerMove",
#if defined(_WIN32)
         " аварийно завершилась при вызове ComputerMove (исключение 0xC0000005)"},
#else
         " аварийно завершилась при вызове ComputerMove (сигнал 11)"},
#endif
        {"exit ComputerMove", " аварийно завершилась при вызове ComputerMove (код завершения 3)"},
        {"throw ComputerMove", " аварийно завершилась при вызове ComputerMove (исключение)"},
        {"exit OpponentMove", " аварийно завершилась при вызове OpponentMove (код завершения 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        setenv("FLIPFIELD_TEST_FAULT", c.Fault, 1);
        // The fault of OpponentMove comes as White's move is told: nothing
        // of it is on the board then.
        const bool told = std::string(c.Fault).find("OpponentMove") != std::string::npos;
        Start(Person, Computer(FAULTY_PATH));
        View.Messages.clear();
        View.Toggles[ViewToggle::Messages] = false;  // the error shows all the same
        Click(5, 3);
        ASSERT_EQ(View.Messages.size(), 1u);
        EXPECT_EQ(View.Messages[0].Text, "Библиотека " + Faulty + c.Message);
        EXPECT_EQ(View.Messages[0].Caption, "Ошибка");
        EXPECT_EQ(View.Messages[0].Icon, MessageIcon::Error);
        EXPECT_FALSE(View.BusyCursor);
        ExpectStoppedAt(told ? StartPosition() : AfterWhite(), told ? 0 : 1);
        View.Toggles[ViewToggle::Messages] = true;

        // A new game plays from there.
        unsetenv("FLIPFIELD_TEST_FAULT");
        Game->N4Click();
        Click(5, 3);
        EXPECT_EQ(Game->HistoryIndex(), 2);
        EXPECT_FALSE(Game->BoardBlock().GameStopped);
    }
}

TEST_F(PlayerProcesses, AProcessThatDiedBetweenCallsIsNoticedAtTheNextCall) {
    Start(Person, Computer(FAULTY_PATH));
    Click(5, 3);
    ASSERT_EQ(Game->HistoryIndex(), 2);
    long pid = 0;
    for (const std::string& line : Log())
        if (const auto at = line.find(" pid "); at != std::string::npos)
            pid = std::stol(line.substr(at + 5));
    ASSERT_GT(pid, 0);
    const Board position = Game->Position();
#if defined(_WIN32)
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid));
    ASSERT_NE(process, nullptr);
    TerminateProcess(process, 9);
    CloseHandle(process);
    const std::string how = "код завершения 9";
#else
    ASSERT_EQ(kill(pid_t(pid), SIGKILL), 0);
    const std::string how = "сигнал 9";
#endif
    View.Messages.clear();
    int row = -1, column = -1;
    for (int cell = 0; cell < 64 && row < 0; ++cell)
        if (IsLegalMove(position, White, cell / 8, cell % 8)) {
            row = cell / 8;
            column = cell % 8;
        }
    Click(row, column);
    // The move was to be told first: it is not played.
    EXPECT_EQ(View.MessageTexts(),
              Lines{"Библиотека " + Faulty + " аварийно завершилась при вызове OpponentMove (" + how + ")"});
    ExpectStoppedAt(position, 2);
}

TEST_F(PlayerProcesses, ALibraryThatHangsIsEndedWhenTheWindowCloses) {
    setenv("FLIPFIELD_TEST_FAULT", "hang ComputerMove", 1);
    Start(Person, Computer(FAULTY_PATH));
    View.Waits = 0;
    bool asked = false;
    // Wait 1 tells the computer of White's move, wait 2 is its own move.
    View.OnWait = [&](int wait) {
        if (wait != 2)
            return false;
        EXPECT_TRUE(WaitForLog("Faulty hang ComputerMove"));
        View.Answers = {MessageAnswer::No};  // do not save
        asked = Game->FormCloseQuery();
        View.Terminating = true;  // the window has closed
        EndCallsForClose(*Game);
        return true;
    };
    Click(5, 3);
    EXPECT_TRUE(asked);
    EXPECT_EQ(View.MessageTexts(), Lines{"Хотите сохранить игру, чтобы потом продолжить её?"});
    EXPECT_EQ(Game->HistoryIndex(), 1);
    Game.reset();  // the window is destroyed, without waiting for the library
}

TEST_F(PlayerProcesses, NewGameDuringAHangAsksAtOnceThenEndsTheLibraryAndStarts) {
    setenv("FLIPFIELD_TEST_FAULT", "hang ComputerMove", 1);
    Start(Person, Computer(FAULTY_PATH));
    View.Waits = 0;
    bool handled = false;
    View.OnWait = [&](int wait) {
        if (wait != 2)
            return false;
        EXPECT_TRUE(WaitForLog("Faulty hang ComputerMove"));
        View.Messages.clear();
        unsetenv("FLIPFIELD_TEST_FAULT");  // the new game's player plays
        handled = NewGameDuringCall(*Game, View);
        return true;
    };
    Click(5, 3);
    EXPECT_TRUE(handled);
    EXPECT_EQ(View.MessageTexts(), Lines{"Библиотека " + Faulty +
                                         " ещё не ответила на вызов ComputerMove. Остановить её и начать новую игру?"});
    // The failed call stopped the game without an error box; the new game
    // was held for the window.
    EXPECT_TRUE(Game->BoardBlock().GameStopped);
    EXPECT_GE(View.HeldScheduled, 1);
    Game->RunHeldCommands();
    EXPECT_FALSE(Game->BoardBlock().GameStopped);
    EXPECT_EQ(Game->Position(), StartPosition());
    EXPECT_EQ(View.Messages.size(), 1u);  // no second question, no error
    Click(5, 3);
    EXPECT_EQ(Game->HistoryIndex(), 2);

    // No call under way: the command goes its usual way.
    EXPECT_FALSE(NewGameDuringCall(*Game, View));
}

TEST_F(PlayerProcesses, TheBoardPointerShowsTheHostsPositionBetweenAndDuringCalls) {
    // Every call finds the host's position behind the pointer (MISMATCH
    // otherwise), also after the plug-in wrote over it in its last call;
    // a move the host plays shows there without any call (SAW).
    setenv("FLIPFIELD_TEST_FAULT", "scribble ComputerMove", 1);
    Start(Person, Computer(FAULTY_PATH));
    Click(5, 3);
    ASSERT_EQ(Game->HistoryIndex(), 2);
    EXPECT_EQ(Game->Position()[CellIndex(5, 3)], White);  // the scribble is not the host's
    EXPECT_TRUE(WaitForLog("Faulty SAW 5 3"));
    Click(5, 4);
    Click(2, 4);
    for (const std::string& line : Log())
        EXPECT_EQ(line.find("MISMATCH"), std::string::npos) << line;
    EXPECT_GE(Game->HistoryIndex(), 3);
}

// A library that starts a process of its own (a worker, an engine it
// drives) and then fails: the failure is seen at once, not when that
// process lets go of the channel, and the process goes with the player
// whether the player crashes, exits, or is discarded after a good game.
TEST_F(PlayerProcesses, WhatALibraryStartedEndsWithItsPlayerProcess) {
    const struct Case {
        const char* Fault;
        std::string Message;  // empty: the game goes on, and a new game discards the player
    } cases[] = {
#if defined(_WIN32)
        {"crash ComputerMove", " аварийно завершилась при вызове ComputerMove (исключение 0xC0000005)"},
#else
        {"crash ComputerMove", " аварийно завершилась при вызове ComputerMove (сигнал 11)"},
#endif
        {"exit ComputerMove", " аварийно завершилась при вызове ComputerMove (код завершения 3)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        ClearLog();
        setenv("FLIPFIELD_TEST_SPAWN", "1", 1);
        setenv("FLIPFIELD_TEST_FAULT", c.Fault, 1);
        Start(Person, Computer(FAULTY_PATH));
        const std::vector<long> helpers = LoggedIds("Faulty helper");
        ASSERT_EQ(helpers.size(), 1u);
        View.Messages.clear();
        const auto clicked = std::chrono::steady_clock::now();
        Click(5, 3);
        // The helper lingers for two minutes: a host that waited for the
        // channel's end would take that long.
        EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::seconds(60));
        unsetenv("FLIPFIELD_TEST_SPAWN");
        unsetenv("FLIPFIELD_TEST_FAULT");
        if (c.Message.empty()) {
            EXPECT_TRUE(View.Messages.empty());
            EXPECT_EQ(Game->HistoryIndex(), 2);
            Game->N4Click();  // the player is discarded, its process ended
        } else {
            EXPECT_EQ(View.MessageTexts(), Lines{"Библиотека " + Faulty + c.Message});
            ExpectStoppedAt(AfterWhite(), 1);
        }
        EXPECT_TRUE(WaitUntilEnded(helpers[0])) << "helper " << helpers[0];
    }
}

TEST_F(PlayerProcesses, ALibraryPastItsMemoryLimitIsNamedWithTheLimit) {
#if FLIPFIELD_SANITIZED
    GTEST_SKIP() << "no memory limit in a sanitizer's build";
#endif
#if defined(_WIN32)
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        GTEST_SKIP() << "Wine does not hold a job's memory limit";
#endif
    setenv("FLIPFIELD_PLAYER_MEMORY_MB", "256", 1);
    // C++ (std::bad_alloc leaves the call) and C (a crash on the null pointer).
    for (const char* fault : {"hog ComputerMove", "hogc ComputerMove"}) {
        SCOPED_TRACE(fault);
        setenv("FLIPFIELD_TEST_FAULT", fault, 1);
        Start(Person, Computer(FAULTY_PATH));
        View.Messages.clear();
        Click(5, 3);
        EXPECT_EQ(View.MessageTexts(),
                  Lines{"Библиотека " + Faulty + " превысила предел памяти (256 МБ) при вызове ComputerMove"});
        ExpectStoppedAt(AfterWhite(), 1);
    }
}

}  // namespace
