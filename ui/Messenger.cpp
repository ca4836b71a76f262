/*
 * Each method first gives its question to the matching hook when one is set, and otherwise shows
 * the Qt dialog modally. The Qt answer is then turned into the game's own value: an answer enum, a
 * path or a colour, with nothing for Cancel.
 */
#include "ui/Messenger.h"

#include "ui/PathNames.h"

#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

// MessageIcon::Information, and any value not listed, shows the information icon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: break;
    }
    return QMessageBox::Information;
}

}  // namespace

MessageAnswer TMessenger::Ask(QWidget* parent, const TMessage& message) {
    if (MessageHook)
        return MessageHook(message);
    // Starts with no buttons, so only those added below appear.
    QMessageBox box(BoxIcon(message.Icon), QString::fromStdString(message.Caption),
                    QString::fromStdString(message.Text), QMessageBox::NoButton, parent);
    // Buttons are added in the order the game's users know, whatever the
    // desktop's own button order.
    struct TButton {
        QMessageBox::StandardButton Role;
        const char* Text;
        MessageAnswer Answer;
    };
    std::vector<TButton> buttons;
    switch (message.Buttons) {
    case MessageButtons::Ok: buttons = {{QMessageBox::Ok, "OK", MessageAnswer::Ok}}; break;
    case MessageButtons::YesNo:
        buttons = {{QMessageBox::Yes, "Да", MessageAnswer::Yes}, {QMessageBox::No, "Нет", MessageAnswer::No}};
        break;
    case MessageButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, "Да", MessageAnswer::Yes},
                   {QMessageBox::No, "Нет", MessageAnswer::No},
                   {QMessageBox::Cancel, "Отмена", MessageAnswer::Cancel}};
        break;
    }
    // Adding by standard role keeps that role as what exec returns. Only the shown text becomes
    // Russian.
    for (const TButton& button : buttons)
        box.addButton(button.Role)->setText(QString::fromUtf8(button.Text));
    // The first button, OK or Yes, is the default.
    box.setDefaultButton(static_cast<QMessageBox::StandardButton>(buttons.front().Role));
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const TButton& button : buttons)
        if (button.Role == pressed)
            return button.Answer;
    // The close box: No for a Yes/No question, Cancel where there is one.
    switch (message.Buttons) {
    // Closing an OK box still counts as OK.
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::YesNoCancel: break;
    }
    return MessageAnswer::Cancel;
}

// Tests set DialogHook to drive a dialog without a modal loop.
int TMessenger::Exec(QDialog& dialog) {
    if (DialogHook)
        return DialogHook(dialog);
    return dialog.exec();
}

std::optional<std::string> TMessenger::ChooseFile(QWidget* parent, const TFileQuestion& question) {
    if (FileHook)
        return FileHook(question);
    QFileDialog dialog(parent, QString::fromStdString(question.Title),
                       PathText(question.Path),
                       QString::fromStdString(question.Filter));
    dialog.setAcceptMode(question.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name; opening accepts only an existing file.
    dialog.setFileMode(question.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets one: "game" becomes "game.rvr" for the suffix "rvr".
    dialog.setDefaultSuffix(QString::fromStdString(question.DefaultSuffix));
    // Cancel, or an accept with no file selected, gives nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathBytes(dialog.selectedFiles().constFirst());
}

std::optional<QColor> TMessenger::ChooseColour(QWidget* parent, QColor initial) {
    if (ColourHook)
        return ColourHook(initial);
    // QColorDialog::getColor returns an invalid colour when the user cancels.
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}
