#pragma once
// The least-squares fit of one stage's pattern weights: ridge regression
// over the positions' 46 pattern configurations and a constant, solved by
// conjugate gradients on the normal equations (CGLS). Configurations a
// shape's symmetry reads alike share one unknown, so the weights come out
// symmetric by construction.

#include "plugin/ironwood/PatternWeights.h"
#include "plugin/ironwood/train/TrainingData.h"

#include <cstdint>
#include <vector>

namespace ironwood::train {

struct TFitSettings {
    double Ridge = 2.0;     // the penalty on each weight, squared discs
    int Iterations = 150;
    int HeldOutPercent = 10;  // of the games, drawn from the seed
    std::uint64_t Seed = 1;
};

struct TFitReport {
    std::size_t Training = 0, HeldOut = 0;
    double TrainingRms = 0, HeldOutRms = 0, HeldOutMean = 0;  // discs
};

// True when the position's game is in the held-out set.
bool HeldOut(const TTrainingPosition& position, const TFitSettings& settings);

// Fits one stage to positions, their Score the target.
TStageWeights FitStage(const std::vector<TTrainingPosition>& positions, const TFitSettings& settings,
                       TFitReport& report);

}  // namespace ironwood::train
