#!/usr/bin/env python3
# The accessible tree of a running Flipfield, walked over AT-SPI by
# tools/check-accessibility (which starts the program with two persons).
# Exits non-zero with the failures listed.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        failures.append(what)


def wait_for(probe, seconds=10.0):
    end = time.monotonic() + seconds
    while True:
        value = probe()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == 'flipfield':
            return app
    return None


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def first(root, role, name=None):
    for node, _ in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


app = wait_for(application)
check(app is not None, 'the desktop lists "flipfield"')
if app is None:
    sys.exit(1)
frame = wait_for(lambda: first(app, pyatspi.ROLE_FRAME, 'Реверси'))
check(frame is not None, 'its frame "Реверси"')

# The board: a table of 64 cells named by square and content.
board = wait_for(lambda: first(app, pyatspi.ROLE_TABLE, 'Игровая доска'))
check(board is not None, 'the board is a table "Игровая доска"')
if board is None:
    sys.exit(1)
cells = [board.getChildAtIndex(i) for i in range(board.childCount)]
names = [cell.name for cell in cells]
check(len(cells) == 64, f'the table has 64 cells ({len(cells)})')
check(all(cell.getRole() == pyatspi.ROLE_TABLE_CELL for cell in cells), 'every cell has the table cell role')
check(len(set(n.split(',')[0] for n in names)) == 64, 'each cell names its own square')
table = board.queryTable()
check(table.nRows == 8 and table.nColumns == 8, 'the table is 8 x 8')
by_square = {n.split(',')[0]: n for n in names}
for square, text in [('D:4', 'D:4, белая фишка'), ('E:4', 'E:4, чёрная фишка'),
                     ('C:5', 'C:5, пусто, можно ходить'), ('A:1', 'A:1, пусто')]:
    check(by_square.get(square) == text, f'cell {square} reads "{text}" ({by_square.get(square)!r})')

# The toolbar: named buttons, described by their hints, no unnamed filler.
bar = first(app, pyatspi.ROLE_TOOL_BAR)
check(bar is not None, 'the toolbar is in the tree')
if bar is not None:
    buttons = {}
    unnamed = []
    for i in range(bar.childCount):
        child = bar.getChildAtIndex(i)
        if child.getRole() == pyatspi.ROLE_SEPARATOR or not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if not child.name:
            unnamed.append(child.getRoleName())
        buttons[child.name] = child.description
    check(not unnamed, f'no unnamed filler on the toolbar ({unnamed})')
    for name, hint in [('Новая игра', 'Нажмите эту кнопку, чтобы начать новую игру'),
                       ('Параметры', 'Нажмите эту кнопку, чтобы выбрать игроков'),
                       ('Выход', 'Нажмите эту кнопку, чтобы выйти из игры')]:
        check(buttons.get(name) == hint, f'toolbar button "{name}" described "{hint}" ({buttons.get(name)!r})')

# Nothing unnamed in the toolbar and the history panel.
panel = first(app, pyatspi.ROLE_FILLER, 'История ходов')
check(panel is not None, 'the history panel is named "История ходов"')
if panel is not None:
    unnamed = [node.getRoleName() for node, _ in walk(panel) if not node.name]
    check(not unnamed, f'nothing unnamed in the history panel ({unnamed})')

# A move from the keyboard: the board has the focus; the first key shows
# the focus square on White's first legal move (C:5), Enter plays it. The
# cells' new names and the announcement arrive as name-change events.
heard = []


def on_name(event):
    heard.append(event.source.name if event.source is not None else '')


pyatspi.Registry.registerEventListener(on_name, 'object:property-change:accessible-name')
window = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', 'Реверси'],
                        capture_output=True, text=True).stdout.split()[0]


def press():
    for key in ['Return', 'Return']:
        subprocess.run(['xdotool', 'key', '--window', window, key], check=True)
        time.sleep(0.3)
    return False


def done():
    if ('1. Белые ... C:5' in heard and 'C:5, белая фишка' in heard) or time.monotonic() > deadline:
        pyatspi.Registry.stop()
        return False
    return True


deadline = time.monotonic() + 10
GLib.timeout_add(300, press)
GLib.timeout_add(100, done)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(on_name, 'object:property-change:accessible-name')

check('1. Белые ... C:5' in heard, f'the move line "1. Белые ... C:5" was announced ({heard[-3:]})')
check('C:5, белая фишка' in heard, 'the played cell told its new name')
check(cells[2 * 8 + 4].name == 'C:5, белая фишка', f'cell C:5 now reads "C:5, белая фишка" ({cells[20].name!r})')
check(cells[3 * 8 + 4].name == 'D:5, белая фишка', f'the flipped cell D:5 reads "D:5, белая фишка" ({cells[28].name!r})')
labels = {node.name for node, _ in walk(frame) if node.getRole() == pyatspi.ROLE_LABEL}
check('1. Белые ... C:5' in labels, 'the announcement label holds the move line')
check('Белые: 4' in labels and 'Чёрные: 1' in labels, 'the disc counts are readable labels')
check('Ходят: чёрные' in labels, 'the side to move is named: "Ходят: чёрные"')

print(f'{len(failures)} failure(s)')
sys.exit(1 if failures else 0)
