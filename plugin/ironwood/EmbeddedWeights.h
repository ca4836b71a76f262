#pragma once
// The evaluation's weights file, built into each library so that a copy
// moved anywhere (a player's own folder) judges the same as the installed
// one; it is still checked like any file when the library loads.

#include <cstddef>

namespace ironwood {

const unsigned char* EmbeddedWeights();
std::size_t EmbeddedWeightsSize();

}  // namespace ironwood
