/*
 * Checks an analysis report against the position it scores, and words any fault for the user.
 * CheckAnalysisReport runs its tests in a fixed order: the calling thread, then the shape of the
 * score array, then the count against LegalMoveCount, then each record in turn. It returns the
 * first fault it finds, with its square and value, and ReportFaultText turns that fault into text.
 * The per-record check and the count both use the capture rule of IsLegal, so they always agree on
 * which squares are moves.
 */
#include "host/AnalysisReport.h"

#include <array>

namespace {

constexpr int Steps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// A square is legal when it is empty and some direction runs over one or more opponent discs and
// ends on one of the mover's own discs. An own disc right next to the square captures nothing,
// which is why passed must be above zero.
bool IsLegal(const Board& position, CellValue side, int row, int column) {
    if (!IsOnBoard(row, column) || position[CellIndex(row, column)] != Empty)
        return false;
    for (const auto& step : Steps) {
        int r = row + step[0], c = column + step[1], passed = 0;
        while (IsOnBoard(r, c) && position[CellIndex(r, c)] == OpponentOf(side)) {
            r += step[0];
            c += step[1];
            ++passed;
        }
        if (passed > 0 && IsOnBoard(r, c) && position[CellIndex(r, c)] == side)
            return true;
    }
    return false;
}

// As the move list names a square, "G:7"; one off the board by its numbers.
std::string SquareName(int row, int column) {
    // Row 6, column 6 gives "G:7"; an off-board pair such as row -1, column 8 is written "(-1,
    // 8)".
    if (IsOnBoard(row, column))
        return {char('A' + column), ':', char('1' + row)};
    // Appended piece by piece: GCC 12 at -O3 warns of "(" + a string.
    std::string name = "(";
    name += std::to_string(row);
    name += ", ";
    name += std::to_string(column);
    name += ")";
    return name;
}

}  // namespace

// Tests all 64 squares, so the result is 0..64; zero means the side has no move, and the analyser
// finishes such a position without asking the library.
int LegalMoveCount(const Board& position, CellValue side) {
    int count = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            count += IsLegal(position, side, row, column);
    return count;
}

TReportFault CheckAnalysisReport(const Board& position, CellValue side, std::int32_t count, TReportShape shape,
                                 const FlipfieldMoveScore* records) {
    using K = TReportFault::TKind;
    if (shape == TReportShape::OtherThread)
        return {K::OtherThread};
    if (shape != TReportShape::Whole)
        return {K::NullScores};
    const int legal = LegalMoveCount(position, side);
    // The count is checked before any record is read, so records is only read for count entries;
    // with no legal move, an empty report passes.
    if (count != legal)
        return {K::Count, 0, 0, int(count), legal};
    // Indexed only after IsLegal has placed the square on the board.
    std::array<bool, 64> seen{};
    for (int i = 0; i < count; ++i) {
        const FlipfieldMoveScore& s = records[i];
        if (!IsLegal(position, side, s.row, s.column))
            return {K::Illegal, s.row, s.column};
        if (seen[std::size_t(CellIndex(s.row, s.column))])
            return {K::Twice, s.row, s.column};
        seen[std::size_t(CellIndex(s.row, s.column))] = true;
        if (s.score < -64 || s.score > 64)
            return {K::Score, s.row, s.column, s.score};
        if (s.depth < 0)
            return {K::Depth, s.row, s.column, s.depth};
        // Ties pass: scores 4, 4, -2 are in order, while 4, -2, 0 fail at the third record with
        // value 0.
        if (i > 0 && s.score > records[i - 1].score)
            return {K::Order, s.row, s.column, s.score};
    }
    return {};
}

std::string ReportFaultText(const TReportFault& fault) {
    using K = TReportFault::TKind;
    const std::string at = "сообщила при вызове AnalysePosition ";
    const std::string square = SquareName(fault.Row, fault.Column);
    const std::string value = std::to_string(fault.Value);
    switch (fault.Kind) {
    case K::None: break;
    case K::NullScores: return at + "пустой указатель вместо оценок";
    case K::OtherThread: return at + "оценки из другого потока";
    case K::Count:
        return at + "неверное число оценок: " + value + " вместо " + std::to_string(fault.Expected);
    case K::Illegal: return at + "оценку недопустимого хода " + square;
    case K::Twice: return at + "две оценки хода " + square;
    case K::Score: return at + "оценку " + value + " хода " + square + " вне пределов -64..64";
    case K::Depth: return at + "отрицательную глубину " + value + " хода " + square;
    case K::Order: return at + "оценки не по убыванию: оценка " + value + " хода " + square + " идёт после меньшей";
    // This text has no shared prefix, since it describes a call that reported nothing.
    case K::NoReport: return "вернулась из AnalysePosition, не сообщив ни одной оценки";
    }
    // None has no text, so it gives an empty string.
    return {};
}
