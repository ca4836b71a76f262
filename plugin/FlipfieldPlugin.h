/*
 * Flipfield computer-player plug-in interface.
 *
 * A computer player is a shared library that exports the six functions
 * below. Only InitBoard and ComputerMove are required; the host skips any
 * other that a library does not export. This header is all a plug-in author
 * needs: define FLIPFIELD_BUILDING_PLUGIN before including it to get the
 * declarations of the exports with the right linkage.
 *
 * Names. On Windows the exports carry a leading '@' ("@ComputerMove", ...).
 * ELF linkers read '@' in a symbol name as a version tag, so elsewhere the
 * exports are the same names without it. FLIPFIELD_EXPORT_NAME gives the
 * name the host looks up on the current platform.
 *
 * Values. Squares are (row, column), each 0..7, addressing cell
 * row * 8 + column of the board; -1 means "no square". Colours are
 * 0 = Black, 1 = White, 2 = Empty. White ("Игрок 1") moves first; it is
 * the standard Othello game's Black. The board is 64 bytes owned by the
 * host: a plug-in may keep the pointer, reads it inside StartGame (and
 * after a loaded game, below) and never writes through it.
 *
 * Orientation. The row runs across the window, the column down it: row 0
 * is the left edge (digit 1), column 0 the top edge (letter A). The move
 * list names (row, column) by the column's letter and the row's digit,
 * "G:7" for (6, 6). The start position holds White at (3,3) and (4,4),
 * Black at (3,4) and (4,3):
 *
 *              1 2 3 4 5 6 7 8   (row + 1)
 *            A . . . . . . . .
 *            B . . . . . . . .
 *            C . . . . . . . .
 *            D . . . W B . . .
 *            E . . . B W . . .
 *            F . . . . . . . .
 *            G . . . . . . . .
 *            H . . . . . . . .
 *
 * Answers. ComputerMove must write a legal square, or -1 in both only when
 * the plug-in has no legal move. The host checks the answer: an illegal
 * square, a square off the board, or -1 while a legal move exists stops
 * the game with the position as it was, and the window names the library
 * and the square.
 *
 * Order. To read the self-description the host loads the library, calls
 * GetLibraryInformation once and unloads it. To play it calls InitBoard,
 * then StartGame, then for every move of the game exactly once and in order
 * either ComputerMove (the plug-in's own move, which it has already applied
 * to its own position) or OpponentMove (reported before the host applies
 * it), and finally EndGame just before unloading. Passes are never reported.
 * No heap memory changes owner across the boundary; texts stay in the
 * library's storage.
 *
 * EndGame also comes to a library that was loaded to play but lacks
 * InitBoard or ComputerMove, with no game before it. Loading a saved game
 * changes the host's board without any call: a later OpponentMove may not
 * fit the plug-in's position. The board behind the pointer of InitBoard
 * always holds the host's position; a plug-in that finds its own differing
 * takes that board up again, as in StartGame.
 *
 * Processes and threads. The host never loads a library into its own
 * process: each computer player's library runs in a helper process of its
 * own (flipfield-player, beside the program), and so does the players
 * dialog's look at a library (GetLibraryInformation, the two required
 * exports). Every call into one loaded library - the load itself (static
 * constructors), InitBoard, StartGame, ComputerMove, OpponentMove, EndGame
 * and the unload - comes from one thread of that process, one call at a
 * time, never two at once. Thread-local state and checks of the calling
 * thread are therefore safe; the host's memory and globals are out of
 * reach. The board pointer points at memory shared with the host, which
 * holds the host's position at the start of each call, after it and after
 * every move played. A call may take as long as it needs: the window goes
 * on meanwhile; only closing the window or a confirmed new game cuts it
 * short, by ending the process. A crash, an exit or an exception stops the
 * game with the position kept and a message naming the library and call.
 *
 * Processes the library starts end with its process. The process may use
 * up to 8192 MiB (FLIPFIELD_PLAYER_MEMORY_MB names another limit); past it
 * allocations fail, and a failure that follows is reported as the limit
 * met. What the library prints to standard output or error goes to the
 * program's standard error, each line after the library's file name.
 * FLIPFIELD_PLAYER_DEBUG=1 makes a process that is to play wait for a
 * debugger before it loads the library (see the guide, readme.txt 3.9).
 *
 * Analysis (optional). A library that also exports AnalysePosition can
 * score every legal move of any position for the window's analysis (the
 * scores on the board, the best move, the review of a game). A library
 * without it plays as before; the window says it cannot analyse. The host
 * calls AnalysePosition in a helper process of its own, never in one that
 * plays, and makes no other call there before it (no InitBoard, no
 * StartGame): the position comes with the call, which may come any number
 * of times, for unrelated positions, one at a time.
 *
 *   board       64 bytes as above, read during the call only; the side to
 *               move has at least one legal move there.
 *   sideToMove  0 = Black, 1 = White.
 *   stop        set to non-zero by the host, from another thread, when the
 *               analysis is to end: read it often (at least every 10 ms of
 *               work, from every thread the library uses for the call) and
 *               return soon after it is set. A call that has not returned
 *               50 ms after the stop is ended with its process.
 *   report      after each completed step of deepening, call it with every
 *               legal move's score, best first (count = the number of legal
 *               moves), from the thread that called AnalysePosition and
 *               before returning; the host copies the scores before report
 *               returns. Pass context back unchanged.
 *
 * A score is the final disc difference expected with best play after the
 * move, the mover's discs minus the opponent's (-64..64), from the same
 * orientation as the board. depth is how many plies the move was searched
 * (for an exact score: the empty squares after it); exact is 1 when the
 * game was solved to its end after the move, so the score is certain.
 * The call returns on the stop, or by itself once every score is exact.
 * A library may use threads of its own for the call; they end before it
 * returns.
 */
