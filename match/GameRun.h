#pragma once
// One game of a match, played in the calling process by the game core the
// window uses: the opening is put on the board as moves of the history, the
// players are bound on the position after it and the turn loop plays on to
// the end. What happens is told to the sink as it happens.

#include "match/HeadlessView.h"
#include "match/Transcript.h"

#include <array>
#include <string>
#include <vector>

struct TGameSetup {
    int Number = 0;       // from 1, in the order the games are listed
    int Opening = 0;      // index into the match's openings
    bool AWhite = true;   // library A plays White, which moves first
    std::array<std::string, 2> Libraries;  // by colour: [0] White, [1] Black
    std::vector<TSquare> OpeningMoves;
    std::string SavedGamePath;  // where the game goes as a saved game; empty: nowhere
};

void PlayGame(const TGameSetup& setup, TEventSink& sink);
