/*
 * Creates every command of the main window once as a QAction owned by owner. BuildMenu and
 * BuildToolBar then put these same objects into the menu bar and into a fixed-size toolbar, so a
 * shortcut, an enabled state or a check mark is shared by a menu item and its button. The
 * constructor has to run first, and its initial check marks show in both places. Toggle maps a
 * view option to its checkable action, for code that reads or sets that option.
 */
#include "ui/Commands.h"

#include "ui/Assets.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The bar's geometry: 24-pixel buttons from 5 pixels in, 8-pixel dividers.
constexpr int ToolBarIndent = 5, ToolButtonWidth = 24, ToolButtonHeight = 22, ToolDividerWidth = 8;

// The hint becomes both the tooltip and the status tip. icon is an index into the assets' icons.
QAction* MakeAction(QObject* owner, const TAssets& assets, const char* name, const char* caption,
                    QKeySequence shortcut, int icon, const char* hint, bool checkable = false) {
    auto* action = new QAction(QString::fromUtf8(caption), owner);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcut works while any widget of owner's window has the focus, not only a menu or the
    // toolbar.
    action->setShortcutContext(Qt::WindowShortcut);
    if (icon >= 0)  // -1: a menu item without a picture
        action->setIcon(assets.Icon(icon));
    action->setToolTip(QString::fromUtf8(hint));
    action->setStatusTip(QString::fromUtf8(hint));
    action->setCheckable(checkable);
    // A menu style draws a check item's state in the place of its icon: with
    // the icon there, a checked item shows only a faint frame around it. The
    // toolbar keeps the icons, pressed when checked.
    action->setIconVisibleInMenu(!checkable);
    return action;
}

}  // namespace

// Six actions are checkable: hints, move visualisation, messages, history panel, analysis and
// score graph. The entries with icon -1 show in the menu only, with no picture.
TCommands::TCommands(QObject* owner, const TAssets& assets)
    : N4(MakeAction(owner, assets, "N4", "Новая игра", Qt::CTRL | Qt::Key_N, 2,
                    "Нажмите эту кнопку, чтобы начать новую игру")),
      N9(MakeAction(owner, assets, "N9", "Статистика", Qt::CTRL | Qt::Key_I, 5, "Показать статистику по игре")),
      N15(MakeAction(owner, assets, "N15", "Загрузить игру", Qt::CTRL | Qt::Key_O, 9,
                     "Загрузить уже сохранённую игру")),
      N14(MakeAction(owner, assets, "N14", "Сохранить игру", Qt::CTRL | Qt::Key_S, 8,
                     "Сохранить игру, чтобы потом её можно было продолжить")),
      CopyGame(MakeAction(owner, assets, "CopyGame", "Копировать партию", Qt::CTRL | Qt::SHIFT | Qt::Key_C, -1,
                          "Скопировать ходы партии в буфер обмена в виде записи f5d6c3…")),
      PasteGame(MakeAction(owner, assets, "PasteGame", "Вставить партию", Qt::CTRL | Qt::SHIFT | Qt::Key_V, -1,
                           "Расставить партию по записи ходов из буфера обмена")),
      ReviewGame(MakeAction(owner, assets, "ReviewGame", "Разбор партии", Qt::CTRL | Qt::Key_R, -1,
                            "Оценить каждый ход партии и отметить ошибки в списке ходов")),
      ReviewCancel(MakeAction(owner, assets, "ReviewCancel", "Прервать разбор", QKeySequence(), -1,
                              "Остановить разбор партии; найденное останется")),
      N2(MakeAction(owner, assets, "N2", "Выход", Qt::CTRL | Qt::Key_X, 0, "Нажмите эту кнопку, чтобы выйти из игры")),
      N7(MakeAction(owner, assets, "N7", "Показывать подсказки", Qt::Key_F2, 4, "Показывать/Не показывать подсказки",
                    true)),
      N12(MakeAction(owner, assets, "N12", "Визуализация хода", Qt::Key_F3, 7,
                     "Показывать/Не показывать выделение при наведении мыши на доску", true)),
      N11(MakeAction(owner, assets, "N11", "Показывать сообщения", Qt::Key_F4, 6,
                     "Показывать/Не показывать сообщения игры", true)),
      N16(MakeAction(owner, assets, "N16", "Показывать ходы", Qt::Key_F5, 14,
                     "Показывать/Не показывать окно истории ходов", true)),
      N8(MakeAction(owner, assets, "N8", "Параметры", Qt::CTRL | Qt::Key_P, 3,
                    "Нажмите эту кнопку, чтобы выбрать игроков")),
      N18(MakeAction(owner, assets, "N18", "Отменить ход", Qt::Key_F6, 10, "Отменить последний сделанный ход")),
      N19(MakeAction(owner, assets, "N19", "Вернуть ход", Qt::Key_F7, 11, "Вернуть последний отменённый ход")),
      N20(MakeAction(owner, assets, "N20", "Продолжить с выбранного хода", Qt::Key_F8, 12,
                     "Продолжить игру с выбранного хода")),
      N21(MakeAction(owner, assets, "N21", "Продолжить с последнего хода", Qt::Key_F9, 13,
                     "Продолжить игру с последнего хода")),
      N22(MakeAction(owner, assets, "N22", "Анализ позиции", Qt::Key_F11, -1,
                     "Показывать/Не показывать оценки возможных ходов", true)),
      N23(MakeAction(owner, assets, "N23", "Лучший ход", Qt::Key_F12, -1, "Показать лучший ход в этой позиции")),
      AnalyserChoice(MakeAction(owner, assets, "AnalyserChoice", "Анализатор…", QKeySequence(), -1,
                                "Выбрать библиотеку, которая анализирует позицию")),
      N6(MakeAction(owner, assets, "N6", "О программе", Qt::CTRL | Qt::Key_A, 1,
                    "Нажмите эту кнопку, чтобы посмотреть окно \"О программе\"")),
      ScoreGraph(MakeAction(owner, assets, "ScoreGraph", "Показывать график оценок", Qt::CTRL | Qt::Key_G, -1,
                            "Показывать/Не показывать под доской график оценок позиций партии", true)) {
    // The design states: messages and the history panel on.
    N11->setChecked(true);
    N16->setChecked(true);
    // Starts greyed out; setEnabled(false) keeps it from being chosen.
    ReviewCancel->setEnabled(false);
}

