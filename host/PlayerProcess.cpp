/*
 * Runs a library's calls in a separate player process. Load creates the shared block, starts the
 * child and sends the path; each later call is one request answered by one reply over the child's
 * channel, and AnalysePosition is answered by a stream of reports. Failed holds the first failure,
 * and once it is anything but Threw, every later call returns false at once. TCallDeadline runs a
 * watcher thread that ends the process if a call outlasts its limit, and LibraryFailureMessage
 * turns a TCallFailure into the text the user sees.
 */
#include "host/PlayerProcess.h"

#include "host/PlayerLimits.h"
#include "platform/ProgramFolder.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

const char* LibraryCallName(TLibraryCall call) {
    switch (call) {
    case TLibraryCall::Load: return "Load";
    case TLibraryCall::GetLibraryInformation: return "GetLibraryInformation";
    case TLibraryCall::InitBoard: return "InitBoard";
    case TLibraryCall::StartGame: return "StartGame";
    case TLibraryCall::ComputerMove: return "ComputerMove";
    case TLibraryCall::OpponentMove: return "OpponentMove";
    case TLibraryCall::EndGame: return "EndGame";
    case TLibraryCall::AnalysePosition: return "AnalysePosition";
    }
    return "?";
}

std::string LibraryFailureMessage(const std::string& libraryPath, const TCallFailure& failure) {
    // The message names only the file: the part of the path after its folder.
    const std::string file = libraryPath.substr(FolderOf(libraryPath).size());
    const std::string library = "Библиотека " + file;
    switch (failure.Kind) {
    case TCallFailure::TKind::NoProcess: return library + ": не удалось запустить процесс " + PlayerProgramName;
    case TCallFailure::TKind::NotLoadable: return "Не удалось загрузить библиотеку " + file;
    case TCallFailure::TKind::Missing:
        if (failure.Call == TLibraryCall::AnalysePosition)
            return library + " не умеет анализировать позицию";
        return "В библиотеке " + file + " нет функции " + LibraryCallName(failure.Call);
    case TCallFailure::TKind::NotStopped:
        return library + " не вернулась из " + LibraryCallName(failure.Call) +
               " после остановки анализа и была остановлена";
    case TCallFailure::TKind::BadReport: return library + " " + ReportFaultText(failure.Report);
    default: break;
    }
    // The load is named as an event ("при загрузке"), the others as calls.
    const std::string at = failure.Call == TLibraryCall::Load
                               ? std::string(" при загрузке")
                               : std::string(" при вызове ") + LibraryCallName(failure.Call);
    // Ended is checked before the memory limit, and the limit before the manner of death, so a
    // process the host ended is never described as a crash.
    if (failure.Kind == TCallFailure::TKind::Ended)
        return library + " не ответила" + at + " и была остановлена";
    if (failure.MemoryLimitMiB != 0)
        return library + " превысила предел памяти (" + std::to_string(failure.MemoryLimitMiB) + " МБ)" + at;
    std::string how;
    if (failure.Kind == TCallFailure::TKind::Threw) {
        how = "исключение";
    } else {
        switch (failure.End.Kind) {
        case TChildEnd::TKind::Signal: how = "сигнал " + std::to_string(failure.End.Code); break;
        case TChildEnd::TKind::Exited: how = "код завершения " + std::to_string(failure.End.Code); break;
        case TChildEnd::TKind::Exception: {
            char code[16];
            // The code is printed as eight hex digits: a Code of 5 gives "0x00000005".
            std::snprintf(code, sizeof code, "0x%08X", unsigned(failure.End.Code));
            how = std::string("исключение ") + code;
            break;
        }
        case TChildEnd::TKind::Unknown: how = "причина неизвестна"; break;
        }
    }
    return library + " аварийно завершилась" + at + " (" + how + ")";
}

TPlayerProcess::TPlayerProcess(std::string programFolder)
    : Folder(programFolder.empty() ? ProgramFolder() : std::move(programFolder)) {}