#ifndef FLIPFIELD_PLUGIN_H
#define FLIPFIELD_PLUGIN_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#  define FLIPFIELD_CALL __cdecl
#else
#  define FLIPFIELD_CALL
#endif

#if defined(_WIN32)
#  define FLIPFIELD_EXPORT_NAME(name) "@" name
#else
#  define FLIPFIELD_EXPORT_NAME(name) name
#endif

#define FLIPFIELD_GET_LIBRARY_INFORMATION FLIPFIELD_EXPORT_NAME("GetLibraryInformation")
#define FLIPFIELD_INIT_BOARD FLIPFIELD_EXPORT_NAME("InitBoard")
#define FLIPFIELD_START_GAME FLIPFIELD_EXPORT_NAME("StartGame")
#define FLIPFIELD_COMPUTER_MOVE FLIPFIELD_EXPORT_NAME("ComputerMove")
#define FLIPFIELD_OPPONENT_MOVE FLIPFIELD_EXPORT_NAME("OpponentMove")
#define FLIPFIELD_END_GAME FLIPFIELD_EXPORT_NAME("EndGame")
#define FLIPFIELD_ANALYSE_POSITION FLIPFIELD_EXPORT_NAME("AnalysePosition")

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the self-description: level on a scale topped by 10, author
 * (Windows-1251), release date "dd/mm/yyyy", version text, build number. */
typedef void(FLIPFIELD_CALL* GetLibraryInformationProc)(int32_t* level, const char** author,
                                                         const char** date, const char** version,
                                                         int32_t* build);
/* The colour the plug-in plays and the host's 64-byte board. */
typedef void(FLIPFIELD_CALL* InitBoardProc)(uint8_t colour, const uint8_t* board);
/* A game starts from the position on the board with this side to move. */
typedef void(FLIPFIELD_CALL* StartGameProc)(uint8_t sideToMove);
/* The plug-in's move: writes a legal square, or -1 in both for none. */
typedef void(FLIPFIELD_CALL* ComputerMoveProc)(int32_t* row, int32_t* column);
/* The opponent's move, told before the host puts it on its board. */
typedef void(FLIPFIELD_CALL* OpponentMoveProc)(int32_t row, int32_t column);
/* The game is over for this library; it is unloaded right after. */
typedef void(FLIPFIELD_CALL* EndGameProc)(void);

/* One legal move's score in an analysis (20 bytes). */
typedef struct FlipfieldMoveScore {
    int32_t row;    /* the move's square */
    int32_t column;
    int32_t score;  /* disc difference for the mover after best play, -64..64 */
    int32_t depth;  /* plies searched after the move; empties left when exact */
    int32_t exact;  /* 1: solved to the end of the game; 0: an estimate */
} FlipfieldMoveScore;
/* The host's receiver of one step's scores, best first. */
typedef void(FLIPFIELD_CALL* AnalysisReportProc)(void* context, const FlipfieldMoveScore* scores,
                                                 int32_t count);
/* Optional: scores every legal move of a position, deepening step by step
 * and reporting each step, until *stop is set or every score is exact. */
typedef void(FLIPFIELD_CALL* AnalysePositionProc)(const uint8_t* board, uint8_t sideToMove,
                                                  const volatile int32_t* stop,
                                                  AnalysisReportProc report, void* context);

#ifdef FLIPFIELD_BUILDING_PLUGIN
#  if defined(_WIN32)
/* Only the '@' names are exported: they are given to the linker as aliases
 * of the plain functions (MSVC syntax; MinGW builds list the same aliases
 * in a .def file instead). */
#    define FLIPFIELD_PLUGIN_API
#    if defined(_MSC_VER)
#      pragma comment(linker, "/EXPORT:@GetLibraryInformation=GetLibraryInformation")
#      pragma comment(linker, "/EXPORT:@InitBoard=InitBoard")
#      pragma comment(linker, "/EXPORT:@StartGame=StartGame")
#      pragma comment(linker, "/EXPORT:@ComputerMove=ComputerMove")
#      pragma comment(linker, "/EXPORT:@OpponentMove=OpponentMove")
#      pragma comment(linker, "/EXPORT:@EndGame=EndGame")
#    endif
/* A library that analyses adds, in MSVC, the line
 *   #pragma comment(linker, "/EXPORT:@AnalysePosition=AnalysePosition")
 * (in MinGW the same alias in its .def file). */
#  else
#    define FLIPFIELD_PLUGIN_API __attribute__((visibility("default")))
#  endif

FLIPFIELD_PLUGIN_API void FLIPFIELD_CALL GetLibraryInformation(int32_t* level, const char** author,
                                                               const char** date,
                                                               const char** version,
                                                               int32_t* build);
FLIPFIELD_PLUGIN_API void FLIPFIELD_CALL InitBoard(uint8_t colour, const uint8_t* board);
FLIPFIELD_PLUGIN_API void FLIPFIELD_CALL StartGame(uint8_t sideToMove);
FLIPFIELD_PLUGIN_API void FLIPFIELD_CALL ComputerMove(int32_t* row, int32_t* column);
FLIPFIELD_PLUGIN_API void FLIPFIELD_CALL OpponentMove(int32_t row, int32_t column);
FLIPFIELD_PLUGIN_API void FLIPFIELD_CALL EndGame(void);
FLIPFIELD_PLUGIN_API void FLIPFIELD_CALL AnalysePosition(const uint8_t* board, uint8_t sideToMove,
                                                         const volatile int32_t* stop,
                                                         AnalysisReportProc report, void* context);
#endif /* FLIPFIELD_BUILDING_PLUGIN */

#ifdef __cplusplus
}
#endif

#endif /* FLIPFIELD_PLUGIN_H */
