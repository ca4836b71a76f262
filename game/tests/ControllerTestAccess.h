#pragma once
// The tests' way into the controller's state, for the states that no
// command of the window reaches (a position put on the board, a damaged
// history index) and for reading the pointer's highlight.

#include "game/GameController.h"

#include <chrono>
#include <memory>

class TControllerTestAccess {
public:
    static ::BoardBlock& Block(TGameController& game) { return game.Block; }
    static ::Settings& Settings(TGameController& game) { return game.Config; }
    static ::PositionHistory& Positions(TGameController& game) { return game.Positions; }
    static std::int32_t& HistoryIndex(TGameController& game) { return game.RecordShown; }
    static std::vector<std::string>& Lines(TGameController& game) { return game.Lines; }
    static int HoverRow(const TGameController& game) { return game.HoverRow; }
    static std::chrono::milliseconds& BestMoveTime(TGameController& game) { return game.BestMoveTime; }
    static TReviewLimits& ReviewLimits(TGameController& game) { return game.ReviewLimits; }
    // The process ends without closing: the locks go with it, the files stay.
    static void Kill(std::unique_ptr<TGameController>& game) {
        game->Recovery.reset();
        game.reset();
    }
};
