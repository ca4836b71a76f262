#pragma once
// The host's side of a computer player's process: starts flipfield-player
// beside the program, has it load the library, and makes each call as one
// request and its reply. A process that dies, or that the host ends, fails
// the call it was in (or the next one) with a description of what happened.

#include "board/Board.h"
#include "host/AnalysisReport.h"
#include "host/PlayerProtocol.h"
#include "host/platform/ChildProcess.h"
#include "host/platform/SharedMemory.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Why a call into a library did not come back with an answer.
struct TCallFailure {
    enum class TKind {
        None,
        NoProcess,  // the player process could not be started
        Threw,      // an exception left the library; its process goes on
        Died,       // the process ended: End tells how
        Ended,      // the host ended the process (a hang, a close, a new game)
        NotLoadable,  // Load: the system could not load the file as a library
        Missing,      // the library lacks the export called (AnalysePosition)
        NotStopped,   // AnalysePosition went on after its stop: the host ended it
        BadReport,    // AnalysePosition reported against its contract: Report tells
    };
    TKind Kind = TKind::None;
    TLibraryCall Call = TLibraryCall::Load;
    TChildEnd End;
    // Not 0: the process had met its memory limit, this many MiB, when it
    // died or threw (an allocation had failed there).
    std::uint64_t MemoryLimitMiB = 0;
    TReportFault Report = {};
};

// "Библиотека Alg.so аварийно завершилась при вызове ComputerMove (сигнал 11)",
// "Библиотека Alg.so превысила предел памяти (8192 МБ) при вызове
// ComputerMove", "Библиотека Alg.so не умеет анализировать позицию" and the
// like; libraryPath is shown by its file name.
std::string LibraryFailureMessage(const std::string& libraryPath, const TCallFailure& failure);

enum class TLoadOutcome { Loaded, NotLoadable, Failed };

class TPlayerProcess {
public:
    // programFolder: where flipfield-player is; empty: the running program's folder.
    explicit TPlayerProcess(std::string programFolder = {});
    ~TPlayerProcess();
    TPlayerProcess(const TPlayerProcess&) = delete;
    TPlayerProcess& operator=(const TPlayerProcess&) = delete;

    // Starts the process and loads path in it. Failed: see Failure().
    // forPlay: the library is to play (not only to describe itself), so a
    // process under FLIPFIELD_PLAYER_DEBUG waits for a debugger first.
    TLoadOutcome Load(const std::string& path, bool forPlay = false);
    // The ExportBit set of the loaded library.
    std::uint32_t Exports() const { return Found; }

    // The board the library's pointer points at.
    Board& SharedBoard() { return Shared().Cells; }
    // The texts GetLibraryInformation left (Windows-1251).
    const TPlayerShared& SharedBlock() { return Shared(); }

    // One call; false when it failed (Failure() tells why). A process that
    // failed once fails every later call the same way.
    bool Call(TLibraryCall call, std::int32_t a, std::int32_t b, TPlayerReply& reply);
    const TCallFailure& Failure() const { return Failed; }

    // Receives one report of AnalysePosition as it comes (records: the
    // ReportedRecords of count and shape, the library's order) and tells
    // what is wrong with it.
    using TReportCheck =
        std::function<TReportFault(std::int32_t count, TReportShape shape, const FlipfieldMoveScore* records)>;
    // AnalysePosition of the position in SharedBoard() for side, its stop
    // flag lowered first; every report goes to check. A report check finds
    // fault with fails the call as BadReport, its process ended. True when
    // the library returned; false when the call failed (Failure() tells).
    bool Analyse(CellValue side, const TReportCheck& check);
    // From any thread while Analyse runs: raises the library's stop flag.
    void RaiseStop();

    // From any thread: ends the process; the call it is in fails as Ended.
    void End();
    // No more calls: the process frees the library and exits, or is ended
    // after milliseconds.
    void Finish(int milliseconds);

private:
    TPlayerShared& Shared() { return *static_cast<TPlayerShared*>(Memory.Address()); }
    void Fail(TLibraryCall call);
    void NoteMemoryLimit();

    std::string Folder;
    TSharedMemory Memory;
    TChildProcess Child;
    std::uint32_t Found = 0;
    TCallFailure Failed;
};

// Ends process unless it is disarmed (destroyed) within milliseconds: a
// call that must not hang the host is made while one lives. Never fires
// under FLIPFIELD_PLAYER_DEBUG, where a debugger may hold the process.
class TCallDeadline {
public:
    TCallDeadline(TPlayerProcess& process, int milliseconds);
    ~TCallDeadline();
    TCallDeadline(const TCallDeadline&) = delete;
    TCallDeadline& operator=(const TCallDeadline&) = delete;
    bool Expired() const;

private:
    mutable std::mutex Lock;
    std::condition_variable Disarmed;
    bool Over = false;
    bool Fired = false;
    std::thread Watch;  // last: it starts once the rest exists
};
