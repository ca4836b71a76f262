#pragma once
// How the games of a match are kept apart. Every library runs in a player
// process of its own, as in the window, so a crash in a library loses that
// game alone everywhere. On POSIX every game also runs in a child process
// of its own, several at once, so that a call past the move time limit is
// stopped (the game's process is ended, and its player processes with it).
// On Windows the games run one after another in the runner's own process:
// a late answer still loses, but a hang stalls the match.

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
