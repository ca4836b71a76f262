#pragma once
// A child process of the program's own with a two-way byte channel to it
// (a socket pair on POSIX, two anonymous pipes on Windows). The parent sees
// the child's death as the end of the channel, then asks how it ended.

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
    bool Start(const std::string& program, std::intptr_t handed);
    bool IsStarted() const;

    // The whole of data, or false once the child has gone.
    bool Send(const void* data, std::size_t size);
    // Exactly size bytes, or false once the child has gone.
    bool Receive(void* data, std::size_t size);
    // The parent's end of the channel is closed: the child reads its end.
    void CloseChannel();

    // From any thread: the child is ended at once; a Receive waiting for it
    // fails. Nothing once it has been collected.
    void Kill();
    bool WasKilled() const;
    // Waits up to milliseconds (-1: for good) for the child to end, collects
    // it and tells how it ended; false when it still runs then.
    bool Wait(int milliseconds, TChildEnd& end);

private:
    mutable std::mutex Lock;  // Kill against the collection of the child
    bool Killed = false;
    bool Collected = false;
    TChildEnd Ending;
#if defined(_WIN32)
    void* Process = nullptr;
    void* Writing = nullptr;  // the parent's ends of the two pipes
    void* Reading = nullptr;
#else
    int Pid = -1;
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
