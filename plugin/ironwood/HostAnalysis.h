#pragma once
// AnalysePosition as the host calls it: the host's board and colours in,
// each step of the analysis out through its report callback, the host's
// stop flag watched all along.

#include "plugin/FlipfieldPlugin.h"

#include <cstdint>

namespace ironwood {

class TAnalysis;

// Analyses board with sideToMove (0 Black, 1 White) to move until *stop is
// set or every move is solved, reporting each step from this thread, and
// returns with no thread of its own left. Reads the board at the start
// only and never writes it. A side without a legal move gets no report.
// What it throws (no memory, no thread) leaves no thread behind.
void AnalyseForHost(TAnalysis& analysis, const std::uint8_t* board, std::uint8_t sideToMove,
                    const volatile std::int32_t* stop, AnalysisReportProc report, void* context);

}  // namespace ironwood
