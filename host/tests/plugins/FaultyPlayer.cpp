// A complete test player that fails on purpose. FLIPFIELD_TEST_FAULT holds
// "<fault> <call>": the fault (crash: a SIGSEGV, exit: exit code 3, throw:
// an exception, hang: never returns, slow: returns after 300 ms, scribble:
// ComputerMove zeroes the host's board before it answers, hog: operator
// new without end, hogc: malloc without end, then a write through the null
// pointer it got) and the call it comes in (GetLibraryInformation,
// ComputerMove, OpponentMove, AnalysePosition, or load: while the library is
// loaded).
// Otherwise it plays like the script player: the first legal square of the
// game it follows, MISMATCH logged when the host's board is not the
// position it was told of. InitBoard logs its process id; every
// OpponentMove also starts a watcher thread that logs "SAW row column" once
// the board pointer shows that move, with no call of the host's.
// FLIPFIELD_TEST_SPAWN set: InitBoard first starts a helper process that
// lingers for two minutes (a forked copy on POSIX, rundll32 running
// Linger below on Windows) and logs "helper <pid>".
// AnalysePosition logs "AnalysePosition <side> pid <pid>" and scores every
// legal move by the disc difference right after it, best first, reporting
// the same scores one step deeper every 5 ms until the stop, which it
// looks at every millisecond. Its own faults: deaf (goes on after the stop),
// late (returns 300 ms after the stop), illegal (an
// occupied square in place of the best move), twice (the best move in
// place of the worst too), silent (returns without a report), stray (the
// report comes from a thread of its own).

#include "host/tests/plugins/TestPlugin.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <new>
#include <vector>
#include <stdexcept>
#include <string>
#include <thread>
#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::uint8_t Own = 2;
const std::uint8_t* Host = nullptr;
TestBoard Tracked;

// The fault asked for in call, or empty.
std::string FaultIn(const char* call) {
    const char* fault = std::getenv("FLIPFIELD_TEST_FAULT");
    if (!fault)
        return {};
    const std::string text = fault;
    const auto space = text.find(' ');
    if (space == std::string::npos || text.substr(space + 1) != call)
        return {};
    return text.substr(0, space);
}

void FailIfAsked(const char* call) {
    const std::string kind = FaultIn(call);
    if (kind.empty())
        return;
    LogCall("%s %s", kind.c_str(), call);
    if (kind == "crash") {
#if defined(_WIN32)
        RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
#else
        std::raise(SIGSEGV);
#endif
    } else if (kind == "exit") {
        std::_Exit(3);
    } else if (kind == "throw") {
        throw std::runtime_error("test player failed");
    } else if (kind == "hang") {
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    } else if (kind == "slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    } else if (kind == "hog" || kind == "hogc") {
        // Blocks of 64 MiB, never touched, so that only the limit stops it;
        // a bound of its own in case none does.
        constexpr std::size_t Block = std::size_t(64) << 20;
        static std::vector<void*> kept;
        kept.reserve(1024);
        for (int i = 0; i < 1024; ++i) {
            void* block = kind == "hog" ? ::operator new(Block) : std::malloc(Block);
            if (!block)
                *static_cast<volatile char*>(block) = 1;  // what a careless C player does
            kept.push_back(block);
        }
        LogCall("no limit met");
    }
}

// A process of its own that outlives the call; the host must end it.
void SpawnHelper() {
    if (!std::getenv("FLIPFIELD_TEST_SPAWN"))
        return;
#if defined(_WIN32)
    wchar_t library[MAX_PATH];
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&SpawnHelper), &self);
    GetModuleFileNameW(self, library, MAX_PATH);
    std::wstring command = L"rundll32.exe \"" + std::wstring(library) + L"\",Linger";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                       &process)) {
        LogCall("helper %lu", process.dwProcessId);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
#else
    const pid_t helper = fork();
    if (helper == 0) {
        // A forked child has no death signal of its parent's: only the host
        // can end it.
        sleep(120);
        _exit(0);
    }
    LogCall("helper %ld", long(helper));
#endif
}

void CheckHost() {
    if (!Host || std::memcmp(Host, Tracked.Cells, 64) != 0)
        LogCall("MISMATCH");
}

