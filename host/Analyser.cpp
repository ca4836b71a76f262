#include "host/Analyser.h"

#include "host/AnalysisReport.h"
#include "host/PlayerLimits.h"
#include "host/PlayerThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using TClock = std::chrono::steady_clock;

// How long a library has after its stop before its process is ended (the
// contract's), and how long a process has to exit once its analyser goes.
constexpr auto StopTimeLimit = std::chrono::milliseconds(50);
constexpr int ExitTimeLimit = 50;

TMoveScore ScoreOf(const FlipfieldMoveScore& score) {
    return {score.row, score.column, score.score, score.depth, score.exact != 0};
}

}  // namespace

// The caller's thread asks and reads under Lock; the analyser's thread
// (Thread) starts the process and makes every call into it; the watchdog
// ends a call that overruns its stop. The process object is the analyser
// thread's; the others reach it through Live, under Lock, only to raise its
// stop flag or end it.
class TAnalyser::TWork {
public:
    TWork(std::string libraryPath, std::function<void()> wake, std::string programFolder);
    ~TWork();
    TWork(const TWork&) = delete;
    TWork& operator=(const TWork&) = delete;

    std::uint64_t Analyse(const Board& position, CellValue side);
    void Stop();
    TAnalysisState State() const;
    TAnalyser::TStopTiming LastStop() const {
        const std::lock_guard lock(Lock);
        return StopTiming;
    }

    const std::string Path;

private:
    struct TJob {
        Board Position;
        CellValue Side;
        std::uint64_t Number;
    };

    // On the analyser's thread.
    void Serve();
    bool Ready();
    void Run(const TJob& job);
    void DropProcess();
    void Fail(const TCallFailure& failure);
    // The job's position has nothing more to find: told, if still current.
    void Finish(std::uint64_t number);
    void Woken() const {
        if (Wake)
            Wake();
    }
    // On the watchdog's thread.
    void Watch();
    // Under Lock.
    bool IsCurrent(std::uint64_t number) const { return number == Current.Position && !Stopped; }
    void StopCall();

    const std::function<void()> Wake;
    const std::string Folder;
    const bool Debugging;  // a debugger may hold the process: no deadline

    mutable std::mutex Lock;
    std::condition_variable DeadlineSet;
    std::uint64_t Numbers = 0;
    TAnalysisState Current;
    bool Stopped = false;  // Current's analysis was stopped
    std::optional<TJob> Pending;
    bool Serving = false;  // Serve is queued or runs
    bool Closing = false;
    TPlayerProcess* Live = nullptr;  // the process from its start to its drop
    bool Calling = false;            // AnalysePosition runs in Live
    std::uint64_t Calls = 0;
    bool StopRaised = false;  // the call under way has been stopped
    std::optional<TClock::time_point> Deadline;
    std::uint64_t DeadlineCall = 0;
    bool Overran = false;  // the watchdog ended the call under way
    bool Watching = true;
    TAnalyser::TStopTiming StopTiming;

    // The analyser thread's alone.
    std::unique_ptr<TPlayerProcess> Process;
    int Overruns = 0;

    // Last: they start once everything above exists.
    std::thread Watchdog;
    std::unique_ptr<TPlayerThread> Thread;
};

TAnalyser::TWork::TWork(std::string libraryPath, std::function<void()> wake, std::string programFolder)
    : Path(std::move(libraryPath)), Wake(std::move(wake)), Folder(std::move(programFolder)),
      Debugging(PlayerDebugging()), Watchdog([this] { Watch(); }), Thread(std::make_unique<TPlayerThread>()) {
    // The library is loaded at once: one that cannot analyse says so before
    // any position is asked for.
    Serving = true;
    Thread->Post([this] { Serve(); });
}

TAnalyser::TWork::~TWork() {
    {
        const std::lock_guard lock(Lock);
        Closing = true;
        Stopped = true;
        Pending.reset();
        // A call has its stop and the time limit; a process that loads (or
        // idles) has no call to stop and is ended.
        StopCall();
        if (Live && !Calling)
            Live->End();
    }
    Thread->Post([this] { DropProcess(); });
    Thread.reset();
    {
        const std::lock_guard lock(Lock);
        Watching = false;
    }
    DeadlineSet.notify_all();
    Watchdog.join();
}

std::uint64_t TAnalyser::TWork::Analyse(const Board& position, CellValue side) {
    bool post = false;
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(Lock);
        number = ++Numbers;
        Current = {number, {}, false, Current.Failure};
        Stopped = false;
        if (Current.Failure || Closing)
            return number;
        Pending = TJob{position, side, number};
        StopCall();
        post = !Serving;
        Serving = true;
    }
    if (post)
        Thread->Post([this] { Serve(); });
    return number;
}

void TAnalyser::TWork::Stop() {
    const std::lock_guard lock(Lock);
    Stopped = true;
    Pending.reset();
    StopCall();
}

TAnalysisState TAnalyser::TWork::State() const {
    const std::lock_guard lock(Lock);
    return Current;
}

void TAnalyser::TWork::StopCall() {
    if (!Calling || StopRaised)
        return;
    StopRaised = true;
    StopTiming.Raised = TClock::now();
    Live->RaiseStop();
    if (Debugging)
        return;
    Deadline = TClock::now() + StopTimeLimit;
    DeadlineCall = Calls;
    DeadlineSet.notify_all();
}

