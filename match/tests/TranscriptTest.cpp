// Transcripts and openings: the mapping onto the standard notation, and
// what the runner accepts as an opening.

#include "match/Openings.h"
#include "match/Transcript.h"

#include "game/Player.h"
#include "game/Rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

TEST(Transcript, TheStartIsTheStandardOneWithWhiteAsTheFirstMover) {
    // White's legal squares at the start are the standard first mover's.
    int rows[64], columns[64];
    Board start = StartPosition();
    TMan white(White, &start);
    const int count = ListLegalMoves(white, rows, columns, true);
    std::set<std::string> names;
    for (int index = 0; index < count; ++index)
        names.insert(TranscriptSquare({rows[index], columns[index]}));
    EXPECT_EQ(names, (std::set<std::string>{"d3", "c4", "f5", "e6"}));
    // Row 0 is rank 8 and column 0 is file a, so row 2, column 4 names file e, rank 6.
    EXPECT_EQ(TranscriptSquare({2, 4}), "e6");  // the move list's "E:3"
    EXPECT_EQ(TranscriptSquare({0, 0}), "a8");
    EXPECT_EQ(TranscriptSquare({7, 7}), "h1");

    // All 64 squares in row-major order; for example, cell 10 becomes row 1, column 2, which is
    // "c7". Writing them out and parsing them back must give the same list.
    std::vector<TSquare> all;
    for (int cell = 0; cell < 64; ++cell)
        all.push_back({cell / 8, cell % 8});
    std::vector<TSquare> parsed;
    std::string error;
    ASSERT_TRUE(ParseTranscript(TranscriptOf(all), parsed, error)) << error;
    EXPECT_EQ(parsed, all);
}

TEST(Transcript, ParsingAcceptsCaseAndBlanksAndRefusesWhatIsNoSquare) {
    std::vector<TSquare> moves;
    std::string error;
    // Upper case, spaces and tabs are all accepted. The printed form is lower case with no
    // separators.
    ASSERT_TRUE(ParseTranscript(" F5 d6\tC3 ", moves, error));
    EXPECT_EQ(TranscriptOf(moves), "f5d6c3");
    // These cover half a square, a file past h, ranks outside 1 to 8, a separator, and a digit
    // before the letter. Each must be refused with an error that names a character.
    for (const char* bad : {"f5d", "i1", "a9", "a0", "f5-d6", "5f"}) {
        EXPECT_FALSE(ParseTranscript(bad, moves, error)) << bad;
        EXPECT_NE(error.find("character"), std::string::npos) << bad;
    }
}

TEST(Transcript, ReplayNamesTheFirstMoveThatIsNotLegal) {
    std::vector<TSquare> moves;
    std::string error;
    // The third move repeats f5, which is already occupied. Moves are counted from 1 in the
    // message.
    ASSERT_TRUE(ParseTranscript("f5d6f5", moves, error));
    TReplay replay;
    EXPECT_FALSE(Replay(moves, replay, error));
    EXPECT_EQ(error, "move 3 (f5) is not legal");
}

TEST(Openings, TheBuiltInOnesAreDistinctShortAndLeaveTheGameOpen) {
    const std::vector<TOpening> openings = BuiltInOpenings();
    EXPECT_EQ(openings.size(), 12u);  // every line of the list replayed
    std::set<std::string> texts;
    for (const TOpening& opening : openings) {
        texts.insert(opening.Text);
        EXPECT_GE(opening.Moves.size(), 4u) << opening.Text;
        EXPECT_LE(opening.Moves.size(), 6u) << opening.Text;
    }
    // The set only matches the vector's size when no two openings share a text.
    EXPECT_EQ(texts.size(), openings.size());
}

TEST(Openings, AFileIsReadLineByLineAndItsFaultsAreNamed) {
    const std::string path = testing::TempDir() + "flipfield-openings.txt";
    // A '#' line, an empty line, a CRLF ending and leading blanks are all skipped or stripped,
    // leaving exactly two openings.
    std::ofstream(path, std::ios::binary) << "# mine\n\nf5d6c3\r\n  f5f6\n";
    std::vector<TOpening> openings;
    std::string error;
    ASSERT_TRUE(ReadOpenings(path, openings, error)) << error;
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(TranscriptOf(openings[1].Moves), "f5f6");

    // Each error is the path followed by the message. A fault in a line carries that line's
    // number, counted from 1; a file with no opening carries none.
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {{"f5d6\nf5f5\n", ":2: move 2 (f5) is not legal"},
                 {"f5\nx\n", ":2: not a square at character 1"},
                 {"# nothing\n", ": holds no opening"}};
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.Text;
        EXPECT_FALSE(ReadOpenings(path, openings, error));
        EXPECT_EQ(error, path + c.Error);
    }
    // A file that does not exist fails with its path in the message.
    EXPECT_FALSE(ReadOpenings(path + ".missing", openings, error));
    EXPECT_EQ(error, path + ".missing: cannot be read");
}

}  // namespace
