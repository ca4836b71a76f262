#pragma once
// The main window driven as a person drives it: the window as the program
// entry makes it, every box answered through its messenger, mouse events
// at client pixels.
#include "game/BoardGeometry.h"
#include "platform/SharedLibrary.h"
#include "storage/SettingsFile.h"
#include "ui/BoardArea.h"
#include "ui/HistoryPanel.h"
#include "ui/Palette.h"
#include "ui/Reversi.h"

#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

using Lines = std::vector<std::string>;

// The toggles as a window that never ran shows them.
class TDesignToggles : public TToggleTarget {
public:
    bool IsToggleChecked(ViewToggle toggle) const override {
        return toggle == ViewToggle::Messages || toggle == ViewToggle::HistoryPanel;
    }
    void SetHintsChecked(bool) override {}
    void RunToggleCommand(ViewToggle) override {}
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temporary.isValid());
        Folder = Temporary.path().toStdString() + "/";
    }

    void WriteSettings(bool whiteHuman, const std::string& white, bool blackHuman, const std::string& black,
                       int moveDelay = 0) {
        BoardBlock block{};
        block.Player1IsHuman = whiteHuman;
        block.Player2IsHuman = blackHuman;
        Settings settings;
        settings.LibraryPath = {white, black};
        settings.MoveDelay = moveDelay;
        TDesignToggles toggles;
        ASSERT_TRUE(SaveSettings(Folder, block, settings, toggles));
    }

    // The window as the program entry makes it, with every box answered here.
    GameOutcome Open(const std::string& commandLineGame = {}) {
        Window = std::make_unique<TF>(Folder, commandLineGame);
        Window->Messenger.MessageHook = [this](const TMessage& message) {
            Messages.push_back(message.Text);
            if (OnMessage)
                OnMessage();
            if (!Answers.empty()) {
                const MessageAnswer answer = Answers.front();
                Answers.pop_front();
                return answer;
            }
            return message.Buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
        };
        Window->Messenger.FileHook = [this](const TFileQuestion&) {
            std::optional<std::string> answer = Files.empty() ? std::nullopt : Files.front();
            if (!Files.empty())
                Files.pop_front();
            return answer;
        };
        Window->Messenger.DialogHook = [this](QDialog& dialog) {
            ++Dialogs;
            if (RunDialog)
                return RunDialog(dialog);
            return OnDialog ? OnDialog() : int(QDialog::Rejected);
        };
        Window->show();
        return Window->FormShow();
    }

    TGameController& Game() { return Window->Game(); }

    // Two persons, three moves played.
    void OpenWithThreeMoves() {
        WriteSettings(true, {}, true, {});
        ASSERT_EQ(Open(), GameOutcome::Ready);
        Click(5, 3);
        Click(5, 2);
        Click(4, 2);
    }

    // A press and release of the left button at client pixel (x, y).
    void ClickAt(int x, int y) {
        TBoardArea& area = Window->BoardArea();
        const QPointF at(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, at, area.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, area.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&area, &press);
        QApplication::sendEvent(&area, &release);
    }
    void Click(int row, int column) { ClickAt(SquareEdge(row) + 25, SquareEdge(column) + 25); }

    std::string LabelText(const char* name) { return Window->Label(name)->text().toStdString(); }
    Lines ListLines() {
        Lines lines;
        QListWidget& list = *Window->HistoryPanel().List();
        for (int i = 0; i < list.count(); ++i)
            lines.push_back(list.item(i)->text().toStdString());
        return lines;
    }
    int ListRow() { return Window->HistoryPanel().List()->currentRow(); }

    QTemporaryDir Temporary;
    std::string Folder;
    std::unique_ptr<TF> Window;
    Lines Messages;
    std::deque<MessageAnswer> Answers;  // empty: Yes to questions
    std::deque<std::optional<std::string>> Files;
    std::function<int()> OnDialog;
    std::function<int(QDialog&)> RunDialog;  // takes the dialog itself, before OnDialog
    std::function<void()> OnMessage;          // runs as each box comes up
    int Dialogs = 0;
};

// A person against the gated test player, which holds its first move until
// released; during is run by the window's event loop while it is held. The
// player, in its own process, says so through files in the gate's folder.
class HeldMove : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        setenv("FLIPFIELD_TEST_GATE", Folder.c_str(), 1);
    }
    void TearDown() override { unsetenv("FLIPFIELD_TEST_GATE"); }

    void ClickIntoAHeldMove(const std::function<void()>& during) {
        const auto inside = [this] { return std::filesystem::exists(Folder + "inside"); };
        const auto release = [this] { std::ofstream(Folder + "release") << "release\n"; };
        bool held = false;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (held || !inside())
                return;
            held = true;
            during();
            release();
        });
        poll.start();
        Click(5, 3);
        EXPECT_TRUE(held);
    }
};
