// The drawn pictures at 100 % and 200 %: their sizes, the parts of them the
// board drawing relies on (frame, transparency, the hint blend, the cursor's
// hot spot), and the colour values of the settings.

#include "ui/Assets.h"
#include "ui/Palette.h"

#include <QImage>
#include <gtest/gtest.h>

#include <set>

namespace {

// ARGB32 makes pixel() return alpha as it was drawn and lets the raw bytes of two images be
// compared.
QImage Image(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// Runs each test at device pixel ratio 1.0 and 2.0, with TAssets built for that ratio.
class AssetsAt : public testing::TestWithParam<qreal> {
protected:
    qreal Ratio = GetParam();
    TAssets Assets{GetParam()};
    // Physical size of a square picture of logical side n.
    QSize Physical(int n) const { return QSize(int(n * Ratio), int(n * Ratio)); }
};

// The logical sides are 51, 49, 49 and 17, plus 32 for the cursor. At ratio 2.0 the framed disc is
// 102 × 102 physical pixels, and every picture keeps the ratio.
TEST_P(AssetsAt, PicturesHaveTheirLogicalSizeAtTheRatio) {
    for (CellValue colour : {White, Black}) {
        const QPixmap* pictures[] = {&Assets.FramedDisc(colour), &Assets.Disc(colour),
                                     &Assets.HintMark(colour, QColor(0, 128, 0)), &Assets.SmallDisc(colour)};
        const int sides[] = {51, 49, 49, 17};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pictures[i]->size(), Physical(sides[i])) << "picture " << i << " colour " << int(colour);
            EXPECT_EQ(pictures[i]->devicePixelRatio(), Ratio) << "picture " << i;
        }
        EXPECT_EQ(Assets.DiscCursor(colour).pixmap().size(), Physical(32));
    }
    // Fifteen distinct command icons, each sharp at the ratio.
    std::set<QByteArray> seen;
    // Each icon's bytes go into a set; a set as large as IconCount shows that no two icons are
    // alike.
    for (int index = 0; index < TAssets::IconCount; ++index) {
        const QPixmap icon = Assets.Icon(index).pixmap(QSize(16, 16), Ratio);
        EXPECT_EQ(icon.size(), Physical(16)) << "icon " << index;
        const QImage image = Image(icon);
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), std::size_t(TAssets::IconCount));
    // Both multi-size icons must offer every listed square size.
    for (const QIcon* icon : {&Assets.ProgramIcon(), &Assets.SavedGameIcon()})
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            EXPECT_TRUE(icon->availableSizes().contains(QSize(size, size))) << size;
}

TEST_P(AssetsAt, FramedDiscHasABlackOutlineAndIsTransparentInside) {
    // The frame is one logical pixel thick, r physical pixels. At ratio 2.0 the edge is 102, and
    // the two outermost rows and columns on every side must be opaque black.
    const int r = int(Ratio), edge = 51 * r;
    for (CellValue colour : {White, Black}) {
        const QImage image = Image(Assets.FramedDisc(colour));
        for (int i = 0; i < edge; ++i)
            for (int t = 0; t < r; ++t)
                for (QPoint p : {QPoint(i, t), QPoint(i, edge - 1 - t), QPoint(t, i), QPoint(edge - 1 - t, i)})
                    ASSERT_EQ(image.pixel(p), qRgba(0, 0, 0, 255)) << p.x() << "," << p.y();
        // Just inside the frame: the board colour will show there.
        EXPECT_EQ(qAlpha(image.pixel(r, r)), 0);
        EXPECT_EQ(qAlpha(image.pixel(edge - 1 - r, r)), 0);
        // The centre is opaque: bright for a white disc (grey above 200), dark for a black one
        // (below 80).
        const QRgb centre = image.pixel(edge / 2, edge / 2);
        EXPECT_EQ(qAlpha(centre), 255);
        if (colour == White)
            EXPECT_GT(qGray(centre), 200);
        else
            EXPECT_LT(qGray(centre), 80);
    }
}

