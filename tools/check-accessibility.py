#!/usr/bin/env python3
# The accessible tree of a running Flipfield, walked over AT-SPI by
# tools/check-accessibility, and the events a screen reader hears from it.
# Part "window" (two persons): the board, the toolbar, the live status, a
# move from the keyboard. Part "dialog" (the default players): the players
# dialog. Exits non-zero with the failures listed.
import os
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


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


# What a screen reader hears: (event, role, name, detail) of every event of
# the kinds listened to, in order, from the moment listen() is called.
heard = []
LISTENED = ['object:property-change:accessible-name', 'object:state-changed:showing', 'focus:']


def on_event(event):
    source = event.source
    try:
        role, name = source.getRoleName(), source.name
        checked = source.getState().contains(pyatspi.STATE_CHECKED)
        parent = source.parent.name if source.parent is not None else ''
    except Exception:  # the object went meanwhile
        role, name, checked, parent = '', '', False, ''
    kind = event.type if not event.type.startswith('focus') else 'focus'
    heard.append({'event': kind, 'role': role, 'name': name, 'on': event.detail1, 'checked': checked,
                  'parent': parent})


def listen():
    for kind in LISTENED:
        pyatspi.Registry.registerEventListener(on_event, kind)


def run(actions, done=lambda: False, seconds=10.0, pace=300):
    # Runs actions (callables) one per pace milliseconds in the event loop,
    # then goes on hearing until done() or the time is up.
    deadline = time.monotonic() + seconds
    pending = list(actions)

    def step():
        if pending:
            pending.pop(0)()
            return True
        if done() or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(pace, step)
    pyatspi.Registry.start()


def key(name, window=None):
    command = ['xdotool', 'key'] + (['--window', window] if window else []) + [name]
    return lambda: subprocess.run(command, check=True)


def said(since, name=None):
    # The live status shown anew (spoken by a screen reader), with its names.
    return [e['name'] for e in heard[since:] if e['event'] == 'object:state-changed:showing'
            and e['role'] == 'notification' and e['on'] == 1 and (name is None or e['name'] == name)]


def shown(since, role):
    return [e for e in heard[since:] if e['event'] == 'object:state-changed:showing' and e['role'] == role]


part = sys.argv[1] if len(sys.argv) > 1 else 'window'
app = wait_for(application)
check(app is not None, 'the desktop lists "flipfield"')
if app is None:
    sys.exit(1)
frame = wait_for(lambda: first(app, pyatspi.ROLE_FRAME, 'Реверси'))
check(frame is not None, 'its frame "Реверси"')
if frame is None:
    sys.exit(1)
window = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', 'Реверси'],
                        capture_output=True, text=True).stdout.split()[0]


def window_part():
    # The board: a table of 64 cells named by square and content.
    board = wait_for(lambda: first(app, pyatspi.ROLE_TABLE, 'Игровая доска'))
    check(board is not None, 'the board is a table "Игровая доска"')
    if board is None:
        return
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

    # Nothing unnamed in the history panel.
    panel = first(app, pyatspi.ROLE_FILLER, 'История ходов')
    check(panel is not None, 'the history panel is named "История ходов"')
    if panel is not None:
        unnamed = [node.getRoleName() for node, _ in walk(panel) if not node.name]
        check(not unnamed, f'nothing unnamed in the history panel ({unnamed})')

    # The live status: a notification, which a screen reader speaks as it
    # is shown; named from the start, by the side to move.
    status = first(frame, pyatspi.ROLE_NOTIFICATION)
    check(status is not None, 'the live status is a notification')
    check(status is not None and status.name == 'Ходят: белые',
          f'the live status is named "Ходят: белые" before any move ({status.name if status else None!r})')
    listen()

    # The notices off (F4): a refused square has no box, and is said each
    # time. The first key shows the focus square on C:5, the next goes to
    # C:6, no move for White.
    start = len(heard)
    run([key('F4', window), key('Right', window), key('Right', window), key('Return', window),
         key('Return', window)], lambda: len(said(start, 'Так ходить нельзя')) >= 2, seconds=8)
    check(said(start) == ['Так ходить нельзя'] * 2,
          f'notices off: each refused Enter is said, "Так ходить нельзя" twice ({said(start)})')
    check(not shown(start, 'alert'), 'notices off: no box')

    # The notices on (F4): the box says it; the status has said the same
    # text already and says nothing, and the box closed says nothing more.
    start = len(heard)
    run([key('F4', window), key('Return', window)],
        lambda: any(e['on'] == 1 for e in shown(start, 'alert')), seconds=8)
    check(any(e['on'] == 1 and e['name'] == 'Ошибка' for e in shown(start, 'alert')),
          'notices on: the refused Enter has its box "Ошибка"')
    run([key('Return')], lambda: any(e['on'] == 0 for e in shown(start, 'alert')), seconds=8)
    run([], seconds=1.5)
    check(any(e['on'] == 0 for e in shown(start, 'alert')), 'the box closed with Enter')
    check(not said(start), f'the status said nothing it had said already ({said(start)})')
    # The board is drawn again as the box goes: the side to move, the same,
    # is not named again.
    again = [e['name'] for e in heard[start:] if e['event'] == 'object:property-change:accessible-name'
             and (e['role'] == 'notification' or e['name'].startswith('Ходят'))]
    check(not again, f'nor is the side to move named again ({again})')

    # A move from the keyboard, back in the window without a window manager
    # to give it the focus: Home shows the square on C:5, Enter plays it.
    # The cells' new names, then the move said by the status; the focus
    # stays on the board.
    subprocess.run(['xdotool', 'windowfocus', '--sync', window], check=True)
    start = len(heard)
    run([key('Home', window), key('Return', window)],
        lambda: '1. Белые ... C:5' in said(start), seconds=10)
    names = [e['name'] for e in heard[start:] if e['event'] == 'object:property-change:accessible-name']
    check(said(start) == ['1. Белые ... C:5'], f'the move "1. Белые ... C:5" was said once ({said(start)})')
    check('C:5, белая фишка' in names, 'the played cell told its new name')
    moved = [f"{e['role']} {e['name']}" for e in heard[start:]
             if e['event'] == 'focus' and e['role'] not in ('table', 'table cell')]
    check(not moved, f'the focus stays on the board ({moved})')
    check(cells[2 * 8 + 4].name == 'C:5, белая фишка', f'cell C:5 now reads "C:5, белая фишка" ({cells[20].name!r})')
    check(cells[3 * 8 + 4].name == 'D:5, белая фишка', f'the flipped cell D:5 reads "D:5, белая фишка" ({cells[28].name!r})')
    check(status is not None and status.name == '1. Белые ... C:5', 'the live status holds the move line')
    labels = {node.name for node, _ in walk(frame) if node.getRole() == pyatspi.ROLE_LABEL}
    check('Белые: 4' in labels and 'Чёрные: 1' in labels, 'the disc counts are readable labels')
    check('Ходят: чёрные' in labels, 'the side to move is named: "Ходят: чёрные"')


