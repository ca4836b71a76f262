/*
 * Sets up the dialogs' tests. Each test gets a fresh temporary folder with a TGameController on
 * it, a fake view and a fake colour target linked back to that controller, and a TMessenger whose
 * hooks record every box, file question and colour chooser. Boxes take their answers from the
 * Answers queue first, file questions get ChosenFile and choosers get ChosenColour. WriteSettings
 * writes "sv.dat" before a dialog opens. OpenPlayers then builds and shows the player dialog and
 * waits for it. The libraries answer as queued calls from other threads, so Settle and Save run
 * the event loop, for at most a minute, until no query is pending.
 */
#pragma once
// The dialogs' tests: a controller on a temporary program folder, a fake
// window, and a messenger whose hooks answer every box and chooser.
#include "game/GameController.h"
#include "game/tests/ControllerTestAccess.h"
#include "game/tests/FakeView.h"
#include "storage/AnalysisSettingsFile.h"
#include "storage/SettingsFile.h"
#include "ui/ColourTarget.h"
#include "ui/Messenger.h"
#include "ui/PlayerSelect.h"

#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Stands in for the window's colours. It returns fixed applied colours for the dialog to show,
// counts applies and records the record's board colour at each one. Game must be set first, as
// SetUp does.
class TFakeColours : public TColourTarget {
public:
    std::uint32_t FreeSpace = 0x00112233;
    std::uint32_t HistoryPanel = 0x00445566;
    int Applies = 0;
    std::uint32_t AppliedBoard = 0;  // the record's board colour at the last apply
    TGameController* Game = nullptr;

    std::uint32_t AppliedFreeSpaceColour() const override { return FreeSpace; }
    std::uint32_t AppliedHistoryPanelColour() const override { return HistoryPanel; }
    void ApplyColours() override {
        ++Applies;
        AppliedBoard = Game->Settings().BoardColour;
    }
};

// Returns the whole file as bytes; a file that cannot be opened gives an empty string.
inline std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// EXPECT rather than ASSERT: a missing child is reported by name and the test goes on, with the
// caller getting null.
template <class Widget>
Widget* Child(QWidget& dialog, const char* name) {
    auto* child = dialog.findChild<Widget*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline std::string LabelText(QWidget& dialog, const char* name) { return Child<QLabel>(dialog, name)->text().toStdString(); }

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temporary.isValid());
        Folder = Temporary.path().toStdString() + "/";
        // The controller works on the temporary folder; the view and fake colours get pointers
        // back to it.
        Game = std::make_unique<TGameController>(View, Folder);
        View.Controller = Game.get();
        Colours.Game = Game.get();
        // Every box is recorded. Queued Answers are used first, in order; after that, Ok boxes get
        // Ok and questions get Yes.
        Messenger.MessageHook = [this](const TMessage& message) {
            Messages.push_back(message);
            if (!Answers.empty()) {
                const MessageAnswer answer = Answers.front();
                Answers.pop_front();
                return answer;
            }
            return message.Buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
        };
        // Every file question is recorded and answered with ChosenFile; nullopt acts as a cancel.
        Messenger.FileHook = [this](const TFileQuestion& question) {
            Questions.push_back(question);
            return ChosenFile;
        };
        // The colour offered is ignored; nullopt acts as a cancelled chooser.
        Messenger.ColourHook = [this](QColor) { return ChosenColour; };
    }

    // "sv.dat" as a previous run left it.
    void WriteSettings(bool humanOne, const std::string& libraryOne, bool humanTwo, const std::string& libraryTwo,
                       std::int32_t moveDelay = 400) {
        // A zeroed block. SaveWindowState 1 and BoardColour 0x00123456 are the values tests
        // compare against. An ASSERT here ends only this helper.
        BoardBlock block{};
        block.Player1IsHuman = humanOne;
        block.Player2IsHuman = humanTwo;
        block.SaveWindowState = 1;
        Settings settings;
        settings.LibraryPath = {libraryOne, libraryTwo};
        settings.MoveDelay = moveDelay;
        settings.BoardColour = 0x00123456;
        ASSERT_TRUE(SaveSettings(Folder, block, settings, View));
    }

    // A player dialog as the window shows it, once its libraries answered.
    std::unique_ptr<TSF> OpenPlayers() {
        // No parent; the dialog shares the fixture's controller, messenger and colours.
        auto dialog = std::make_unique<TSF>(nullptr, *Game, Messenger, Colours);
        dialog->FormShow();
        Settle(*dialog);
        return dialog;
    }

    // Runs the event loop until until() holds: the libraries' answers come
    // from other threads as queued calls. False after a generous minute.
    static bool WaitUntil(const std::function<bool()>& until) {
        const QDeadlineTimer deadline(60000);
        while (!until() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Checked again after the loop, so a condition met during the last pump counts.
        return until();
    }
    static void Settle(TSF& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return dialog.PendingQueries() == 0; })) << "a library never answered";
    }
    // "Сохранить", and its checks' answer.
    static void Save(TSF& dialog) {
        // SBClick only starts the checks; the libraries answer later, so Save settles before tests
        // look.
        dialog.SBClick();
        Settle(dialog);
    }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const TMessage& message : Messages)
            texts.push_back(message.Text);
        return texts;
    }

    QTemporaryDir Temporary;
    std::string Folder;
    TFakeView View;
    std::unique_ptr<TGameController> Game;
    TMessenger Messenger;
    TFakeColours Colours;
    std::vector<TMessage> Messages;
    std::deque<MessageAnswer> Answers;  // empty: Yes to questions
    std::vector<TFileQuestion> Questions;
    std::optional<std::string> ChosenFile;
    std::optional<QColor> ChosenColour;
};
