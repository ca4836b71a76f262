#pragma once
// FFO-style position files for the benchmarks: one position a line, 64
// squares of 'X', 'O', '-', a space, the side to move and ';', then the
// moves with their exact scores, best first ("A2:+38;").

#include "plugin/ironwood/Bitboard.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ironwood::bench {

struct TFfoPosition {
    int Number = 0;
    std::uint64_t Own = 0, Opp = 0;
    int Score = 0;
    std::vector<int> BestSquares;  // every move of the file with the best score
};

// One line of the file. False for a line that does not read so.
inline bool ParseLine(const std::string& line, TFfoPosition& position) {
    if (line.size() < 66 || line[64] != ' ')
        return false;
    const char mover = char(std::toupper(static_cast<unsigned char>(line[65])));
    if (mover != 'X' && mover != 'O')
        return false;
    const char other = mover == 'X' ? 'O' : 'X';
    for (int square = 0; square < 64; ++square) {
        const char c = char(std::toupper(static_cast<unsigned char>(line[std::size_t(square)])));
        if (c == mover)
            position.Own |= SquareBit(square);
        else if (c == other)
            position.Opp |= SquareBit(square);
        else if (c != '-')
            return false;
    }
    std::string rest = line.substr(66);
    std::replace(rest.begin(), rest.end(), ';', ' ');
    std::istringstream moves(rest);
    std::string entry;
    bool first = true;
    while (moves >> entry) {
        const std::size_t colon = entry.find(':');
        if (colon != 2)
            return false;
        const int square = ParseSquare(entry.substr(0, 2).c_str());
        const int score = std::atoi(entry.c_str() + 3);
        if (square == NoSquare)
            return false;
        if (first)
            position.Score = score;
        if (score == position.Score)
            position.BestSquares.push_back(square);
        first = false;
    }
    return !first;
}

// The first number in the file's name ("ffo-40-59.obf": 40), else 1: the
// number of its first position.
inline int FirstNumberIn(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(name[i])))
            return std::atoi(name.c_str() + i);
    return 1;
}

// The positions numbered from to to (numbered from FirstNumberIn(path)).
// False with a message when the file cannot be read or a line is not a
// position.
inline bool ReadFfoFile(const std::string& path, int from, int to, std::vector<TFfoPosition>& positions,
                        std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const int base = FirstNumberIn(path);
    std::string line;
    for (int number = base; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        TFfoPosition position;
        position.Number = number;
        if (!ParseLine(line, position)) {
            error = path + ": line " + std::to_string(number - base + 1) + " does not read as a position";
            return false;
        }
        if (number >= from && number <= to)
            positions.push_back(position);
    }
    return true;
}

}  // namespace ironwood::bench
