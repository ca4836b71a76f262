#pragma once
// A dialog whose FormShow runs once: from its first show, or earlier when a
// test driving it through TMessenger::DialogHook calls FormShow() itself (a
// later show then does not run it again).

#include <QDialog>
#include <QTimer>

class TFormDialog : public QDialog {
public:
    // When FormShow runs on the first show. WithShowEvent: inside the show
    // event, so the dialog appears already filled. OnScreen: once the dialog
    // is on screen, for a FormShow that may raise a message box; the window
    // is mapped only after the show event, and a box raised inside it would
    // stand over a dialog that is not on screen yet.
    enum class ShowTiming { WithShowEvent, OnScreen };

    explicit TFormDialog(QWidget* parent, ShowTiming timing = ShowTiming::WithShowEvent)
        : QDialog(parent), Timing(timing) {}

    void FormShow() {
        if (Shown)
            return;
        Shown = true;
        OnFormShow();
    }

protected:
    // What the dialog does as it is shown.
    virtual void OnFormShow() = 0;
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (Timing == ShowTiming::WithShowEvent)
            FormShow();
        else if (!Shown)
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    FormShow();
            });
    }

private:
    ShowTiming Timing;
    bool Shown = false;
};