def dialog_part():
    # The players dialog with the default players: a person, and the
    # computer of Alg.so beside the program.
    listen()
    start = len(heard)
    run([key('ctrl+p', window)], lambda: first(app, pyatspi.ROLE_DIALOG, 'Выбор игроков') is not None, seconds=10)
    dialog = first(app, pyatspi.ROLE_DIALOG, 'Выбор игроков')
    check(dialog is not None, 'Ctrl+P opens the dialog "Выбор игроков"')
    if dialog is None:
        return
    panels = [node.name for node, _ in walk(dialog) if node.getRole() == pyatspi.ROLE_PANEL]
    check('Игрок 1' in panels and 'Игрок 2' in panels, f'the players\' groups are "Игрок 1" and "Игрок 2" ({panels})')

    # The library fields: named by their purpose, showing the player, with
    # the path as the description.
    fields = {node.name: node for node, _ in walk(dialog) if node.getRole() == pyatspi.ROLE_COMBO_BOX}
    check(sorted(fields) == ['Библиотека игрока 1', 'Библиотека игрока 2'],
          f'the library fields are named by their purpose ({sorted(fields)})')
    field = fields.get('Библиотека игрока 2')
    if field is not None:
        entry = first(field, pyatspi.ROLE_TEXT)
        title = wait_for(lambda: entry is not None and text_of(entry) == 'Vestrin — Alg.so')
        check(title, f'player 2\'s field shows "Vestrin — Alg.so" ({text_of(entry) if entry else None!r})')
        path = os.path.join(os.environ.get('work', ''), 'Alg.so')
        check(field.description == path, f'player 2\'s field is described by the path ({field.description!r})')

    # Tab enters each player's buttons on the checked one: player 2's is
    # "Компьютер:", the second. Ctrl+Tab goes to the players' page.
    start = len(heard)
    run([key('ctrl+Tab'), key('Tab'), key('Tab'), key('Tab')],
        lambda: any(e['role'] == 'combo box' for e in heard[start:] if e['event'] == 'focus'), seconds=8)
    focused = [e for e in heard[start:] if e['event'] == 'focus']
    print('      focus went to: ' + ', '.join(f"{e['role']} {e['name']!r} in {e['parent']!r}"
                                              f"{' (checked)' if e['checked'] else ''}" for e in focused))
    buttons = {}  # the first button Tab reached in each group
    for e in focused:
        if e['role'] == 'radio button':
            buttons.setdefault(e['parent'], e)
    for group, name in [('Игрок 1', 'Человек'), ('Игрок 2', 'Компьютер:')]:
        entered = buttons.get(group)
        check(entered is not None and entered['name'] == name and entered['checked'],
              f'Tab enters "{group}" on its checked "{name}"')
    check(any(e['role'] == 'combo box' and e['name'] == 'Библиотека игрока 2' for e in focused),
          'then the field "Библиотека игрока 2"')
    run([key('Escape')], seconds=0.5)


if part == 'dialog':
    dialog_part()
else:
    window_part()
print(f'{len(failures)} failure(s)')
sys.exit(1 if failures else 0)
