#pragma once
// The repository's fitted weights, loaded once for the tests that search
// with them (IRONWOOD_WEIGHTS_FILE is set by the build).

#include "plugin/ironwood/PatternWeights.h"

#include <gtest/gtest.h>

#include <string>

namespace ironwood {

inline const TPatternWeights& RepositoryWeights() {
    static const TPatternWeights weights = [] {
        TPatternWeights w;
        std::string error;
        EXPECT_TRUE(w.LoadFile(IRONWOOD_WEIGHTS_FILE, error)) << error;
        return w;
    }();
    return weights;
}

}  // namespace ironwood
