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
        auto command = std::move(OnMessage);
        OnMessage = nullptr;
        command();
    }
    if (!Answers.empty()) {
        const MessageAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

void TFakeView::PumpMessages() {
    ++Pumps;
    if (OnPump) {
        auto command = OnPump;  // the command may replace OnPump
        if (command(Pumps))
            OnPump = nullptr;
    }
}

bool TFakeView::RunPlayerDialog() {
    ++PlayerDialogs;
    return OnPlayerDialog ? OnPlayerDialog() : false;
}

void TFakeView::Restart() {
    ++Restarts;
    Controller->PrepareStartUp();
    Controller->StartNewGame(false);
    Controller->BoardBlock.ViewingHistory = 0;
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
