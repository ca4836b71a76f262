#pragma once
// A dialog whose FormShow runs once: from its first showEvent, or earlier
// when a test driving it through TMessenger::DialogHook calls FormShow()
// itself (a later show then does not run it again).

#include <QDialog>

class TFormDialog : public QDialog {
public:
    using QDialog::QDialog;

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
        FormShow();
    }

private:
    bool Shown = false;
};
