// CMoveTable: the move list, one line of notation per move played, shown as a column
// of rows at the right edge of the view. Two moves share a row: "1. C3 - D4 : F6 - E5".
// When the list does not fit, two arrows page through it two lines at a time.
// The drawing reads the lines and rows from here and stores the arrows' corners.
#pragma once

#include "foundation/CPtrArr.h"
#include "foundation/CStr.h"
#include "foundation/VectorMath.h"
#include "game/MoveListEntry.h"

class CBoard;
class CScene;

// One drawn text of the list: line nLine is drawn in row nRow with this text. An odd
// line is drawn over the even line before it, in the same row, with that line's text as its
// first half; an odd first line has a row of its own with an empty first half.
struct MoveTableRow
{
    int nLine = 0;
    int nRow = 0;
    CStr text;
    int bCurrent = 0;  // the line is the last one that belongs to the position shown
};

class CMoveTable
{
public:
    CMoveTable();
    virtual ~CMoveTable();
    CMoveTable(const CMoveTable&) = delete;
    CMoveTable& operator=(const CMoveTable&) = delete;

    CPtrArr<MoveListEntry> m_arrEntries;  // the lines, oldest first; owning
    CScene* m_pScene = nullptr;           // the owner (used by the drawing)
    Vec3 m_ptUp[3] = {};                  // corners of the up arrow in world space, as last drawn
    Vec3 m_ptDown[3] = {};                // corners of the down arrow, as last drawn
    int m_bOverflow = 0;                  // the last drawing found the list too long and drew the arrows
    int m_nFirst = 0;                     // index of the first line drawn
    CBoard* m_pBoard = nullptr;           // the board whose m_nMoveCount marks the current line

    // Stores the owner and the board; the first line drawn is line 0.
    void Init(CScene* pScene, CBoard* pBoard);

    int GetCount() const { return m_arrEntries.GetCount(); }
    // Line i, or null outside the list.
    MoveListEntry* GetLine(int i) { return m_arrEntries.GetAt(i); }
    const MoveListEntry* GetLine(int i) const { return m_arrEntries.GetAt(i); }
    // Appends a line.
    void AddLine(const char* pszText, int nFromX, int nFromY, int nToX, int nToY);
    // Deletes every line (the first line drawn stays as it is).
    void RemoveAll() { m_arrEntries.RemoveAll(); }

    // The texts drawn for lines m_nFirst to the last, in drawing order.
    void BuildRows(CArr<MoveTableRow>& rows) const;

    // True when the list does not fit a view nHeight pixels high (the arrows are shown).
    bool IsOverflow(int nHeight) const;

    // A click at a world point: pages the list when the point lies in an arrow and
    // returns 1; otherwise returns 0 and the click goes on to the board.
    int OnClick(Vec3 point);
};
