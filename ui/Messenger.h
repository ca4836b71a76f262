#pragma once
// Every message box and modal dialog of the program goes through the
// window's one TMessenger, so that tests answer them through a hook instead
// of timers, and the boxes look alike everywhere: the caption, icon and
// buttons the game asks for, with Russian button texts in Windows order.

#include "game/GameView.h"

#include <QColor>

#include <functional>
#include <optional>
#include <string>

class QDialog;
class QWidget;

struct TMessage {
    std::string Text;
    std::string Caption;
    MessageIcon Icon = MessageIcon::Information;
    MessageButtons Buttons = MessageButtons::Ok;
};

// A file chooser: open (the file must exist) or save (asks before replacing).
struct TFileQuestion {
    std::string Title;
    std::string Filter;         // Qt form: "Сохранённые игры (*.rvr)"
    std::string DefaultSuffix;  // without the dot: "rvr"
    std::string Path;           // the file name to start with, may be empty
    bool Save = false;
};

class TMessenger {
public:
    // When set, answers every message box instead of the user.
    std::function<MessageAnswer(const TMessage&)> MessageHook;
    // When set, runs every modal dialog instead of QDialog::exec and gives
    // its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog&)> DialogHook;
    // When set, answers every file chooser: a path, or nothing for Cancel.
    std::function<std::optional<std::string>(const TFileQuestion&)> FileHook;
    // When set, answers every colour chooser: a colour, or nothing for Cancel.
    std::function<std::optional<QColor>(QColor)> ColourHook;

    MessageAnswer Ask(QWidget* parent, const TMessage& message);
    MessageAnswer Ask(QWidget* parent, const std::string& text, const std::string& caption,
                      MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
        return Ask(parent, TMessage{text, caption, icon, buttons});
    }
    // The error box that every failure shows: caption "Ошибка", error icon, OK.
    void Error(QWidget* parent, const std::string& text) { Ask(parent, text, "Ошибка", MessageIcon::Error); }
    // Shows dialog modally and gives its result.
    int Exec(QDialog& dialog);
    // A path in the platform's own file name bytes (UTF-8 on Linux), or
    // nothing when the user cancelled.
    std::optional<std::string> ChooseFile(QWidget* parent, const TFileQuestion& question);
    std::optional<QColor> ChooseColour(QWidget* parent, QColor initial);
};
