/*
 * Turns the host's cell array into own and opponent bitboards for the side to move. It then runs
 * the analysis with the host's stop flag relayed into an atomic, and hands each step back as row,
 * column, score, depth and exactness.
 */
#include "plugin/ironwood/HostAnalysis.h"

#include "plugin/ironwood/Analysis.h"
#include "plugin/ironwood/Bitboard.h"
#include "plugin/ironwood/StopRelay.h"

#include <atomic>
#include <vector>

namespace ironwood {

void AnalyseForHost(TAnalysis& analysis, const std::uint8_t* board, std::uint8_t sideToMove,
                    const volatile std::int32_t* stop, AnalysisReportProc report, void* context) {
    // With no board or callback, or a colour other than 0 or 1, nothing is analysed or reported.
    if (!board || !report || sideToMove > 1)
        return;
    // The cells are colours like sideToMove; a square index is the cell's.
    const std::uint8_t other = sideToMove == 0 ? 1 : 0;
    std::uint64_t own = 0, opp = 0;
    // Cells holding neither colour count as empty.
    for (int square = 0; square < 64; ++square) {
        const std::uint8_t cell = board[square];
        if (cell == sideToMove)
            own |= SquareBit(square);
        else if (cell == other)
            opp |= SquareBit(square);
    }
    std::atomic<bool> stopped{false};
    const TStopRelay relay(stop, stopped);
    std::vector<FlipfieldMoveScore> scores;
    scores.reserve(64);
    analysis.Run(own, opp, stopped, [&](const std::vector<TAnalysedMove>& moves) {
        // scores is cleared and refilled for each step, so the array passed to report holds only
        // during that call.
        scores.clear();
        for (const TAnalysedMove& move : moves)
            scores.push_back({move.Square / 8, move.Square % 8, move.Score, move.Depth, move.Exact ? 1 : 0});
        report(context, scores.data(), std::int32_t(scores.size()));
    });
}

}  // namespace ironwood