TPlayerProcess::~TPlayerProcess() { Finish(2000); }

void TPlayerProcess::Fail(TLibraryCall call) {
    if (Failed.Kind != TCallFailure::TKind::None && Failed.Kind != TCallFailure::TKind::Threw)
        return;  // the first death is the one to tell
    Failed.Call = call;
    if (!Child.IsStarted()) {
        Failed.Kind = TCallFailure::TKind::NoProcess;
        return;
    }
    // The channel ended: the process has gone, or is going (one that shut
    // its end itself is not waited for long).
    const bool gone = Child.Wait(5000, Failed.End);
    Failed.Kind = Child.WasKilled() ? TCallFailure::TKind::Ended : TCallFailure::TKind::Died;
    if (!gone) {
        Child.Kill();
        Child.Wait(-1, Failed.End);
        // The end came from this kill, not from the library, so it is cleared instead of being
        // shown as how the process ended.
        Failed.End = {};
    }
    if (Failed.Kind == TCallFailure::TKind::Died)
        NoteMemoryLimit();
}

void TPlayerProcess::NoteMemoryLimit() {
    // Written by the process before it could crash or throw on the failed
    // allocation; Windows' job tells of a C allocation too.
    if (std::atomic_ref<std::uint32_t>(Shared().MemoryLimitMet).load() != 0 || Failed.End.OverMemoryLimit)
        Failed.MemoryLimitMiB = PlayerMemoryLimitMiB();
}

TLoadOutcome TPlayerProcess::Load(const std::string& path, bool forPlay) {
    // What the library prints goes to the program's standard error under
    // its file name; the memory limit is the job's on Windows (a POSIX
    // process sets its own).
    TChildSetup setup{"[", PlayerMemoryLimitMiB() << 20};
    // The output label becomes "[" plus the file name plus "] "; the limit is passed in bytes, so
    // 8192 MiB shifts to 8589934592.
    setup.OutputLabel.append(path, FolderOf(path).size()).append("] ");
    // The shared block must exist before the child starts, because its handle is passed to it;
    // failing at either step counts as no process.
    if (!Memory.Create(sizeof(TPlayerShared)) || !Child.Start(Folder + PlayerProgramName, Memory.Handle(), setup)) {
        Failed.Kind = TCallFailure::TKind::NoProcess;
        Failed.Call = TLibraryCall::Load;
        return TLoadOutcome::Failed;
    }
    // The path and its terminating zero must fit in the shared block; a longer path is reported as
    // not loadable, and no call is made.
    if (path.size() >= PlayerPathSize)
        return TLoadOutcome::NotLoadable;
    std::memcpy(Shared().Path, path.c_str(), path.size() + 1);
    TPlayerReply reply{};
    if (!Call(TLibraryCall::Load, forPlay ? 1 : 0, 0, reply))
        return TLoadOutcome::Failed;
    if (reply.Outcome == TCallOutcome::NotLoadable)
        return TLoadOutcome::NotLoadable;
    // The reply's first value carries the library's export bits, which Exports() reports.
    Found = std::uint32_t(reply.A);
    return TLoadOutcome::Loaded;
}

bool TPlayerProcess::Call(TLibraryCall call, std::int32_t a, std::int32_t b, TPlayerReply& reply) {
    if (Failed.Kind != TCallFailure::TKind::None && Failed.Kind != TCallFailure::TKind::Threw) {
        // Noticed once: the call is named the one that found it.
        return false;
    }
    const TPlayerRequest request{call, a, b, 0};
    // A reply for a different call than the one sent means the channel is out of step, and it is
    // treated like a dead channel.
    if (!Child.Send(&request, sizeof request) || !Child.Receive(&reply, sizeof reply) || reply.Call != call) {
        Fail(call);
        return false;
    }
    if (reply.Outcome == TCallOutcome::Threw) {
        // A throw replaces Failed outright but leaves the process usable, so the next Call still
        // goes through.
        Failed = {TCallFailure::TKind::Threw, call, {}, 0};
        NoteMemoryLimit();  // std::bad_alloc, most likely
        return false;
    }
    return true;
}

