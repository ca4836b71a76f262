// The start-up's registration and command-line steps, as far as the game
// core sees them: the saved game arrives as one path (ui/main.cpp takes the
// first argument whole and drops the rest).

#include "game/tests/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

class CommandLine : public GameFixture {};

TEST_F(CommandLine, NoArgumentLoadsNothingAndSaysNothing) {
    WriteSettings(Person, Person);
    ASSERT_EQ(Game->StartUp(), GameOutcome::Ready);
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_EQ(Game->BoardBlock().Cells, StartPosition());
    EXPECT_EQ(Game->HistoryIndex(), 0);
    EXPECT_EQ(View.Events.back(), "DrawBoard");
}

// Only a controller whose files live beside the running program registers
// it; this one lives in a temporary folder and must leave the desktop alone.
TEST_F(CommandLine, AGameKeptAwayFromTheProgramRegistersNothing) {
    const std::string data = Folder + "data";
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    WriteSettings(Person, Person);
    const GameOutcome outcome = Game->StartUp();
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(outcome, GameOutcome::Ready);
    EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
