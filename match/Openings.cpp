/*
 * Builds the openings a match draws from, either the built-in lines or those of a file. Each one
 * is checked the same way: the transcript must parse, replay legally from the start position, and
 * leave the game unfinished.
 */
#include "match/Openings.h"

#include <fstream>

namespace {

bool MakeOpening(const std::string& text, TOpening& opening, std::string& error) {
    opening.Text = text;
    TReplay replay;
    // ParseTranscript fills Moves first; Replay then plays them from the start, and either failure
    // leaves its reason in error.
    if (!ParseTranscript(text, opening.Moves, error) || !Replay(opening.Moves, replay, error))
        return false;
    if (replay.Over) {
        error = "the opening ends the game";
        return false;
    }
    return true;
}

}  // namespace

std::vector<TOpening> BuiltInOpenings() {
    // The perpendicular, diagonal and parallel first replies with the lines
    // that are played most; the tests replay every one.
    static const char* const lines[] = {
        "f5d6c3d3c4",  // tiger
        "f5d6c5f4e3",  // rose, cow and their kin
        "f5d6c4d3c5",
        "f5d6c3f4f6",
        "f5d6c5f4d3",
        "f5f6e6f4e3",  // parallel
        "f5f4e3f6d3",  // diagonal
        "f5f4e3f6e6",
        "f5f4e3d6c5",
        "f5f6e6f4g5",
        "f5d6c3d3c4f4",
        "f5f6e6d6c5",
    };
    std::vector<TOpening> openings;
    for (const char* line : lines) {
        TOpening opening;
        std::string error;
        if (MakeOpening(line, opening, error))  // always, as the tests show
            openings.push_back(std::move(opening));
    }
    return openings;
}

bool ReadOpenings(const std::string& path, std::vector<TOpening>& openings, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    // Cleared only after the file opens, so an unreadable path leaves the caller's list (the
    // built-ins in RunMatch) as it was.
    openings.clear();
    std::string line;
    // number counts every line, skipped ones included, so an error names the line as an editor
    // shows it.
    for (int number = 1; std::getline(file, line); ++number) {
        // Dropping a trailing '\r' makes files with Windows line ends read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line of only spaces and tabs is skipped, and so is one whose first other character is
        // '#'; "  # note" is a comment too.
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        TOpening opening;
        if (!MakeOpening(line, opening, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        openings.push_back(std::move(opening));
    }
    // bad() separates a read error from the ordinary end of the file, which getline also reports
    // by failing.
    if (file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    if (openings.empty()) {
        error = path + ": holds no opening";
        return false;
    }
    return true;
}
