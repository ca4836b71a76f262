#pragma once
// Commands of the window that cannot wait for a library's call to end,
// which may never come: the library's process is ended instead.

class TGameController;
class TGameView;

// "Новая игра" given while a computer player's library is inside a call:
// asks at once whether to stop it; on Yes its process is ended, the call
// fails without an error box and the new game follows (as a held command).
// False when no library is in a call: the command takes its usual way.
bool NewGameDuringCall(TGameController& game, TGameView& view);

// The window is closing: a library inside a call is ended instead of
// being waited for.
void EndCallsForClose(TGameController& game);