// HistoryPanel breaks out to the return after the switch, so any other value also yields N16 and
// the function always returns.
QAction* TCommands::Toggle(ViewToggle toggle) const {
    switch (toggle) {
    case ViewToggle::Hints: return N7;
    case ViewToggle::Visualisation: return N12;
    case ViewToggle::Messages: return N11;
    case ViewToggle::HistoryPanel: break;
    }
    return N16;
}

void TCommands::BuildMenu(QMenuBar& menu) const {
    // Each menu and separator gets an object name, so it can be found by name with findChild.
    menu.setObjectName("MM");
    QMenu* game = menu.addMenu("Игра");
    game->setObjectName("N1");
    game->addActions({N4, N9, N15, N14});
    // addSeparator returns the separator's action; that action is the one named.
    game->addSeparator()->setObjectName("GameTranscriptDivider");
    game->addActions({CopyGame, PasteGame});
    game->addSeparator()->setObjectName("GameReviewDivider");
    game->addActions({ReviewGame, ReviewCancel});
    game->addSeparator()->setObjectName("N3");
    game->addAction(N2);
    QMenu* settings = menu.addMenu("Настройки");
    settings->setObjectName("N10");
    settings->addActions({N7, N12, N11, N16, ScoreGraph});
    settings->addSeparator()->setObjectName("N13");
    settings->addAction(N8);
    QMenu* move = menu.addMenu("Ход");
    move->setObjectName("N17");
    move->addActions({N18, N19, N20, N21});
    move->addSeparator()->setObjectName("N24");
    move->addActions({N22, N23, AnalyserChoice});
    QMenu* help = menu.addMenu("Помощь");
    help->setObjectName("N5");
    help->addAction(N6);
    menu.setAccessibleName(QString::fromUtf8("Главное меню"));
    for (QMenu* each : {game, settings, move, help}) {
        // Menus hide the tooltips; the same hint still reaches the status bar as the status tip.
        each->setToolTipsVisible(false);
        each->setAccessibleName(each->title());  // a screen reader names the open menu too
    }
}

QToolBar* TCommands::BuildToolBar(QWidget* parent) const {
    auto* bar = new QToolBar(parent);
    bar->setObjectName("TB");
    bar->setAccessibleName(QString::fromUtf8("Панель инструментов"));
    // The buttons need 5 + 11 * 24 + 3 * 8 = 293 pixels, well within the 481 given.
    bar->setGeometry(0, 0, 481, 24);
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The bar has no customisation of its own, so no hint promises one.
    bar->setStyleSheet("QToolBar { border: none; background: transparent; spacing: 0px; padding: 0px; }");
    // With the style's padding and the layout's margins both zero, the spacer alone sets the first
    // button's indent.
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    // The first button starts 5 pixels in: an empty spacer, since the bar's
    // own margins belong to its style.
    auto* indent = new QWidget(bar);
    indent->setObjectName("TBIndent");
    indent->setFixedSize(ToolBarIndent, ToolButtonHeight);
    // Only room before the first button: a screen reader hears it as a gap.
    indent->setAccessibleName(QString::fromUtf8("Отступ"));
    bar->addWidget(indent);
    const auto addDivider = [bar](const char* name) {
        QAction* divider = bar->addSeparator();
        divider->setObjectName(name);
        // The separator's widget is fixed at 8 by 22 pixels, matching a button's height.
        QWidget* line = bar->widgetForAction(divider);
        line->setFixedSize(ToolDividerWidth, ToolButtonHeight);
        // Named by the design's caption, so a screen reader says what it is.
        line->setAccessibleName(QString::fromUtf8("Разделитель"));
    };
    // Eleven of the commands are on the bar; copy, paste, review, undo, redo and analysis are in
    // the menu only.
    bar->addActions({N4, N9, N15, N14});
    addDivider("DIV1");
    bar->addActions({N7, N12, N11, N16});
    addDivider("DIV2");
    bar->addAction(N8);
    addDivider("DIV3");
    bar->addActions({N6, N2});
    // The button objects carry the names the commands table gives them.
    const std::pair<QAction*, const char*> names[] = {{N4, "TB1"}, {N9, "TB6"},  {N15, "TB9"}, {N14, "TB10"},
                                                      {N7, "TB3"}, {N12, "TB8"}, {N11, "TB7"}, {N16, "TB11"},
                                                      {N8, "TB2"}, {N6, "TB4"},  {N2, "TB5"}};
    for (const auto& [action, name] : names)
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setObjectName(name);
            // 24 by 22 pixels per button, matching the widths counted above.
            button->setFixedSize(ToolButtonWidth, ToolButtonHeight);
            // Named by the command's text; the hint describes it.
            button->setAccessibleName(action->text());
            button->setAccessibleDescription(action->statusTip());
        }
    return bar;
}
