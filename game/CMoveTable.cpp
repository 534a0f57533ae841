#include "game/CMoveTable.h"

#include <cstdio>
#include <string>

#include "game/CBoard.h"

CMoveTable::CMoveTable() = default;

CMoveTable::~CMoveTable() = default;

void CMoveTable::Init(CScene* pScene, CBoard* pBoard)
{
    m_pBoard = pBoard;
    m_pScene = pScene;
    m_nFirst = 0;
}

void CMoveTable::AddLine(const char* pszText, int nFromX, int nFromY, int nToX, int nToY)
{
    MoveListEntry* pEntry = m_arrEntries.AddNew();
    pEntry->text = pszText;
    pEntry->fromX = nFromX;
    pEntry->fromY = nFromY;
    pEntry->toX = nToX;
    pEntry->toY = nToY;
}

void CMoveTable::BuildRows(CArr<MoveTableRow>& rows) const
{
    rows.RemoveAll();
    const int nCurrent = m_pBoard ? m_pBoard->m_nMoveCount - 1 : -1;
    // A row holds one whole move: an even line and the odd line after it. From an odd first
    // line the first row holds that line alone, with an empty first half.
    const int nFirst = m_nFirst < 0 ? 0 : m_nFirst;
    std::string sWhite;  // the numbered first half of the row, carried to the odd line after it
    for (int i = nFirst; i < GetCount(); ++i) {
        const MoveListEntry* pEntry = GetLine(i);
        std::string sFull;
        if (i % 2 == 0) {
            sWhite = std::to_string(i / 2 + 1) + ". " + pEntry->text.c_str();
            sFull = sWhite;
        } else {
            sFull = sWhite + " : " + pEntry->text.c_str();
        }
        MoveTableRow row;
        row.nLine = i;
        row.nRow = i / 2 - nFirst / 2;
        row.text = sFull.c_str();
        row.bCurrent = (i == nCurrent) ? 1 : 0;
        rows.Add(row);
    }
}

bool CMoveTable::IsOverflow(int nHeight) const
{
    return GetCount() / 2 >= (nHeight - 70) / 20;
}

int CMoveTable::OnClick(Vec3 point)
{
    if (PointInTriangle(&m_ptUp[0], &m_ptUp[1], &m_ptUp[2], &point)) {
        m_nFirst -= 2;
        if (m_nFirst < 0)
            m_nFirst = 0;
        return 1;
    }
    if (PointInTriangle(&m_ptDown[0], &m_ptDown[1], &m_ptDown[2], &point)) {
        m_nFirst += 2;
        if (m_nFirst >= GetCount())
            m_nFirst = GetCount() > 0 ? GetCount() - 1 : 0;
        return 1;
    }
    return 0;
}
