/*
 * Checks the game's figure list, builds an engine board from it and finds the figure on a square.
 * The checks let the builder assume in-range fields and no null entries.
 */
#include "engine/FigureList.h"

namespace engine {

bool IsValidFigure(const Figure& f)
{
    // A square is a playing square when x + y is even: (0,0) is one and (1,0) is not.
    return (f.m_nType == 1 || f.m_nType == 2) && (f.m_nColor == 0 || f.m_nColor == 1) && f.m_nX >= 0 &&
           f.m_nX <= 7 && f.m_nY >= 0 && f.m_nY <= 7 && ((f.m_nX + f.m_nY) & 1) == 0;
}

bool IsValidFigureList(const CPtrArr<Figure>* figures)
{
    if (!figures)
        return false;
    const int count = figures->GetCount();
    if (count < 0 || count > 24)
        return false;
    bool taken[8][8] = {};
    int perColour[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const Figure* f = figures->GetAt(i);
        // Short-circuiting matters here: the figure is validated before its fields index taken and
        // perColour. A second figure on a square, or a thirteenth of one colour, fails.
        if (!f || !IsValidFigure(*f) || taken[f->m_nX][f->m_nY] || ++perColour[f->m_nColor] > 12)
            return false;
        taken[f->m_nX][f->m_nY] = true;
    }
    return true;
}

void BoardFromFigures(const CPtrArr<Figure>& figures, EngineBoard& board)
{
    ClearBoard(board);
    for (int i = 0; i < figures.GetCount(); ++i) {
        const Figure* f = figures.GetAt(i);
        // Any type other than 1 becomes a king; a valid list holds only types 1 and 2.
        const bool king = f->m_nType != 1;
        const int code = f->m_nColor == 0 ? (king ? kWhiteKing : kWhiteMan) : (king ? kBlackKing : kBlackMan);
        board.cells[XYToCell(f->m_nX, f->m_nY)] = code;
    }
}

Figure* FigureOn(const CPtrArr<Figure>& figures, int x, int y)
{
    for (int i = 0; i < figures.GetCount(); ++i) {
        // Null entries are skipped, so an unchecked list can be searched.
        Figure* f = figures.GetAt(i);
        if (f && f->m_nX == x && f->m_nY == y)
            return f;
    }
    return nullptr;
}

}  // namespace engine
