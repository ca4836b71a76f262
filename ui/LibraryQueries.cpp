#include "ui/LibraryQueries.h"

#include <QMetaObject>

#include <thread>

TLibraryQueries::TLibraryQueries(QObject* parent) : QObject(parent), Mailbox(std::make_shared<TMailbox>()) {}

TLibraryQueries::~TLibraryQueries() {
    const std::lock_guard lock(Mailbox->Lock);
    Mailbox->Open = false;
}

void TLibraryQueries::Start(std::function<std::function<void()>()> job) {
    ++Waiting;
    std::thread([mailbox = Mailbox, job = std::move(job), receiver = this] {
        std::function<void()> answer = job();
        const std::lock_guard lock(mailbox->Lock);
        if (!mailbox->Open)
            return;  // the dialog is gone: nobody asks any more
        // An answer posted here and not yet delivered when the receiver is
        // destroyed is dropped with the receiver's pending events.
        QMetaObject::invokeMethod(
            receiver,
            [receiver, answer = std::move(answer)] {
                --receiver->Waiting;
                answer();
            },
            Qt::QueuedConnection);
    }).detach();
}
