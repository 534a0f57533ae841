// EngineApi.h: everything the game program and the rules library libEngine.so share.
//
// The program loads libEngine.so at run time (dlopen by absolute path) and binds each
// entry point by name, looking the name up by its ordinal in kEngineExports. It never
// links against the library. Both sides are built from this header and from the same
// container templates, so the figure list and the captured-figure list are read and
// written in place across the boundary, and both use one memory allocator.
//
// Ordinals:
//   1 GetAllMovesForSelFigure  the legal moves of one selected figure
//   2 GetComputerMove          the computer's move (may run several worker threads)
//   3 GetCurrentState          whether a colour has lost, has won, or the game goes on
//   4 StopComputerMove         asks a running GetComputerMove to finish early; a stop
//                              that comes before GetComputerMove has begun is not kept
//
// Each entry point has working storage of its own: calls of different entry points may
// overlap, from any threads, but two calls of the same entry point (other than
// StopComputerMove) must not. So GetComputerMove may run on a worker thread while another
// thread calls GetAllMovesForSelFigure, GetCurrentState or StopComputerMove, and those two
// may run at the same time as each other. GetComputerMove reads its figure list at its start and at its end,
// and writes the mover's m_nType at its end: nobody may change that list meanwhile, and
// another thread should not read it then either. (A search handed a copy of the list
// answers with pointers into that copy.)
#pragma once

#include "foundation/CArr.h"
#include "foundation/CPtrArr.h"

// One figure on the board. The library relies on these four fields in this order.
struct Figure
{
    int m_nType;   // 1 man, 2 king (damka)
    int m_nColor;  // 0 white, 1 black
    int m_nX;      // column 0..7 ("A" is 0)
    int m_nY;      // row 0..7 (row "1" is 0, white's home row)
};

// A board square as two ints, x (column) then y (row).
struct XYPoint
{
    int x;
    int y;
};

constexpr int kXYMoveMaxCaptured = 12;

// One legal move of the selected figure, written by GetAllMovesForSelFigure.
struct XYMove
{
    XYPoint m_ptFrom;      // not written by the library: stays as the caller set it
    XYPoint m_ptTo;        // destination square
    int m_bChangeDamka;    // 1 when the move crowns the man, else 0
    XYPoint m_ptCaptured[kXYMoveMaxCaptured];  // capture order; ended by (-1, -1) when fewer than 12
};

// The number of XYMove records the caller provides; the library never writes more.
constexpr int kXYMoveBufferSize = 10000;

// State codes written by GetCurrentState.
constexpr int kEngineStateGoesOn = 0;
constexpr int kEngineStateLost = 1;
constexpr int kEngineStateWon = 2;

// Entry points, as the program binds them.
//
// GetAllMovesForSelFigure(figures, selected, moves, count): *count = number of records
//   written to moves[0..]; 0 for a figure that cannot move or for invalid input.
// GetComputerMove(figures, humanColor, level, captured, moveFigure, moveX, moveY):
//   the computer plays colour 1 when humanColor is 0, else colour 0; search depth is
//   level + 4. Writes the mover (an element of figures), its destination and, when the
//   move captures, the captured figures (elements of figures, in capture order); crowns
//   the mover's m_nType when the move crowns it. Moves and removes nothing. With no
//   legal move, or invalid input, every output is left untouched. Always returns 0.
// GetCurrentState(figures, color, state): *state = 0 goes on, 1 lost, 2 won; 1 for
//   invalid input.
// StopComputerMove(): a running GetComputerMove returns soon with the best move it has
//   completed so far (the first legal move if none). Ignored when no search runs.
extern "C" {
typedef void (*PFN_GetAllMovesForSelFigure)(CPtrArr<Figure>* pFigures, Figure* pSelected,
                                            XYMove* pMoves, int* pnCount);
typedef int (*PFN_GetComputerMove)(CPtrArr<Figure>* pFigures, int nHumanColor, int nLevel,
                                   CArr<Figure*>* pCaptured, Figure** ppMoveFigure,
                                   int* pnMoveX, int* pnMoveY);
typedef void (*PFN_GetCurrentState)(CPtrArr<Figure>* pFigures, int nColor, int* pnState);
typedef void (*PFN_StopComputerMove)(void);
}

// The library's file name, found in the program directory.
constexpr const char* kEngineLibraryFileName = "libEngine.so";

struct EngineOrdinal
{
    int nOrdinal;
    const char* pszName;
};

constexpr EngineOrdinal kEngineExports[] = {
    {1, "GetAllMovesForSelFigure"},
    {2, "GetComputerMove"},
    {3, "GetCurrentState"},
    {4, "StopComputerMove"},
};

// The exported name bound to an ordinal; nullptr for an unknown ordinal.
constexpr const char* EngineExportName(int nOrdinal)
{
    for (const EngineOrdinal& e : kEngineExports)
        if (e.nOrdinal == nOrdinal)
            return e.pszName;
    return nullptr;
}
