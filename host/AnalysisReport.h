#pragma once
// The host's check of one report of AnalysePosition before the window sees
// it: every legal move of the side to move exactly once, best first, each
// score a disc difference. A report that breaks this has failed the
// analysis; the fault names what was wrong for the message.

#include "board/Board.h"
#include "host/PlayerProtocol.h"
#include "plugin/FlipfieldPlugin.h"

#include <string>

struct TReportFault {
    enum class TKind {
        None,
        NullScores,   // a count but no array
        OtherThread,  // reported from a thread other than the one called
        Count,        // Value scores for Expected legal moves
        Illegal,      // (Row, Column) is no legal move (or off the board)
        Twice,        // (Row, Column) scored twice
        Score,        // (Row, Column) scored Value, outside -64..64
        Depth,        // (Row, Column) searched Value plies, below 0
        Order,        // (Row, Column), scored Value, comes after a lower score
        NoReport,     // the call returned by itself without a report
    };
    TKind Kind = TKind::None;
    int Row = 0;
    int Column = 0;
    int Value = 0;
    int Expected = 0;
    bool operator==(const TReportFault&) const = default;
};

// What is wrong with a report of count records of shape (records: the
// ReportedRecords(count, shape) records that came) for the position with
// side to move.
TReportFault CheckAnalysisReport(const Board& position, CellValue side, std::int32_t count, TReportShape shape,
                                 const FlipfieldMoveScore* records);

// The fault as the end of a sentence that starts with the library:
// "сообщила при вызове AnalysePosition оценку недопустимого хода G:7".
std::string ReportFaultText(const TReportFault& fault);

// The legal moves of side on position, in the order of their cells.
int LegalMoveCount(const Board& position, CellValue side);