struct TLoadFault {
    TLoadFault() { FailIfAsked("load"); }
} LoadFault;

}  // namespace

extern "C" {

void GetLibraryInformation(int32_t* level, const char** author, const char** date, const char** version,
                           int32_t* build) {
    FailIfAsked("GetLibraryInformation");
    *level = 2;
    *author = "Faulty";
    *date = "02/02/2026";
    *version = "0.2";
    *build = 2;
}

void InitBoard(uint8_t colour, const uint8_t* board) {
    SpawnHelper();
    Own = colour;
    Host = board;
    LogCall("InitBoard %d pid %ld", colour, long(getpid()));
}

void StartGame(uint8_t) { std::memcpy(Tracked.Cells, Host, 64); }

void ComputerMove(int32_t* row, int32_t* column) {
    CheckHost();
    FailIfAsked("ComputerMove");
    int r, c;
    if (Tracked.FirstLegal(Own, r, c))
        Tracked.Play(r, c, Own);
    // A careless plug-in writes to the board it was lent; the host undoes it.
    if (FaultIn("ComputerMove") == "scribble")
        std::memset(const_cast<std::uint8_t*>(Host), 0, 64);
    *row = r;
    *column = c;
    LogCall("ComputerMove %d %d", r, c);
}

void OpponentMove(int32_t row, int32_t column) {
    CheckHost();  // told before the host's board changes, and not scribbled on
    FailIfAsked("OpponentMove");
    const std::uint8_t mover = Own == 1 ? 0 : 1;
    Tracked.Play(row, column, mover);
    LogCall("OpponentMove %d %d", row, column);
    // Looks at the board from a thread of its own until the host has put
    // the move there; bounded, so that a broken host ends the thread.
    std::thread([row, column, mover] {
        for (int i = 0; i < 20000; ++i) {
            if (__atomic_load_n(&Host[row * 8 + column], __ATOMIC_RELAXED) == mover) {
                LogCall("SAW %d %d", row, column);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }).detach();
}

void EndGame(void) { LogCall("EndGame"); }

void AnalysePosition(const uint8_t* board, uint8_t sideToMove, const volatile int32_t* stop,
                     AnalysisReportProc report, void* context) {
    FailIfAsked("AnalysePosition");
    const std::string fault = FaultIn("AnalysePosition");
    LogCall("AnalysePosition %d pid %ld", sideToMove, long(getpid()));
    if (fault == "silent")
        return;
    TestBoard position;
    std::memcpy(position.Cells, board, 64);
    FlipfieldMoveScore scores[64];
    int count = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (position.Legal(r, c, sideToMove)) {
                TestBoard after = position;
                after.Play(r, c, sideToMove);
                int difference = 0;
                for (const std::uint8_t cell : after.Cells)
                    difference += cell == sideToMove ? 1 : cell == 2 ? 0 : -1;
                scores[count++] = {r, c, difference, 0, 0};
            }
    std::stable_sort(scores, scores + count, [](const auto& a, const auto& b) { return a.score > b.score; });
    if (fault == "illegal")
        for (int square = 0; square < 64; ++square)
            if (position.Cells[square] != 2) {
                scores[0].row = square / 8;
                scores[0].column = square % 8;
                break;
            }
    if (fault == "twice" && count > 1)
        scores[count - 1] = scores[0];
    const auto stopped = [stop] { return __atomic_load_n(stop, __ATOMIC_RELAXED) != 0; };
    // Two minutes at most, should the host never stop it.
    for (int step = 1; step <= 24000; ++step) {
        for (int i = 0; i < count; ++i)
            scores[i].depth = std::min(step, 60);
        if (fault == "stray")
            std::thread([&] { report(context, scores, count); }).join();
        else
            report(context, scores, count);
        for (int ms = 0; ms < 5; ++ms) {
            if (stopped() && fault != "deaf") {
                if (fault == "late")
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

#if defined(_WIN32)
// rundll32's entry for the helper process.
void CALLBACK Linger(HWND, HINSTANCE, LPSTR, int) { Sleep(120000); }
#endif
}
