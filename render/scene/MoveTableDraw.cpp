/*
 * Draws the move list as coloured text lines near the right edge of the viewport. When the table
 * doesn't fit the height, it also draws two yellow triangles at the right edge and stores their
 * world corners in the table.
 */
#include "render/scene/MoveTableDraw.h"

#include <GL/gl.h>

#include "game/CMoveTable.h"
#include "render/gl/GlBitmapFont.h"

namespace {

void RasterAt(const kcscene::Viewport& view, int x, int y)
{
    const Vec3 p = kcscene::ScreenToWorld(view, x, y);
    glRasterPos3f(p.x, p.y, p.z);
}

}  // namespace

void DrawMoveTable(CMoveTable& table, const kcscene::Viewport& view, const GlBitmapFont& font)
{
    const int W = view.nWidth;
    const int H = view.nHeight;

    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // GL_ALWAYS keeps the scene's depth from hiding the text and the triangles.
    glDepthFunc(GL_ALWAYS);

    CArr<MoveTableRow> rows;
    table.BuildRows(rows);
    for (int i = 0; i < rows.GetSize(); ++i) {
        // Every line is drawn, in order: an odd line goes over the line before it in the
        // same row, and the row keeps the colour of the last text drawn in it.
        const MoveTableRow& row = rows[i];
        if (row.bCurrent)
            glColor3f(0.95f, 0.3f, 0.3f);
        else
            glColor3f(0.3f, 0.95f, 0.3f);
        // Each row sits 20 pixels below the last, from screen y 100: row 3 lands at y 160, 200
        // pixels left of the right edge.
        RasterAt(view, W - 200, row.nRow * 20 + 100);
        font.Draw(row.text.c_str());
    }

    // Reset on every draw, so the flag follows the current height.
    table.m_bOverflow = 0;
    if (table.IsOverflow(H)) {
        table.m_bOverflow = 1;
        glColor3f(1.0f, 1.0f, 0.3f);
        // The up triangle has its tip at y 70 above a base at 100; the down one has its tip at H
        // below a base at H - 30.
        const int up[3][2] = {{W - 25, 100}, {W - 12, 70}, {W, 100}};
        const int down[3][2] = {{W - 25, H - 30}, {W - 12, H}, {W, H - 30}};
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 3; ++i) {
            table.m_ptUp[i] = kcscene::ScreenToWorld(view, up[i][0], up[i][1]);
            glVertex3fv(&table.m_ptUp[i].x);
        }
        for (int i = 0; i < 3; ++i) {
            table.m_ptDown[i] = kcscene::ScreenToWorld(view, down[i][0], down[i][1]);
            glVertex3fv(&table.m_ptDown[i].x);
        }
        glEnd();
    }

    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
}
