#pragma once
// What a running match shows: on a terminal one bar that is redrawn (games
// played of all, the score so far, the time left); elsewhere one plain line
// per finished game.

#include "match/GameRecord.h"
#include "match/Results.h"

#include <chrono>
#include <cstdio>

class TProgress {
public:
    TProgress(std::FILE* out, bool terminal) : Out(out), Terminal(terminal) {}
    void Start(int games);
    void GameDone(const TGameRecord& game, const TMatchResults& soFar);
    // Ends the bar's line.
    void Finish();

private:
    std::FILE* Out;
    bool Terminal;
    int Games = 0;
    int Done = 0;
    std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
};
