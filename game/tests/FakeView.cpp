/*
 * Implements the test window's recording and scripting. Draw calls become strings in Events, and
 * message boxes are logged in Messages and answered from the Answers queue. The pump, wait and
 * pause calls each raise their own counter and pass it to their hook. A hook that returns true is
 * cleared, and OnMessage runs once, inside the first box whose text matches MessageCommandText.
 */
#include "game/tests/FakeView.h"

void TFakeView::DrawDisc(int row, int column) {
    Events.push_back("DrawDisc " + std::to_string(row) + " " + std::to_string(column));
}

void TFakeView::ShowScore(const std::string& whiteText, const std::string& blackText) {
    WhiteScore = whiteText;
    BlackScore = blackText;
}

MessageAnswer TFakeView::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                     MessageButtons buttons) {
    Messages.push_back({text, caption, icon, buttons});
    if (OnMessage && text == MessageCommandText) {
        // The command is moved out and the field cleared before it runs. A command that shows
        // another box with the same text therefore does not run again, unless it sets OnMessage
        // anew.
        auto command = std::move(OnMessage);
        OnMessage = nullptr;
        command();
    }
    if (!Answers.empty()) {
        const MessageAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // With no scripted answer left, an Ok-only box gets Ok and any other box gets Yes.
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

namespace {

void RunHook(std::function<bool(int)>& hook, int number) {
    if (hook) {
        auto command = hook;  // the command may replace the hook
        // A true result clears the field, even if the command has just put a new hook there.
        if (command(number))
            hook = nullptr;
    }
}

}  // namespace

// The count is raised before the hook runs, so the first pump passes 1.
void TFakeView::PumpMessages() { RunHook(OnPump, ++Pumps); }

void TFakeView::WaitForCall(TPlayerCall& call) {
    // The hook runs before call.Wait(), while the plug-in call is still pending.
    RunHook(OnWait, ++Waits);
    call.Wait();
}

void TFakeView::Pause(int milliseconds) {
    Events.push_back("Pause " + std::to_string(milliseconds));
    RunHook(OnPause, ++Pauses);
}

bool TFakeView::RunPlayerDialog() {
    ++PlayerDialogs;
    return OnPlayerDialog ? OnPlayerDialog() : false;
}

std::optional<std::string> TFakeView::AskGameFile(bool save) {
    Events.push_back(save ? "AskSave" : "AskOpen");
    // An empty queue stands for Cancel.
    if (GameFiles.empty())
        return std::nullopt;
    std::optional<std::string> answer = GameFiles.front();
    GameFiles.pop_front();
    return answer;
}

void TFakeView::DrawEmptySquare(int row, int column) {
    Events.push_back("DrawEmptySquare " + std::to_string(row) + " " + std::to_string(column));
}

void TFakeView::DrawHighlight(int row, int column) {
    Events.push_back("DrawHighlight " + std::to_string(row) + " " + std::to_string(column));
}

std::vector<std::string> TFakeView::MessageTexts() const {
    std::vector<std::string> texts;
    for (const ShownMessage& message : Messages)
        texts.push_back(message.Text);
    return texts;
}

std::vector<std::string> TFakeView::EventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> events;
    for (const std::string& event : Events)
        if (event.rfind(prefix, 0) == 0)
            events.push_back(event);
    return events;
}
