#pragma once
// The fitted evaluation: for each stage of the game (four empty squares a
// stage) a weight for every configuration of every pattern shape, and a
// constant, in hundredths of a disc for the side to move. The score of a
// position is the constant plus the weights of its 46 pattern instances.
//
// The weights file, little-endian:
//
//   offset  size  field
//        0     8  magic "IWEIGHTS"
//        8     4  version (1)
//       12     4  stages (15)
//       16     4  empties per stage (4): stage s holds 4s+1 .. 4s+4 empties
//       20     4  weights per stage, the constant not counted (167265)
//       24     4  CRC-32 (the zip polynomial) of everything after the header
//       28     4  zero
//       32        per stage: the constant (int16), then each shape's 3^n
//                 weights (int16) in the order of the shapes, configuration
//                 index as the patterns read it with 1 = the mover's disc and
//                 2 = the opponent's
//
// Weights of configurations a shape's symmetry reads alike are equal.

#include "plugin/ironwood/Evaluation.h"
#include "plugin/ironwood/Patterns.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ironwood {

constexpr int WeightStages = 15;
constexpr int EmptiesPerStage = 4;
constexpr std::uint32_t WeightsVersion = 1;
constexpr std::size_t WeightsHeaderBytes = 32;

constexpr int StageOf(int empties) {
    return empties <= 1 ? 0 : empties >= WeightStages * EmptiesPerStage ? WeightStages - 1 : (empties - 1) / EmptiesPerStage;
}

// The weights of one stage as the fit makes them, the mover's view.
struct TStageWeights {
    int Constant = 0;
    std::vector<int> Weights;  // WeightsPerStage(), shapes in order
};

int WeightsPerStage();
// Where a shape's configurations start within a stage.
int ShapeOffset(int shape);

// The CRC-32 used by the file.
std::uint32_t Crc32(const unsigned char* data, std::size_t size);

// The file's bytes for the stages (WeightStages of them); weights beyond
// the int16 range are clamped to it.
std::vector<unsigned char> WeightsFileBytes(const std::vector<TStageWeights>& stages);

class TPatternWeights {
public:
    // Reads a weights file from memory; false with a message (in English,
    // for logs and tools) when it is not one this build reads.
    bool Load(const unsigned char* data, std::size_t size, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // The score of the position the state reads, empties squares empty,
    // clamped inside the range of finished games.
    int Evaluate(const TPatternState& state, int empties) const {
        const std::size_t stage = std::size_t(StageOf(empties));
        const std::int16_t* w = (state.AToMove ? ForA : ForB).data() + stage * Stride;
        int score = Constants[stage];
        for (int i = 0; i < PatternInstances; ++i)
            score += w[InstanceOffset[std::size_t(i)] + state.Index[std::size_t(i)]];
        return score < -MaxEvaluation ? -MaxEvaluation : score > MaxEvaluation ? MaxEvaluation : score;
    }
    // From scratch, own to move.
    int Evaluate(std::uint64_t own, std::uint64_t opp) const;

    // The stages as the file holds them (the tools' view).
    std::vector<TStageWeights> Stages() const;

private:
    std::size_t Stride = 0;
    std::array<int, PatternInstances> InstanceOffset{};
    std::array<int, WeightStages> Constants{};
    std::vector<std::int16_t> ForA, ForB;  // A to move: the file's tables; B to move: 1 and 2 swapped
};

}  // namespace ironwood
