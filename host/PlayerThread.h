#pragma once
// The host thread of one computer player. A plug-in may keep thread-local
// state or check its caller, so every call into one library - the load, the
// binding, the moves, EndGame and the unload - runs on the one thread that
// belongs to it, one call at a time. The window thread hands a call over and
// waits for its end without blocking its events (TCallWaiter).

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// One call handed to a player thread, and its end.
class TPlayerCall {
public:
    bool IsDone() const;
    // Blocks the calling thread until the call has ended.
    void Wait();
    // wake runs once the call has ended, on the player thread, or at once
    // here when it already has. It must not block; a window posts itself a
    // wake-up with it.
    void WhenDone(std::function<void()> wake);

private:
    friend class TPlayerThread;
    void Finish();

    mutable std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    std::function<void()> Wake;
};

// What waits for a call: by default the caller simply blocks (a game
// without a window); a window keeps handling its events meanwhile.
class TCallWaiter {
public:
    virtual ~TCallWaiter() = default;
    // On the waiting thread, before the call is handed over and after it
    // has ended.
    virtual void CallStarting() {}
    virtual void CallEnded() {}
    virtual void WaitForCall(TPlayerCall& call) { call.Wait(); }
};

class TPlayerThread {
public:
    TPlayerThread();
    // Runs what was handed over, then ends the thread and joins it.
    ~TPlayerThread();
    TPlayerThread(const TPlayerThread&) = delete;
    TPlayerThread& operator=(const TPlayerThread&) = delete;

    // Queues work; it runs after everything handed over before it. Work must
    // not throw.
    std::shared_ptr<TPlayerCall> Post(std::function<void()> work);
    // Posts work and waits for it through waiter, between its two hooks.
    void Run(std::function<void()> work, TCallWaiter& waiter);

private:
    void Loop();

    std::mutex Lock;
    std::condition_variable Queued;
    std::deque<std::pair<std::function<void()>, std::shared_ptr<TPlayerCall>>> Work;
    bool Stopping = false;
    std::thread Thread;  // last: it starts once everything above exists
};
