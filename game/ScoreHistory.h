#pragma once
// The value of each position of the game's history as the analyses found
// it: the final disc difference with best play, from the first player's
// side, with how deep it was searched and whether it is certain. The graph
// of the game draws it; the live analysis and the game review fill it.
//
// Position i is the one of the history's record i: 0 the start, i the
// position after the i-th move. A pass makes no record of its own: the
// position where a side must pass is valued with the other side to move,
// which from the first player's side is the same number. The texts are made
// here, so that the graph, the screen reader and the tests say the same.

#include "board/Board.h"
#include "host/Analyser.h"

#include <optional>
#include <string>
#include <vector>

// White makes the first move of every game of this program.
inline constexpr CellValue FirstPlayer = White;

struct TPositionScore {
    int Score = 0;  // disc difference, first player's discs minus the other's (-64..64)
    int Depth = 0;  // plies searched after the best move; 0 for a finished game
    bool Exact = false;
    bool operator==(const TPositionScore&) const = default;
};

// A score from mover's side turned to the first player's side.
constexpr int FirstPlayerScore(int moverScore, CellValue mover) {
    return mover == FirstPlayer ? moverScore : -moverScore;
}

// What one report of the analysis of a position says of the position itself,
// from the side of mover: the best move's score and depth, certain only when
// every move's score is (an estimate of another move might be better).
// Nothing for an empty report.
std::optional<TPositionScore> PositionScoreOfReport(const std::vector<TMoveScore>& scores, CellValue mover);

// The value of a finished game's position: the final disc difference, the
// empty squares going to the winner, as the analysing libraries count it.
TPositionScore FinalPositionScore(const Board& cells);

class TScoreHistory {
public:
    // Takes score for position index when it is better information than
    // what is there: exact beats an estimate, a deeper estimate a shallower
    // one; of two equal, the later. An index outside 0..63 is ignored.
    // True when the store changed.
    bool Record(int index, const TPositionScore& score);
    // The position's score; null when it was not analysed.
    const TPositionScore* At(int index) const;
    // Keeps positions 0..count-1: the history was cut there.
    bool Cut(int count);
    bool Clear() { return Cut(0); }
    // One past the last position with a score.
    int Size() const { return int(Scores.size()); }

private:
    std::vector<std::optional<TPositionScore>> Scores;
};

// What a screen reader hears of position index: "Ход 12: +4 в пользу белых,
// глубина 14", "Начало игры: 0, равная позиция, точно", "Ход 3: оценки нет".
std::string SpokenPositionScore(int index, const TPositionScore* score);
