#include "game/Rules.h"

#include "game/Player.h"

namespace {

struct Direction {
    int Row, Column;
};

// The legality test's order.
constexpr Direction TestOrder[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
// The flip order: the last two diagonals are swapped against the test.
constexpr Direction FlipOrder[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};

// The distance of the mover's disc that closes the line from (row, column),
// or 0 when the line is not closed.
int ClosingDistance(const Board& board, int row, int column, Direction d, CellValue own) {
    const CellValue opp = OpponentOf(own);
    if (!IsOnBoard(row + d.Row, column + d.Column) || board[CellIndex(row + d.Row, column + d.Column)] != opp)
        return 0;
    for (int k = 2; IsOnBoard(row + k * d.Row, column + k * d.Column); ++k) {
        const CellValue cell = board[CellIndex(row + k * d.Row, column + k * d.Column)];
        if (cell == own)
            return k;
        if (cell == Empty)
            return 0;
    }
    return 0;
}

}  // namespace

bool IsLegalMove(const Board& board, CellValue colour, int row, int column) {
    if (!IsOnBoard(row, column) || board[CellIndex(row, column)] != Empty)
        return false;
    for (Direction d : TestOrder)
        if (ClosingDistance(board, row, column, d, colour))
            return true;
    return false;
}

bool IsLegalMove(const TPlayer& player, int row, int column) {
    return player.BoardRef && IsLegalMove(*player.BoardRef, player.Colour, row, column);
}

int CountLegalMoves(const Board& board, CellValue colour) {
    int n = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            n += IsLegalMove(board, colour, row, column);
    return n;
}

int ListLegalMoves(const TPlayer& player, int* rows, int* columns, bool fill) {
    int n = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if (IsLegalMove(player, row, column)) {
                if (fill) {
                    rows[n] = row;
                    columns[n] = column;
                }
                ++n;
            }
    return n;
}

bool PlayMove(const TPlayer& player, int row, int column, TMoveObserver& observer) {
    if (!IsOnBoard(row, column) || !player.BoardRef)
        return true;
    // The opponent's plug-in follows the game on its own board and must hear
    // of the move before the shared board changes.
    if (TPlayer* opponent = player.Opponent(); opponent && !opponent->IsHuman)
        if (!static_cast<TComp&>(*opponent).OpponentMove(row, column))
            return false;
    Board& board = *player.BoardRef;
    const CellValue own = player.Colour;
    board[CellIndex(row, column)] = own;
    observer.DrawDisc(row, column);
    observer.MovePause();
    for (Direction d : FlipOrder)
        for (int k = ClosingDistance(board, row, column, d, own) - 1; k >= 1; --k) {
            board[CellIndex(row + k * d.Row, column + k * d.Column)] = own;
            observer.DrawDisc(row + k * d.Row, column + k * d.Column);
        }
    // The plug-ins' board pointers show the move too (both sides, when paired).
    if (TPlayer* opponent = player.Opponent())
        for (TPlayer* side : {opponent, opponent->Opponent()})
            if (side && !side->IsHuman)
                static_cast<TComp&>(*side).BoardChanged();
    return true;
}

bool CountDiscs(const Board& board, unsigned& white, unsigned& black) {
    white = black = 0;
    for (CellValue cell : board) {
        white += cell == White;
        black += cell == Black;
    }
    return white + black == 64;
}
