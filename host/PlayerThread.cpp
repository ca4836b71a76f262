/*
 * Runs posted work in order on a thread of its own. Post queues the work with a fresh TPlayerCall,
 * Loop runs each item and then calls Finish, and Wait, IsDone and WhenDone read Done under the
 * call's own lock.
 */
#include "host/PlayerThread.h"

#include <utility>

bool TPlayerCall::IsDone() const {
    const std::lock_guard lock(Lock);
    return Done;
}

void TPlayerCall::Wait() {
    std::unique_lock lock(Lock);
    Ended.wait(lock, [this] { return Done; });
}

// Checked under the lock, so a racing Finish either finds the stored Wake or wake runs here,
// outside the lock. A second WhenDone before the end replaces the first.
void TPlayerCall::WhenDone(std::function<void()> wake) {
    std::unique_lock lock(Lock);
    if (!Done) {
        Wake = std::move(wake);
        return;
    }
    lock.unlock();
    wake();
}

void TPlayerCall::Finish() {
    std::function<void()> wake;
    {
        const std::lock_guard lock(Lock);
        Done = true;
        // Moved out under the lock and run after it is released, so wake runs at most once and
        // never with the lock held.
        wake = std::move(Wake);
    }
    Ended.notify_all();
    if (wake)
        wake();
}

TPlayerThread::TPlayerThread() : Thread([this] { Loop(); }) {}

// Loop still drains the queue before it returns, so the join waits for all work posted before
// this.
TPlayerThread::~TPlayerThread() {
    {
        const std::lock_guard lock(Lock);
        Stopping = true;
    }
    Queued.notify_one();
    Thread.join();
}

std::shared_ptr<TPlayerCall> TPlayerThread::Post(std::function<void()> work) {
    auto call = std::make_shared<TPlayerCall>();
    {
        const std::lock_guard lock(Lock);
        Work.emplace_back(std::move(work), call);
    }
    Queued.notify_one();
    return call;
}

void TPlayerThread::Run(std::function<void()> work, TCallWaiter& waiter) {
    waiter.CallStarting();
    const std::shared_ptr<TPlayerCall> call = Post(std::move(work));
    waiter.WaitForCall(*call);
    waiter.CallEnded();
}

void TPlayerThread::Loop() {
    for (;;) {
        std::pair<std::function<void()>, std::shared_ptr<TPlayerCall>> next;
        {
            std::unique_lock lock(Lock);
            Queued.wait(lock, [this] { return Stopping || !Work.empty(); });
            if (Work.empty())
                return;  // stopping, and nothing is left to run
            next = std::move(Work.front());
            Work.pop_front();
        }
        next.first();
        next.first = nullptr;  // whatever the work held goes before the waiter hears
        next.second->Finish();
    }
}