TEST_P(AssetsAt, HintMarkIsTheDiscHalfBlendedWithEachBoardColour) {
    // The usual green board and a second, unrelated colour.
    const QColor boards[] = {QColor(0, 128, 0), QColor(0x9C, 0x3A, 0xE1)};
    const int c = int(24 * Ratio);  // the disc's centre
    for (CellValue colour : {White, Black}) {
        // Both marks first: a mark made for one board colour must survive
        // the other's being made.
        const QImage marks[] = {Image(Assets.HintMark(colour, boards[0])), Image(Assets.HintMark(colour, boards[1]))};
        const QRgb disc = Image(Assets.Disc(colour)).pixel(c, c);
        for (int b = 0; b < 2; ++b) {
            const QColor& board = boards[b];
            // Each channel must be the integer mean of disc and board, so a channel of 255 over 0
            // gives 127; the corner at (0, 0) stays transparent.
            EXPECT_EQ(marks[b].pixel(c, c), qRgba((qRed(disc) + board.red()) / 2, (qGreen(disc) + board.green()) / 2,
                                                  (qBlue(disc) + board.blue()) / 2, 255))
                << "board " << b << " colour " << int(colour);
            EXPECT_EQ(qAlpha(marks[b].pixel(0, 0)), 0);
        }
    }
}

TEST_P(AssetsAt, CursorHotSpotIsTheDiscCentre) {
    for (CellValue colour : {White, Black}) {
        const QCursor& cursor = Assets.DiscCursor(colour);
        // The hot spot is given in logical pixels, (15, 15). The pixel under it is sampled at 15 ×
        // ratio in the physical image and must be the disc's own colour.
        EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
        const QImage image = Image(cursor.pixmap());
        const qreal ratio = cursor.pixmap().devicePixelRatio();
        const QRgb spot = image.pixel(int(15 * ratio), int(15 * ratio));
        EXPECT_EQ(qAlpha(spot), 255);
        EXPECT_EQ(qGray(spot) > 128, colour == White);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

// Instantiates every TEST_P of AssetsAt at ratios 1.0 and 2.0.
INSTANTIATE_TEST_SUITE_P(Ratio, AssetsAt, testing::Values(1.0, 2.0));

TEST(Palette, ResolvesExplicitAndSystemColours) {
    // Each role gets its own colour (10 + i, 20 + i, 30 + i), so the colour returned tells which
    // role was used: the fifth role, ToolTipBase, gives (14, 24, 34).
    QPalette palette;
    const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::Base, QPalette::Text, QPalette::Button,
                                         QPalette::ToolTipBase, QPalette::ToolTipText, QPalette::Highlight};
    for (int i = 0; i < 7; ++i)
        palette.setColor(QPalette::All, roles[i], QColor(10 + i, 20 + i, 30 + i));
    const struct {
        std::uint32_t Value;
        QColor Expected;
    } cases[] = {
        {0x00336699, QColor(0x99, 0x66, 0x33)},     // red in the lowest byte
        {0x80000018, QColor(14, 24, 34)},           // tooltip background
        {0x80000017, QColor(15, 25, 35)},           // tooltip text
        {0x80000005, QColor(11, 21, 31)},           // window
        {0x80000008, QColor(12, 22, 32)},           // window text
        {0x8000000F, QColor(13, 23, 33)},           // button face
        {0x8000000D, QColor(16, 26, 36)},           // highlight
        {0x800000FF, QColor(10, 20, 30)},           // no such colour
    };
    // A value without its top bit is read byte by byte with red lowest: 0x00336699 is red 0x99,
    // green 0x66, blue 0x33. The unknown system value falls back to the Window role's colour.
    for (const auto& test : cases)
        EXPECT_EQ(ResolveColour(test.Value, palette), test.Expected) << std::hex << test.Value;
}

TEST(Palette, ColourValueRoundTrips) {
    const QPalette palette;
    // Each plain value, resolved to a colour and turned back, gives itself.
    for (std::uint32_t value : {0x00000000u, 0x00FFFFFFu, 0x00008000u, 0x00C0DCC0u, 0x00123456u})
        EXPECT_EQ(ColourValue(ResolveColour(value, palette)), value) << std::hex << value;
    // A colour made in HSV converts as well, coming back red-lowest.
    EXPECT_EQ(ColourValue(QColor::fromHsv(0, 255, 255)), 0x000000FFu);  // pure red, given as HSV
}

}  // namespace
