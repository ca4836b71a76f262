#pragma once
// The openings a match starts its games from: each is played twice, once
// with each library moving first, so that the pair cancels its bias.

#include "match/Transcript.h"

#include <string>
#include <vector>

struct TOpening {
    std::string Text;  // the transcript as written
    std::vector<TSquare> Moves;
};

// Common opening lines of four to six plies, none of them known to favour
// either side by more than a few discs.
std::vector<TOpening> BuiltInOpenings();

// One opening per line in the transcript format; blank lines and lines
// starting with '#' are skipped. False, with the file's name and the line in
// error, when the file cannot be read, a line is not a legal opening, the
// opening ends the game, or there is none.
bool ReadOpenings(const std::string& path, std::vector<TOpening>& openings, std::string& error);
