/*
 * Checks the recovery file, which is a saved game's bytes followed by a tail with the rest of a
 * RecoveredGame and a trailing CRC-32. A sample game is encoded, decoded and compared field by
 * field, and its head is matched against the plain saved-game encoding. Damage tests flip each
 * byte, cut the file at each length and lengthen it. Other cases change one tail byte and
 * recompute the checksum, so only the value checks can refuse them.
 */
#include "storage/RecoveryFile.h"

#include "storage/tests/SampleGames.h"
#include "storage/LittleEndian.h"
#include "storage/tests/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// White is human with an empty library path and Black is a computer with one, so a tail byte that
// turns White into a computer leaves it without a library. HighlightedLine 2 lies within
// ThreeMoves' five lines.
RecoveredGame Sample() {
    RecoveredGame game;
    game.Game = ThreeMoves();
    game.IsHuman = {true, false};
    game.LibraryPath = {"", "/opt/игроки/Alg.so"};
    game.ViewingHistory = true;
    game.HighlightedLine = 2;
    return game;
}

std::vector<std::uint8_t> Encoded(const RecoveredGame& game) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(EncodeRecoveryFile(game, bytes));
    return bytes;
}

// The saved game's own bytes end where the tail starts.
std::size_t TailOffset(const RecoveredGame& game) {
    // For ThreeMoves, with five lines, this is SaveGameFileSize + 5 * HistoryLineRecordSize.
    return SaveGameFileSize + game.Game.Lines.size() * HistoryLineRecordSize;
}

// A tail changed on purpose, its checksum made right again: only the check
// of the values can refuse it.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes, std::size_t offset, std::uint8_t value) {
    bytes[offset] = value;
    // Drops the four checksum bytes at the end, so the CRC is computed over everything before
    // them.
    bytes.resize(bytes.size() - 4);
    // Reflected CRC-32 with polynomial 0xEDB88320, an all-ones start value and a final inversion.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is 1 and zero otherwise, so the polynomial
        // is XORed in only after a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // Puts the inverted CRC back where the removed four bytes were.
    PutU32(bytes, ~crc);
    return bytes;
}

TEST(RecoveryFile, RoundTripsAndOpensAsASavedGame) {
    const RecoveredGame game = Sample();
    const std::vector<std::uint8_t> bytes = Encoded(game);
    RecoveredGame back;
    ASSERT_TRUE(DecodeRecoveryFile(bytes, back));
    EXPECT_EQ(back.Game.Cells, game.Game.Cells);
    EXPECT_EQ(back.Game.SideToMove, game.Game.SideToMove);
    EXPECT_EQ(back.Game.HistoryBytes, game.Game.HistoryBytes);
    EXPECT_EQ(back.Game.HistoryIndex, game.Game.HistoryIndex);
    EXPECT_EQ(back.Game.Lines, game.Game.Lines);
    EXPECT_EQ(back.IsHuman, game.IsHuman);
    EXPECT_EQ(back.LibraryPath, game.LibraryPath);
    EXPECT_TRUE(back.ViewingHistory);
    EXPECT_EQ(back.HighlightedLine, 2);

    // The head is the saved game byte for byte, so "Загрузить игру" opens it.
    std::vector<std::uint8_t> saved;
    ASSERT_TRUE(EncodeSavedGame(game.Game, saved));
    // Only saved.size() bytes are compared, because the bytes after them are the tail.
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), bytes.begin()));
    SavedGame opened;
    // DecodeSavedGame accepts the whole recovery file, tail included.
    EXPECT_TRUE(DecodeSavedGame(bytes, opened));
}

TEST(RecoveryFile, EveryDamageIsRefused) {
    const RecoveredGame game = Sample();
    const std::vector<std::uint8_t> bytes = Encoded(game);
    RecoveredGame untouched;
    untouched.HighlightedLine = 7;
    // A case counts as refused only if decoding fails and out is unchanged, so a partial decode
    // that moved HighlightedLine away from 7 also fails the check.
    auto refused = [&](const std::vector<std::uint8_t>& damaged) {
        RecoveredGame out = untouched;
        return !DecodeRecoveryFile(damaged, out) && out.HighlightedLine == 7;
    };
    // Every byte changed, and the file cut at every length or grown by one.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<std::uint8_t> flipped = bytes;
        flipped[at] ^= 0x20;
        EXPECT_TRUE(refused(flipped)) << "byte " << at;
        // at starts at 0, so the empty file is tried. The full length is never cut, because that
        // is the intact file.
        EXPECT_TRUE(refused({bytes.begin(), bytes.begin() + std::ptrdiff_t(at)})) << "cut at " << at;
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_TRUE(refused(longer));

    // A tail whose checksum is right but whose values are not.
    const std::size_t tail = TailOffset(game) + 8;
    // ThreeMoves has five lines, so a highlighted line of 6 lies past them. A White flag of 0
    // makes White a computer whose path is empty.
    const struct {
        const char* What;
        std::size_t Offset;
        std::uint8_t Value;
    } values[] = {
        {"White's flag", tail, 2},
        {"viewing flag", tail + 2, 5},
        {"highlighted past the lines", tail + 3, std::uint8_t(game.Game.Lines.size() + 1)},
        {"a computer without its library", tail, 0},
        {"a path longer than the file", tail + 7, 0xFF},
    };
    for (const auto& value : values)
        EXPECT_TRUE(refused(Resealed(bytes, value.Offset, value.Value))) << value.What;
}

TEST(RecoveryFile, APlainSavedGameIsNoRecoveryFile) {
    std::vector<std::uint8_t> saved;
    ASSERT_TRUE(EncodeSavedGame(ThreeMoves(), saved));
    RecoveredGame out;
    // The plain saved-game bytes have no tail, so decoding them as a recovery file fails.
    EXPECT_FALSE(DecodeRecoveryFile(saved, out));
}

}  // namespace
