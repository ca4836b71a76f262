#pragma once
// A child process of the program's own with a two-way byte channel to it
// (a socket pair on POSIX, pipes on Windows). The parent watches the child
// itself, not only the channel: a process the child started may hold the
// child's end of the channel open long after the child has died.
//
// Whatever the child starts ends with it. POSIX: the child leads a process
// group of its own, killed whole once the child has ended, died or been
// killed; on Linux a guard process in that group (this program again, see
// GuardProcessGroup) kills it as soon as the child ends, and also when the
// parent dies. Windows: the child is in a job of its own that its
// processes cannot leave, ended with the child and closed with the parent.
//
// The child's standard output and error go to the parent's standard error,
// line by line with a label (TChildOutput); never to the parent's standard
// output.

#include "host/platform/ChildOutput.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

// How a child process ended.
struct TChildEnd {
    enum class TKind {
        Exited,     // Code: its exit code
        Signal,     // Code: the POSIX signal that ended it
        Exception,  // Code: the Windows exception code that ended it
        Unknown,    // it could not be told (still running, or already gone)
    };
    TKind Kind = TKind::Unknown;
    std::uint32_t Code = 0;
    // The system refused it memory past its limit (Windows, where its job
    // tells; on POSIX only the child itself can tell).
    bool OverMemoryLimit = false;
};

// What a child gets besides its program.
struct TChildSetup {
    std::string OutputLabel;  // before each line of its output, "[Alg.so] "
    // Windows: the most memory each process of its job may commit, in
    // bytes; 0: no limit. (A POSIX child sets its own: LimitOwnMemory.)
    std::uint64_t MemoryLimit = 0;
};

class TChildProcess {
public:
    TChildProcess() = default;
    // Closes the channel, ends a child still running and collects it.
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Starts program (UTF-8 path). Its command line holds three more
    // arguments: its end of the channel, the handle `handed` (inherited by
    // the child, e.g. a TSharedMemory's), and the parent's process id.
    bool Start(const std::string& program, std::intptr_t handed, const TChildSetup& setup = {});
    bool IsStarted() const;

    // The whole of data, or false once the child has gone.
    bool Send(const void* data, std::size_t size);
    // Exactly size bytes, or false once the child has gone (ended, even
    // while another process holds its end of the channel).
    bool Receive(void* data, std::size_t size);
    // The parent's end of the channel is closed: the child reads its end.
    void CloseChannel();

    // From any thread: the child and whatever it started are ended at once
    // (one still starting, as it starts); a Receive waiting for it fails.
    // Nothing once it has been collected.
    void Kill();
    bool WasKilled() const;
    // Waits up to milliseconds (-1: for good) for the child to end, ends
    // what it started, collects it and tells how it ended; false when it
    // still runs then.
    bool Wait(int milliseconds, TChildEnd& end);

private:
    bool Collect(TChildEnd& end);

    mutable std::mutex Lock;  // Kill against the collection of the child
    bool Killed = false;
    bool Collected = false;
    TChildEnd Ending;
    TChildOutput Output;
#if defined(_WIN32)
    void* Process = nullptr;
    void* Job = nullptr;
    void* JobPort = nullptr;  // the job's notices (its memory limit met)
    void* Writing = nullptr;  // the parent's ends of the two pipes
    void* Reading = nullptr;  // overlapped
    void* ReadDone = nullptr;  // an event
#else
    int Pid = -1;
    int Guard = -1;   // the guard's process id, or -1
    int Watch = -1;   // a pidfd of the child, or -1 where the system has none
    int Channel = -1;
#endif
};

// The child's side: the channel named on its command line.
class TParentChannel {
public:
    ~TParentChannel();
    bool Open(const std::string& name);
    bool Send(const void* data, std::size_t size);
    bool Receive(void* data, std::size_t size);

private:
#if defined(_WIN32)
    void* Writing = nullptr;
    void* Reading = nullptr;
#else
    int Channel = -1;
#endif
};

// In the child, first thing: it ends when its parent does (where the
// system can do it), and a crash ends it at once, without a dialog or a
// debugger, so that the parent learns of it. parent is the id the parent
// passed; false when the parent has gone already.
bool PrepareChildProcess(const std::string& parent);

// In the child, before it loads anything of another's: the most memory it
// may take, in bytes (POSIX: RLIMIT_DATA; Windows: nothing, the parent's
// job holds the limit). False where none is set (a sanitizer's build,
// whose shadow memory a limit would break).
bool LimitOwnMemory(std::uint64_t bytes);

// The argument a guard process is started with, before the child's and
// the parent's process ids.
inline constexpr const char* GuardArgument = "--guard";
// The guard: started by the parent in the child's process group, it waits
// until the child ends or the parent dies, then kills the group (itself
// with it). Returns the process's exit code when it cannot guard.
int GuardProcessGroup(const std::string& child, const std::string& parent);