void TAnalyser::TWork::Watch() {
    std::unique_lock lock(Lock);
    while (Watching) {
        if (!Deadline) {
            DeadlineSet.wait(lock);
            continue;
        }
        if (TClock::now() < *Deadline) {
            DeadlineSet.wait_until(lock, *Deadline);
            continue;
        }
        Deadline.reset();
        if (Calling && Calls == DeadlineCall) {
            Overran = true;
            Live->End();
        }
    }
}

void TAnalyser::TWork::Serve() {
    for (;;) {
        const bool ready = Ready();
        TJob job{};
        {
            const std::lock_guard lock(Lock);
            if (!ready || Closing || Current.Failure || !Pending) {
                Serving = false;
                return;
            }
            job = *Pending;
            Pending.reset();
        }
        Run(job);
    }
}

// A process with the library loaded, started when there is none: at first,
// and after one was ended.
bool TAnalyser::TWork::Ready() {
    if (Process)
        return true;
    auto process = std::make_unique<TPlayerProcess>(Folder);
    {
        const std::lock_guard lock(Lock);
        if (Closing || Current.Failure)
            return false;
        Live = process.get();
    }
    const TLoadOutcome loaded = process->Load(Path);
    Process = std::move(process);
    TCallFailure failure = Process->Failure();
    if (loaded == TLoadOutcome::NotLoadable)
        failure = {TCallFailure::TKind::NotLoadable, TLibraryCall::Load, {}, 0, {}};
    else if (loaded == TLoadOutcome::Loaded && !(Process->Exports() & ExportAnalysePosition))
        failure = {TCallFailure::TKind::Missing, TLibraryCall::AnalysePosition, {}, 0, {}};
    if (failure.Kind == TCallFailure::TKind::None)
        return true;
    DropProcess();
    Fail(failure);
    return false;
}

void TAnalyser::TWork::Finish(std::uint64_t number) {
    {
        const std::lock_guard lock(Lock);
        if (!IsCurrent(number))
            return;
        Current.Finished = true;
    }
    Woken();
}

void TAnalyser::TWork::Run(const TJob& job) {
    // Whose side has no move is not asked: there is nothing to score.
    if (LegalMoveCount(job.Position, job.Side) == 0) {
        Finish(job.Number);
        return;
    }
    Process->SharedBoard() = job.Position;
    {
        const std::lock_guard lock(Lock);
        if (!IsCurrent(job.Number) || Closing)
            return;
        Calling = true;
        ++Calls;
        StopRaised = false;
        Overran = false;
    }
    bool reported = false;
    const bool returned = Process->Analyse(
        job.Side, [&](std::int32_t count, TReportShape shape, const FlipfieldMoveScore* records) {
            const TReportFault fault = CheckAnalysisReport(job.Position, job.Side, count, shape, records);
            if (fault.Kind != TReportFault::TKind::None)
                return fault;
            reported = true;
            {
                // Once stopped, what comes is no longer asked for: the state
                // stays as it was at the stop.
                const std::lock_guard lock(Lock);
                if (!IsCurrent(job.Number))
                    return fault;
                Current.Scores.clear();
                for (int i = 0; i < count; ++i)
                    Current.Scores.push_back(ScoreOf(records[i]));
            }
            Woken();
            return fault;
        });
    bool stopped = false, overran = false;
    {
        const std::lock_guard lock(Lock);
        Calling = false;
        Deadline.reset();
        stopped = StopRaised;
        overran = Overran;
        if (stopped) {
            StopTiming.Returned = TClock::now();
            ++StopTiming.Answered;
        }
        if (Closing)
            return;  // the process goes with the analyser
    }
    if (returned) {
        if (overran) {
            DropProcess();  // ended just as it returned
        } else {
            Overruns = 0;
        }
        if (stopped)
            return;
        if (!reported) {
            DropProcess();
            Fail({TCallFailure::TKind::BadReport, TLibraryCall::AnalysePosition, {}, 0,
                  {TReportFault::TKind::NoReport}});
            return;
        }
        Finish(job.Number);
        return;
    }
    TCallFailure failure = Process->Failure();
    DropProcess();
    if (overran && failure.Kind == TCallFailure::TKind::Ended) {
        // The next position goes to a fresh process.
        if (++Overruns < TAnalyser::StopOverrunsToFail)
            return;
        failure.Kind = TCallFailure::TKind::NotStopped;
    }
    Fail(failure);
}

void TAnalyser::TWork::DropProcess() {
    if (!Process)
        return;
    {
        const std::lock_guard lock(Lock);
        Live = nullptr;
    }
    Process->Finish(ExitTimeLimit);
    Process.reset();
}

void TAnalyser::TWork::Fail(const TCallFailure& failure) {
    {
        const std::lock_guard lock(Lock);
        // Not told while the analyser goes: it ended the process itself.
        if (Closing || Current.Failure)
            return;
        Current.Failure = failure;
        Pending.reset();
    }
    Woken();
}

TAnalyser::TAnalyser(std::string libraryPath, std::function<void()> wake, std::string programFolder)
    : Work(std::make_unique<TWork>(std::move(libraryPath), std::move(wake), std::move(programFolder))) {}

TAnalyser::~TAnalyser() = default;

std::uint64_t TAnalyser::Analyse(const Board& position, CellValue sideToMove) {
    return Work->Analyse(position, sideToMove);
}

void TAnalyser::Stop() { Work->Stop(); }

TAnalysisState TAnalyser::State() const { return Work->State(); }

const std::string& TAnalyser::LibraryPath() const { return Work->Path; }

TAnalyser::TStopTiming TAnalyser::LastStop() const { return Work->LastStop(); }
