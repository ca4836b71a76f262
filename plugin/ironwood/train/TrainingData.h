#pragma once
// Training positions: the unit the evaluation is fitted to. A file is the
// 8-byte magic "IWPOS\0\0\1" followed by 24-byte records, little-endian:
//
//   offset  size  field
//        0     8  Own    discs of the side to move, bit 8 * row + column
//        8     8  Opp    discs of the other side
//       16     2  Score  signed, hundredths of a disc for the side to move
//       18     1  Kind   0 exact (the solver), 1 the game's exact outcome
//                        reached from here by the players that made the
//                        data, 2 a search on already-fitted later stages
//       19     1  Empties  64 minus the discs (a check)
//       20     4  Game   the game the position came from: held-out sets are
//                        drawn by game, so close relatives never straddle
//
// Positions where the side to move must pass are not stored.

#include <cstdint>
#include <string>
#include <vector>

namespace ironwood::train {

// Scores are stored in hundredths of a disc, as the evaluation counts.
constexpr int DiscValueForData = 100;

enum class TLabelKind : std::uint8_t { Exact = 0, Outcome = 1, Search = 2 };

struct TTrainingPosition {
    std::uint64_t Own = 0, Opp = 0;
    std::int16_t Score = 0;
    TLabelKind Kind = TLabelKind::Exact;
    std::uint8_t Empties = 0;
    std::uint32_t Game = 0;
    bool operator==(const TTrainingPosition&) const = default;
};

constexpr std::size_t RecordBytes = 24;

// Appends the positions to path (creating it with its magic); false with a
// message on failure.
bool AppendPositions(const std::string& path, const std::vector<TTrainingPosition>& positions, std::string& error);
// Reads a whole file; false with a message naming the file and the record
// at fault when it is not one.
bool ReadPositions(const std::string& path, std::vector<TTrainingPosition>& positions, std::string& error);
bool WritePositions(const std::string& path, const std::vector<TTrainingPosition>& positions, std::string& error);

}  // namespace ironwood::train
