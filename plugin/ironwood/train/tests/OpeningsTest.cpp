// Openings for measuring: legal, balanced, different, and the same for the
// same seed.
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/Search.h"
#include "plugin/ironwood/TranspositionTable.h"
#include "plugin/ironwood/train/Openings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace ironwood::train {
namespace {

// The position after a transcript, read back with the transcript's own
// orientation; false for a move that is not legal.
bool Replay(const std::string& transcript, std::uint64_t& own, std::uint64_t& opp) {
    own = StartOwn;
    opp = StartOpp;
    for (std::size_t i = 0; i + 1 < transcript.size(); i += 2) {
        const int square = (transcript[i] - 'a') + 8 * ('8' - transcript[i + 1]);
        if (square < 0 || square >= 64 || !(LegalMoves(own, opp) & SquareBit(square)))
            return false;
        const std::uint64_t flipped = Flips(own, opp, square);
        const std::uint64_t mover = own | flipped | SquareBit(square);
        own = opp & ~flipped;
        opp = mover;
    }
    return true;
}

TEST(Openings, AreLegalBalancedDifferentAndRepeatable) {
    TOpeningSettings settings;
    settings.Count = 30;
    settings.Plies = 6;
    settings.Depth = 4;
    settings.WithinDiscs = 3;
    const std::vector<std::string> openings = MakeOpenings(settings, nullptr, 11);
    ASSERT_EQ(openings.size(), 30u);
    EXPECT_EQ(MakeOpenings(settings, nullptr, 11), openings);
    EXPECT_NE(MakeOpenings(settings, nullptr, 12), openings);

    TTranspositionTable table(1 << 20);
    TSearch search(table);
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    for (const std::string& opening : openings) {
        ASSERT_EQ(opening.size(), 12u) << opening;
        std::uint64_t own = 0, opp = 0;
        ASSERT_TRUE(Replay(opening, own, opp)) << opening;
        EXPECT_NE(LegalMoves(own, opp), 0u) << opening;
        TSearchLimits limits;
        limits.MaxDepth = settings.Depth;
        EXPECT_LE(std::abs(search.Run(own, opp, limits).Score), 300) << opening;
        EXPECT_TRUE(seen.insert(CanonicalPosition(own, opp)).second) << opening << " repeats a mirror of another";
    }
}

TEST(Openings, TheFirstMovesAreTheStandardGamesFourAndMirrorsAreOnePosition) {
    // From the start the mover may play d3, c4, f5 or e6 in the usual
    // transcript, and all four lead to one position up to symmetry.
    std::set<std::pair<std::uint64_t, std::uint64_t>> classes;
    for (const char* first : {"d3", "c4", "f5", "e6"}) {
        std::uint64_t own = 0, opp = 0;
        ASSERT_TRUE(Replay(first, own, opp)) << first;
        classes.insert(CanonicalPosition(own, opp));
    }
    EXPECT_EQ(classes.size(), 1u);
    EXPECT_EQ(TranscriptSquareName(3 * 8 + 5), "f5");
}

}  // namespace
}  // namespace ironwood::train
