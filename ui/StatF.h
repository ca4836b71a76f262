#pragma once
// "Статистика игры": the counts of the statistics file, the last game's
// score and players and a small picture of its final position. Every text
// is rebuilt from the controller's Statistics, read again on each showing.
//
// Labels carry their names as object names ("L1".."L11", "P3" the picture).
// FormShow runs once, from the first showEvent; a test driving the dialog
// through TMessenger::DialogHook calls it itself.

#include "ui/FormDialog.h"

class QLabel;
class TAssets;
class TGameController;
class TMessenger;

class TSTF : public TFormDialog {
    Q_OBJECT

public:
    static constexpr int PictureSize = 145;  // 8 cells of 17 pixels and 9 grid lines

    TSTF(QWidget* parent, TGameController& game, TMessenger& messenger, const TAssets& assets);

    void ShowStatistics();
    void BCLClick();

protected:
    // Reads the statistics file and shows it.
    void OnFormShow() override;

private:
    QLabel* AddLabel(QWidget* parent, const char* name);
    void DrawLastBoard();

    TGameController& Game;
    TMessenger& Messenger;
    const TAssets& Assets;
    QLabel* Labels[12] = {};  // L1..L11 at their numbers (L5 is not used)
    QLabel* P3 = nullptr;
};
