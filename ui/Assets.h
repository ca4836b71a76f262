#pragma once
// Every picture the program draws, in one place: the 15 command icons (IL1),
// the framed discs of the board (IL2), the unframed discs of hint marks and
// of the side-to-move marker (IL3), the small discs of the statistics board,
// the two disc cursors, the program icon and the saved-game icon. Discs and
// cursors are painted at start-up for the screen's device pixel ratio, the
// icons the first time each size is shown, at the ratio asked, so all stay
// sharp at 100 % and 200 % scaling; sizes below are logical pixels.

#include "board/Board.h"

#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include <array>
#include <map>

class TAssets {
public:
    static constexpr int IconCount = 15;

    explicit TAssets(qreal devicePixelRatio = 1.0);

    // IL1: icon index 0-14 of the command table, 16 x 16.
    const QIcon& Icon(int index) const { return Icons.at(index); }
    // IL2: 51 x 51, a one-pixel black frame around the square edge and the
    // disc of colour inside; transparent between frame and disc (the board
    // colour is filled in first).
    const QPixmap& FramedDisc(CellValue colour) const { return Framed[colour == Black]; }
    // IL3: 49 x 49, the disc alone, transparent around it (the marker).
    const QPixmap& Disc(CellValue colour) const { return Plain[colour == Black]; }
    // IL3 drawn "selected": the disc blended half-and-half with boardColour,
    // transparent around it (the hint mark). Cached per board colour.
    const QPixmap& HintMark(CellValue colour, QColor boardColour) const;
    // 17 x 17 discs of the statistics board, transparent around them.
    const QPixmap& SmallDisc(CellValue colour) const { return Small[colour == Black]; }
    // 32 x 32 disc cursors, hot spot (15, 15); at ratio 1 on X11, where
    // Qt 6.4 would misplace the hot spot of a larger picture.
    const QCursor& DiscCursor(CellValue colour) const { return Cursors[colour == Black]; }
    // 16, 22, 24, 32, 48, 64, 128 and 256 pixels.
    const QIcon& ProgramIcon() const { return Program; }
    const QIcon& SavedGameIcon() const { return SavedGame; }

private:
    qreal Ratio;
    std::array<QIcon, IconCount> Icons;
    std::array<QPixmap, 2> Framed, Plain, Small;  // [0] White, [1] Black
    std::array<QCursor, 2> Cursors;
    QIcon Program, SavedGame;
    mutable std::map<std::pair<QRgb, int>, QPixmap> HintMarks;
};