bool TPlayerProcess::Analyse(CellValue side, const TReportCheck& check) {
    constexpr TLibraryCall call = TLibraryCall::AnalysePosition;
    if (Failed.Kind != TCallFailure::TKind::None && Failed.Kind != TCallFailure::TKind::Threw)
        return false;
    // The flag is lowered before the request, so a stop raised for an earlier analysis cannot end
    // this one.
    std::atomic_ref<std::int32_t>(Shared().AnalysisStop).store(0);
    const TPlayerRequest request{call, side, 0, 0};
    if (!Child.Send(&request, sizeof request)) {
        Fail(call);
        return false;
    }
    for (;;) {
        TPlayerReply reply{};
        if (!Child.Receive(&reply, sizeof reply) || reply.Call != call) {
            Fail(call);
            return false;
        }
        // Any outcome other than Report, Threw or Missing means the library returned.
        if (reply.Outcome != TCallOutcome::Report) {
            if (reply.Outcome == TCallOutcome::Threw || reply.Outcome == TCallOutcome::Missing) {
                const bool threw = reply.Outcome == TCallOutcome::Threw;
                Failed = {threw ? TCallFailure::TKind::Threw : TCallFailure::TKind::Missing, call, {}, 0, {}};
                if (threw)
                    NoteMemoryLimit();
                return false;
            }
            return true;
        }
        FlipfieldMoveScore records[MaxReportedScores];
        const int count = ReportedRecords(reply.A, TReportShape(reply.B));
        // The records follow their header on the channel; their number comes from the header's
        // count and shape.
        if (count > 0 && !Child.Receive(records, std::size_t(count) * sizeof records[0])) {
            Fail(call);
            return false;
        }
        const TReportFault fault = check(reply.A, TReportShape(reply.B), records);
        if (fault.Kind != TReportFault::TKind::None) {
            // The library goes no further: whatever it would report next
            // rests on what it got wrong.
            Failed = {TCallFailure::TKind::BadReport, call, {}, 0, fault};
            // Failed is already set, so after the kill and the wait every later call returns false
            // without sending anything.
            Child.Kill();
            Child.Wait(-1, Failed.End);
            return false;
        }
    }
}

void TPlayerProcess::RaiseStop() { std::atomic_ref<std::int32_t>(Shared().AnalysisStop).store(1); }

void TPlayerProcess::End() { Child.Kill(); }

void TPlayerProcess::Finish(int milliseconds) {
    // Closing the channel tells the process to free the library and exit; under
    // FLIPFIELD_PLAYER_DEBUG the wait for it has no limit.
    Child.CloseChannel();
    TChildEnd end;
    if (Child.IsStarted() && !Child.Wait(PlayerDebugging() ? -1 : milliseconds, end)) {
        Child.Kill();
        Child.Wait(-1, end);
    }
}

TCallDeadline::TCallDeadline(TPlayerProcess& process, int milliseconds)
    : Watch([this, &process, milliseconds, debugging = PlayerDebugging()] {
          std::unique_lock lock(Lock);
          if (debugging) {
              Disarmed.wait(lock, [this] { return Over; });
              return;
          }
          if (!Disarmed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return Over; })) {
              Fired = true;
              process.End();
          }
      }) {}

TCallDeadline::~TCallDeadline() {
    {
        const std::lock_guard lock(Lock);
        // Over is set under the lock so the watcher's predicate sees it; the join then ensures
        // End() is never called once the deadline is gone.
        Over = true;
    }
    Disarmed.notify_all();
    Watch.join();
}

bool TCallDeadline::Expired() const {
    const std::lock_guard lock(Lock);
    return Fired;
}
