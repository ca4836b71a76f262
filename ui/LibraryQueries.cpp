/*
 * Runs each library question on a detached thread of its own and brings its answer back to this
 * object's thread as a queued call. Start takes a job that does the slow work off the window
 * thread and returns the answer to run later. Run splits this into work plus answer. FindPlayers
 * chains two Runs: list the files, then describe each one. The shared mailbox is the only state
 * the threads and the object both touch, and the destructor closes it.
 */
#include "ui/LibraryQueries.h"

#include "host/PlayerCatalogue.h"

#include <QMetaObject>

#include <optional>
#include <thread>

// The mailbox is shared, so it outlives this object for as long as any worker still holds a copy.
TLibraryQueries::TLibraryQueries(QObject* parent) : QObject(parent), Mailbox(std::make_shared<TMailbox>()) {}

TLibraryQueries::~TLibraryQueries() {
    // Closing it under the lock means a worker holding the lock has either posted already or will
    // find it closed.
    const std::lock_guard lock(Mailbox->Lock);
    Mailbox->Open = false;
}

void TLibraryQueries::Start(std::function<std::function<void()>()> job) {
    ++Waiting;
    std::thread([mailbox = Mailbox, job = std::move(job), receiver = this] {
        // The job runs without the lock, so one slow library holds back neither the other workers
        // nor the destructor.
        std::function<void()> answer = job();
        const std::lock_guard lock(mailbox->Lock);
        if (!mailbox->Open)
            return;  // the dialog is gone: nobody asks any more
        // An answer posted here and not yet delivered when the receiver is
        // destroyed is dropped with the receiver's pending events.
        QMetaObject::invokeMethod(
            receiver,
            [receiver, answer = std::move(answer)] {
                // Counted down before the answer runs, so an answer that starts another question
                // is counted again by Start.
                --receiver->Waiting;
                answer();
            },
            Qt::QueuedConnection);
    }).detach();
}

void TLibraryQueries::FindPlayers(const std::vector<std::string>& folders,
                                  std::function<void(const TCataloguedPlayer&, int order)> found) {
    // Runs on the window thread as the answer to the file search, then asks each file on its own
    // thread.
    const auto describe = [this, found](const std::vector<std::string>& files) {
        // With three files, orders 0, 1 and 2 go out at once, and found may come back in any order
        // or not at all.
        for (std::size_t order = 0; order < files.size(); ++order)
            Run<std::optional<TCataloguedPlayer>>([file = files[order]] { return DescribePlayer(file); },
                                                  [found, order](const std::optional<TCataloguedPlayer>& player) {
                                                      if (player)
                                                          found(*player, int(order));
                                                  });
    };
    Run<std::vector<std::string>>([folders] { return FindPlayerFiles(folders); }, describe);
}
