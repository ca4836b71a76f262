#pragma once
// Plug-in code for the dialogs, run off the window thread: every question to
// a library (its self-description, whether it can play) runs on a thread of
// its own, and its answer comes back to the window thread as a queued call.
// A library that is slow or never answers therefore never freezes a dialog.
//
// The threads are detached: nobody waits for them. Once this object is gone
// an answer that comes later is dropped, so closing the dialog (or the
// program) never waits for a stuck library; the system ends such a thread
// with the process.

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct TCataloguedPlayer;

class TLibraryQueries : public QObject {
public:
    explicit TLibraryQueries(QObject* parent = nullptr);
    ~TLibraryQueries() override;

    // Runs work on a new thread; answer(result) runs later on this object's
    // thread, unless this object is gone by then. work must not throw and
    // must hold nothing of the window's: values only.
    template <class Result>
    void Run(std::function<Result()> work, std::function<void(Result)> answer) {
        Start([work = std::move(work), answer = std::move(answer)]() -> std::function<void()> {
            return [result = work(), answer] { answer(result); };
        });
    }

    // The players installed in folders, as the dialogs list them: the
    // folders are read on a thread too (one may be a slow network folder);
    // then each file is described on a thread of its own, so one library
    // that hangs keeps back only its own line. found(player, order) comes
    // for each library that describes itself, order its place among the
    // files found.
    void FindPlayers(const std::vector<std::string>& folders,
                     std::function<void(const TCataloguedPlayer&, int order)> found);

    // Questions asked whose answers have not come back yet.
    int Pending() const { return Waiting; }

private:
    // The door between the threads: a worker posts its answer only while it
    // is open, under its lock, so never to an object already destroyed.
    struct TMailbox {
        std::mutex Lock;
        bool Open = true;
    };

    void Start(std::function<std::function<void()>()> job);

    std::shared_ptr<TMailbox> Mailbox;
    int Waiting = 0;
};
