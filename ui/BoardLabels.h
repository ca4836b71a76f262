#pragma once
// The labels of the main window's client area around the board: the letters
// and digits of the squares (LB0..LB23), the disc counts (L1, L2), the side
// to move beside its marker (L3) and the two players (DLLName1, DLLName2),
// at the client positions of the design.

#include <QColor>
#include <QString>

#include <array>

class QLabel;
class QWidget;

class TBoardLabels {
public:
    explicit TBoardLabels(QWidget& client);

    void ShowScore(const QString& white, const QString& black);
    // The marker beside L3 is a picture: the label names the side for the ear.
    void NameSideToMove(const QString& text);
    QString SideToMoveName() const;
    // Player index's label (0: DLLName1), its tooltip, fitted before right.
    void ShowPlayer(int index, const QString& text, const QString& tooltip, int right);
    // Fits player index's text again into the room before right (the history
    // panel or the window's edge): a long file name loses its middle.
    void FitPlayer(int index, int right);
    void SetColours(const QColor& text, const QColor& background);

private:
    void CreateCoordinateLabels(QWidget& client);

    std::array<QLabel*, 5> Labels{};  // L1, L2, L3, DLLName1, DLLName2
    std::array<QLabel*, 24> Coordinates{};
    std::array<QString, 2> PlayerTexts;  // DLLName1, DLLName2 before eliding
};
