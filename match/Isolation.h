#pragma once
// How the games of a match are kept apart. On POSIX every game runs in a
// child process of its own, several at once, so that a crash or a hang in a
// library loses that game alone and a call past the move time limit is
// stopped. On Windows the games run one after another in the runner's own
// process: a late answer still loses, but a crash ends the match and a hang
// stalls it.

#include "match/GameRecord.h"
#include "match/GameRun.h"

#include <cstdio>
#include <functional>
#include <vector>

// True where each game gets a process of its own.
bool GamesRunInChildProcesses();

// Plays every game, at most concurrency at once, and hands each record to
// done as its game ends (in the order they end). moveTimeLimit in
// milliseconds, 0 for none.
void RunGames(const std::vector<TGameSetup>& games, int concurrency, int moveTimeLimit,
              const std::function<void(TGameRecord)>& done);

// True when stream is a terminal, which gets a progress bar.
bool IsTerminal(std::FILE* stream);
