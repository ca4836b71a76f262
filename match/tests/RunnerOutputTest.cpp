// flipfield-match's standard output holds its results alone: what a library
// prints goes to standard error, under the library's name and within a cap.

#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Whether text is one JSON value and nothing else but white space: enough
// of the grammar to tell a result that something was written into.
class TJsonCheck {
public:
    explicit TJsonCheck(const std::string& text) : Text(text) {}
    bool Whole() {
        const bool value = Value();
        Space();
        return value && At == Text.size();
    }

private:
    void Space() {
        while (At < Text.size() && std::isspace(static_cast<unsigned char>(Text[At])))
            ++At;
    }
    bool Take(char c) {
        Space();
        if (At >= Text.size() || Text[At] != c)
            return false;
        ++At;
        return true;
    }
    bool String() {
        if (!Take('"'))
            return false;
        for (; At < Text.size() && Text[At] != '"'; ++At) {
            if (static_cast<unsigned char>(Text[At]) < 0x20)
                return false;
            if (Text[At] == '\\')
                ++At;
        }
        return At++ < Text.size();
    }
    template <class TItem>
    bool List(char open, char close, TItem item) {
        if (!Take(open))
            return false;
        if (Take(close))
            return true;
        do
            if (!item())
                return false;
        while (Take(','));
        return Take(close);
    }
    bool Value() {
        Space();
        if (At >= Text.size())
            return false;
        const char c = Text[At];
        if (c == '{')
            return List('{', '}', [this] { return String() && Take(':') && Value(); });
        if (c == '[')
            return List('[', ']', [this] { return Value(); });
        if (c == '"')
            return String();
        for (const char* word : {"true", "false", "null"})
            if (Text.compare(At, std::string(word).size(), word) == 0) {
                At += std::string(word).size();
                return true;
            }
        const std::size_t start = At;
        while (At < Text.size() && std::string("+-.0123456789eE").find(Text[At]) != std::string::npos)
            ++At;
        return At > start;
    }

    const std::string& Text;
    std::size_t At = 0;
};

TEST(RunnerOutput, ALibrarysPrintingGoesToStandardErrorUnderItsNameAndCapped) {
    const std::string out = testing::TempDir() + "flipfield-match-out.json";
    const std::string err = testing::TempDir() + "flipfield-match-err.txt";
    std::string command = std::string("\"") + MATCH_RUNNER_PATH + "\" \"" + FIRST_PLAYER + "\" \"" + CHATTY_PLAYER +
                          "\" --games 2 --json >\"" + out + "\" 2>\"" + err + "\"";
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd /c takes the outer quotes off
#endif
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string results = Contents(out);
    EXPECT_TRUE(TJsonCheck(results).Whole()) << results.substr(0, 2000);
    EXPECT_NE(results.find("\"games\":2"), std::string::npos) << results.substr(0, 2000);
    EXPECT_EQ(results.find("Chatty move"), std::string::npos);

    std::string errors = Contents(err);
    std::erase(errors, '\r');  // Windows' text mode ends the lines with CR LF
    const std::string label = "[Chatty" + std::string(SharedLibrarySuffix) + "] ";
    for (const std::string& line : {label + "Chatty move 1 on stdout\n", label + "Chatty move 1 on stderr\n",
                                    label + "(more than 1 MiB of output: the rest is dropped)\n"})
        EXPECT_NE(errors.find(line), std::string::npos) << line;
    // Two games, each player process cut off at 1 MiB of the 8 MiB written.
    EXPECT_LT(errors.size(), std::size_t(3) << 20);
}

}  // namespace
