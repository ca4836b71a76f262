#pragma once
// Every command of the main window as one QAction, shared by the menu bar MM,
// the toolbar TB and the history buttons, with its caption, shortcut, icon
// and hint ("short|long": the short part is the tooltip, the long part goes
// to the status bar).

#include "storage/SettingsFile.h"

#include <QObject>

class QAction;
class QMenuBar;
class QToolBar;
class QWidget;
class TAssets;

class TCommands {
public:
    TCommands(QObject* owner, const TAssets& assets);

    // "Игра"
    QAction* N4;   // "Новая игра"
    QAction* N9;   // "Статистика"
    QAction* N15;  // "Загрузить игру"
    QAction* N14;  // "Сохранить игру"
    QAction* CopyGame;   // "Копировать партию": the moves as a transcript
    QAction* PasteGame;  // "Вставить партию"
    QAction* ReviewGame;    // "Разбор партии": every move scored, in the background
    QAction* ReviewCancel;  // "Прервать разбор", enabled while it runs
    QAction* N2;   // "Выход"
    // "Настройки": the four check items, then the settings dialog
    QAction* N7;   // hints
    QAction* N12;  // move visualisation
    QAction* N11;  // messages
    QAction* N16;  // the history panel
    QAction* N8;   // "Параметры"
    // "Ход": also the history buttons SB1-SB4
    QAction* N18;
    QAction* N19;
    QAction* N20;
    QAction* N21;
    // "Ход", after a divider: the analysis of the shown position
    QAction* N22;  // "Анализ позиции", a check item
    QAction* N23;  // "Лучший ход"
    QAction* AnalyserChoice;  // "Анализатор…": which library analyses
    // "Помощь"
    QAction* N6;   // "О программе"
    // "Настройки", after the history panel's item: the graph of the
    // positions' values under the board, a check item (off at start, not
    // remembered)
    QAction* ScoreGraph;

    QAction* Toggle(ViewToggle toggle) const;
    // Fills the menu bar MM.
    void BuildMenu(QMenuBar& menu) const;
    // The toolbar TB, a child of parent at (0, 0), 481 x 24.
    QToolBar* BuildToolBar(QWidget* parent) const;
};
