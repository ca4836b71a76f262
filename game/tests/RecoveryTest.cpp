// The game in progress kept in a recovery file: written as the game
// changes, gone at its end and at a normal close, offered and restored
// after a kill, never offered while its own copy still runs, and a damaged
// or unwritable file never in the way of play.

#include "game/tests/GameFixture.h"

#include "storage/FileBytes.h"
#include "storage/RecoveryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Texts = std::vector<std::string>;

const char* const RestoreQuestion = "Восстановить прерванную партию?";
const char* const DamagedNotice = "Не удалось восстановить прерванную партию: файл восстановления повреждён";

std::vector<std::uint8_t> BytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Plays the first square, in row-major order, that the side to move may play.
void PlayFirstLegal(TGameController& game) {
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (game.IsLegalForSideToMove(row, column)) {
                game.FormClick(50 * (row + 1) + 25, 50 * (column + 1) + 25);
                return;
            }
    FAIL() << "no legal square";
}

class Recovery : public GameFixture {
protected:
    // Another copy of the program on the same data folder.
    std::unique_ptr<TGameController> Copy(TFakeView& view) {
        auto game = std::make_unique<TGameController>(view, Folder);
        view.Controller = game.get();
        game->KeepGameOnDisk();
        return game;
    }
    // The fixture's game, kept on disk and started.
    void StartKept(const PlayerSetup& white, const PlayerSetup& black, TFileWriter writer = {}) {
        WriteSettings(white, black);
        Game->KeepGameOnDisk(std::move(writer));
        ASSERT_EQ(Game->StartUp(), GameOutcome::Ready);
    }
    // The game as a saved game holds it.
    std::vector<std::uint8_t> Saved(const TGameController& game) {
        const std::string path = Folder + "compare.rvr";
        EXPECT_TRUE(game.SaveGameTo(path));
        return BytesOf(path);
    }
    RecoveredGame OnDisk(const std::string& path) const {
        RecoveredGame game;
        EXPECT_TRUE(DecodeRecoveryFile(BytesOf(path), game)) << path;
        return game;
    }
    Texts RecoveryFiles() const {
        Texts names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder))
            if (const std::string name = entry.path().filename().string(); name.starts_with("recovery-"))
                names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Recovery, WrittenAsTheGameChangesAndGoneWhenItEnds) {
    StartKept(Person, Person);
    const std::string path = Game->RecoveryFilePath();
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing played, nothing to lose

    Click(5, 3);
    RecoveredGame kept = OnDisk(path);
    EXPECT_EQ(kept.Game.Cells, Game->BoardBlock().Cells);
    EXPECT_EQ(kept.Game.SideToMove, Black);
    EXPECT_EQ(kept.Game.Lines, Game->HistoryLines());
    EXPECT_EQ(kept.IsHuman, (std::array<bool, 2>{true, true}));

    // A pass keeps the mover to move; the last move ends the game 6:0.
    SetPosition(BoardFrom({"WB......", "........", "WB......", "........", "........", "........",
                           "........", "........"}),
                White);
    Click(0, 2);
    kept = OnDisk(path);
    EXPECT_EQ(kept.Game.Cells, Game->BoardBlock().Cells);
    EXPECT_EQ(kept.Game.SideToMove, White);
    Click(2, 2);
    ASSERT_TRUE(Game->BoardBlock().GameStopped);
    EXPECT_FALSE(std::filesystem::exists(path));

    // A new game with a move is kept again; the players' change is written.
    Game->N4Click();
    Click(5, 3);
    EXPECT_TRUE(std::filesystem::exists(path));
    WriteSettings(Person, Computer(MINIMAL_PATH));
    ASSERT_TRUE(Game->ReadSettingsNow());
    Game->RunCommand([&] { ASSERT_EQ(Game->PlayersChanged(), GameOutcome::Ready); });
    kept = OnDisk(path);
    EXPECT_EQ(kept.IsHuman, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(kept.LibraryPath[1], MINIMAL_PATH);
}

TEST_F(Recovery, GoneAtANormalCloseWhateverTheAnswer) {
    const struct {
        const char* What;
        MessageAnswer Answer;
        std::optional<std::string> SaveAs;
        bool Closes;
    } cases[] = {
        {"Cancel", MessageAnswer::Cancel, std::nullopt, false},
        {"Yes, the save dialog cancelled", MessageAnswer::Yes, std::nullopt, false},
        {"No", MessageAnswer::No, std::nullopt, true},
        {"Yes, saved", MessageAnswer::Yes, Folder + "saved.rvr", true},
    };
    WriteSettings(Person, Person);
    for (const auto& c : cases) {
        TFakeView view;
        auto game = Copy(view);
        ASSERT_EQ(game->StartUp(), GameOutcome::Ready);
        PlayFirstLegal(*game);
        const std::string path = game->RecoveryFilePath();
        ASSERT_TRUE(std::filesystem::exists(path)) << c.What;
        view.Answers = {c.Answer};
        view.GameFiles = {c.SaveAs};
        EXPECT_EQ(game->FormCloseQuery(), c.Closes) << c.What;
        EXPECT_EQ(std::filesystem::exists(path), !c.Closes) << c.What;
        if (c.Closes) {
            PlayFirstLegal(*game);  // a turn loop unwinding after the close writes nothing
            EXPECT_TRUE(RecoveryFiles().empty()) << c.What;
        }
        game.reset();  // the end of the program removes the rest
        EXPECT_TRUE(RecoveryFiles().empty()) << c.What;
    }
}

TEST_F(Recovery, RestoresExactlyTheGameBeforeTheKill) {
    StartKept(Person, Person);
    for (int move = 0; move < 5; ++move)
        PlayFirstLegal(*Game);
    // An earlier position shown: the kill comes while the user looks back.
    Game->RunCommand([&] { ASSERT_EQ(Game->LVClick(2), GameOutcome::Ready); });
    const std::vector<std::uint8_t> before = Saved(*Game);
    const Texts lines = Game->HistoryLines();
    const int highlighted = Game->HighlightedLine();
    const std::string killed = Game->RecoveryFilePath();
    TControllerTestAccess::Kill(Game);

    TFakeView view;
    auto restored = Copy(view);
    ASSERT_EQ(restored->StartUp(), GameOutcome::Ready);
    ASSERT_EQ(view.MessageTexts(), Texts{RestoreQuestion});
    EXPECT_EQ(view.Messages[0].Caption, "Вопрос");
    EXPECT_EQ(view.Messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(view.Messages[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(Saved(*restored), before);
    EXPECT_EQ(restored->HistoryLines(), lines);
    EXPECT_EQ(restored->HighlightedLine(), highlighted);
    EXPECT_EQ(restored->BoardBlock().ViewingHistory, 1);
    EXPECT_EQ(restored->BoardBlock().GameStopped, 0);
    EXPECT_EQ(view.WhiteScore.empty(), false);
    EXPECT_EQ(view.HeldScheduled, 0);  // a person to move: nothing starts by itself
    // The game moved into the new copy's own file; the old one is gone.
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_EQ(OnDisk(restored->RecoveryFilePath()).Game.Lines, lines);
    EXPECT_EQ(RecoveryFiles().size(), 2u);  // the new copy's file and its lock

    // Play goes on from the last position.
    restored->SB4Click();
    PlayFirstLegal(*restored);
    EXPECT_EQ(restored->HistoryLines().size(), lines.size() + 1);
}

TEST_F(Recovery, AComputerToMoveMovesOnceTheWindowRuns) {
    // Killed while Black, a computer, thought about its answer to White's
    // first move: the file holds that move with Black to move.
    StartKept(Person, Person);
    Click(5, 3);
    const std::string killed = Game->RecoveryFilePath();
    RecoveredGame thinking = OnDisk(killed);
    thinking.IsHuman = {true, false};
    thinking.LibraryPath = {"", MINIMAL_PATH};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeRecoveryFile(thinking, bytes));
    TControllerTestAccess::Kill(Game);
    WriteFile(killed, bytes);
    WriteSettings(Person, Person);

    TFakeView view;
    auto restored = Copy(view);
    ASSERT_EQ(restored->StartUp(), GameOutcome::Ready);
    ASSERT_EQ(view.MessageTexts(), Texts{RestoreQuestion});
    ASSERT_TRUE(restored->Players()[1]);
    EXPECT_FALSE(restored->Players()[1]->IsHuman);
    EXPECT_EQ(restored->Settings().LibraryPath[1], MINIMAL_PATH);  // the settings now name it
    EXPECT_EQ(restored->BoardBlock().Player2IsHuman, 0);
    EXPECT_EQ(restored->BoardBlock().SideToMove, Black);
    EXPECT_EQ(restored->HistoryLines(), thinking.Game.Lines);
    // Not inside the start-up: once the window's event loop runs.
    ASSERT_EQ(view.HeldScheduled, 1);
    restored->RunHeldCommands();
    EXPECT_EQ(restored->HistoryLines().size(), thinking.Game.Lines.size() + 1);
    EXPECT_EQ(restored->BoardBlock().SideToMove, White);
    EXPECT_EQ(OnDisk(restored->RecoveryFilePath()).Game.Lines, restored->HistoryLines());
}

TEST_F(Recovery, AComputerThatNoLongerBindsLeavesTheGameForTheNextStart) {
    StartKept(Person, Person);
    Click(5, 3);
    const std::string killed = Game->RecoveryFilePath();
    RecoveredGame game = OnDisk(killed);
    game.IsHuman = {true, false};
    game.LibraryPath = {"", NO_INIT_PATH};  // loads, but cannot bind
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeRecoveryFile(game, bytes));
    TControllerTestAccess::Kill(Game);
    WriteFile(killed, bytes);

    TFakeView view;
    view.OnPlayerDialog = [&] {
        WriteSettings(Person, Person);
        return true;
    };
    auto restarted = Copy(view);
    EXPECT_EQ(restarted->StartUp(), GameOutcome::Restarted);
    EXPECT_EQ(view.PlayerDialogs, 1);
    EXPECT_EQ(view.MessageTexts(), Texts{RestoreQuestion});  // asked once, not again by the restart
    EXPECT_EQ(restarted->BoardBlock().Cells, StartPosition());
    EXPECT_EQ(BytesOf(killed), bytes);
    restarted.reset();

    TFakeView later;
    later.Answers = {MessageAnswer::No};
    auto next = Copy(later);
    ASSERT_EQ(next->StartUp(), GameOutcome::Ready);
    EXPECT_EQ(later.MessageTexts(), Texts{RestoreQuestion});
    EXPECT_FALSE(std::filesystem::exists(killed));
}

TEST_F(Recovery, TwoCopiesKeepTheirOwnGamesAndOnlyADeadOnesIsOffered) {
    StartKept(Person, Person);
    Click(5, 3);
    TFakeView secondView;
    auto second = Copy(secondView);
    ASSERT_EQ(second->StartUp(), GameOutcome::Ready);
    EXPECT_TRUE(secondView.Messages.empty());  // the first copy is still playing its game
    PlayFirstLegal(*second);
    PlayFirstLegal(*second);
    const std::string first = Game->RecoveryFilePath(), other = second->RecoveryFilePath();
    EXPECT_NE(first, other);
    EXPECT_EQ(OnDisk(first).Game.Lines.size(), 3u);
    EXPECT_EQ(OnDisk(other).Game.Lines.size(), 4u);

    // Left behind by copies long gone: a lock alone, an unfinished write.
    WriteFile(Folder + "recovery-77.lock", {});
    WriteFile(Folder + "recovery-78.rvr.4e-1f.tmp", {1, 2, 3});

    TControllerTestAccess::Kill(Game);
    TFakeView thirdView;
    thirdView.Answers = {MessageAnswer::No};
    auto third = Copy(thirdView);
    ASSERT_EQ(third->StartUp(), GameOutcome::Ready);
    EXPECT_EQ(thirdView.MessageTexts(), Texts{RestoreQuestion});  // the dead copy's game only
    EXPECT_FALSE(std::filesystem::exists(first));                  // No removes it
    EXPECT_EQ(third->BoardBlock().Cells, StartPosition());
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_FALSE(std::filesystem::exists(Folder + "recovery-77.lock"));
    EXPECT_FALSE(std::filesystem::exists(Folder + "recovery-78.rvr.4e-1f.tmp"));

    TFakeView fourthView;
    auto fourth = Copy(fourthView);
    ASSERT_EQ(fourth->StartUp(), GameOutcome::Ready);
    EXPECT_TRUE(fourthView.Messages.empty());
}

TEST_F(Recovery, ADamagedFileIsReportedAndRemoved) {
    StartKept(Person, Person);
    PlayFirstLegal(*Game);
    const std::vector<std::uint8_t> good = BytesOf(Game->RecoveryFilePath());
    std::vector<std::uint8_t> flipped = good, plain = Saved(*Game);
    flipped[100] ^= 1;
    const struct {
        const char* What;
        std::vector<std::uint8_t> Bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short", {good.begin(), good.end() - 10}},
        {"a byte changed", flipped},
        {"a saved game without the tail", plain},
    };
    Game.reset();
    for (const auto& c : cases) {
        const std::string path = Folder + "recovery-99.rvr";
        WriteFile(path, c.Bytes);
        TFakeView view;
        auto game = Copy(view);
        ASSERT_EQ(game->StartUp(), GameOutcome::Ready) << c.What;
        ASSERT_EQ(view.MessageTexts(), Texts{DamagedNotice}) << c.What;
        EXPECT_EQ(view.Messages[0].Caption, "Ошибка");
        EXPECT_FALSE(std::filesystem::exists(path)) << c.What;
        EXPECT_EQ(game->BoardBlock().Cells, StartPosition()) << c.What;
    }
}

TEST_F(Recovery, FailedWritesNeverStopPlayAndKeepTheStateBefore) {
    // Every write after the first dies between the write and the rename:
    // the temporary is there, the file is not replaced.
    int writes = 0;
    StartKept(Person, Person, [&](const std::string& path, std::span<const std::uint8_t> bytes) {
        if (++writes == 1)
            return ReplaceFile(path, bytes);
        WriteFile(path + ".1-" + std::to_string(writes) + ".tmp", {bytes.begin(), bytes.end()});
        return false;
    });
    PlayFirstLegal(*Game);
    const std::vector<std::uint8_t> afterFirst = Saved(*Game);
    for (int move = 0; move < 3; ++move)
        PlayFirstLegal(*Game);
    EXPECT_EQ(Game->HistoryLines().size(), 6u);  // every move played
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_EQ(writes, 4);
    TControllerTestAccess::Kill(Game);

    TFakeView view;
    auto restored = Copy(view);
    ASSERT_EQ(restored->StartUp(), GameOutcome::Ready);
    ASSERT_EQ(view.MessageTexts(), Texts{RestoreQuestion});
    EXPECT_EQ(Saved(*restored), afterFirst);
    EXPECT_EQ(RecoveryFiles().size(), 2u);  // the unfinished writes went with the old file
}

TEST_F(Recovery, TheQuestionComesBeforeTheCommandLineGame) {
    StartKept(Person, Person);
    PlayFirstLegal(*Game);
    const std::string named = Folder + "named.rvr";
    ASSERT_TRUE(Game->SaveGameTo(named));
    PlayFirstLegal(*Game);
    const std::vector<std::uint8_t> interrupted = Saved(*Game);
    const std::string killed = Game->RecoveryFilePath();
    const std::vector<std::uint8_t> file = BytesOf(killed);
    TControllerTestAccess::Kill(Game);

    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        WriteFile(killed, file);
        TFakeView view;
        view.Answers = {answer};
        auto game = Copy(view);
        game->SetCommandLineGame(named);
        ASSERT_EQ(game->StartUp(), GameOutcome::Ready);
        EXPECT_EQ(view.MessageTexts(), Texts{RestoreQuestion});
        // Yes: the interrupted game, and the named one stays on disk; No: the named game.
        EXPECT_EQ(Saved(*game), answer == MessageAnswer::Yes ? interrupted : BytesOf(named));
    }
}

}  // namespace
