/*
 * Converts between the host's 64-cell array and the two disc masks, builds the opening position,
 * and places discs using the header's move generators.
 */
#include "plugin/treescan/Position.h"

namespace treescan {

Position Position::FromBoard(const std::uint8_t* cells) {
    Position position;
    for (int square = 0; square < 64; ++square)
        if (cells[square] == Black || cells[square] == White) position.Discs[cells[square]] |= SquareBit(square);
    return position;
}

void Position::ToBoard(std::uint8_t* cells) const {
    for (int square = 0; square < 64; ++square) cells[square] = Cell(square);
}

Colour Position::Cell(int square) const {
    // White is tested first, so a square set in both masks reads as White.
    if (Discs[White] & SquareBit(square)) return White;
    if (Discs[Black] & SquareBit(square)) return Black;
    return Empty;
}

Position StartPosition() {
    Position position;
    // Squares 27 and 36 are (3,3) and (4,4).
    position.Discs[White] = SquareBit(27) | SquareBit(36);
    position.Discs[Black] = SquareBit(28) | SquareBit(35);
    return position;
}

bool IsLegalSquare(const Position& position, Colour mover, int square) {
    return (LegalMoves(position.Discs[mover], position.Discs[Other(mover)]) & SquareBit(square)) != 0;
}

Position PlayAnyway(const Position& position, Colour mover, int square) {
    const Colour other = Other(mover);
    const Bits flips = Flips(square, position.Discs[mover], position.Discs[other]);
    Position next = position;
    // On an illegal square flips is empty, but the disc is placed anyway and removed from the
    // other side's mask.
    next.Discs[mover] |= flips | SquareBit(square);
    next.Discs[other] &= ~(flips | SquareBit(square));
    return next;
}

}  // namespace treescan
