/*
 * Draws the board scene with fixed-function OpenGL and client vertex arrays. Draw sets the state
 * for each layer in turn: the board's sides, the figures with optional reflections, the captured
 * figures beside the board, the squares, the last move and the shadows. The helper methods rely on
 * the arrays and lighting that Draw has set just before each one. AnimateMove moves figures by
 * writing the board's animation fields and calling drawFrame each frame, and DrawFigures and
 * DrawShadows read those fields. LoadTextures replaces the two picture textures that Draw binds.
 */
#include "render/board/CBoardDrawer.h"

#include <GL/gl.h>

#include <numbers>

#include "game/CBoard.h"
#include "render/board/FigureShapes.h"
#include "render/gl/PictureTexture.h"
#include "render/pictures/BMP_File.h"

namespace {

// Alpha of the squares and of the outlines. With the mirror on, blending lets the reflections
// below the board show through.
constexpr float kSquareAlpha = 0.75f;
// The board's sides reach from z = 0 down to z = -1.2.
constexpr float kBoardDepth = 1.2f;
constexpr float kShadowLift = 0.01f;
// Height added to the grid vertices so the last-move outline lies above the square outlines.
constexpr float kLastMoveLift = 0.05f;

// Centre of square (x, y) in board space.
float SquareCentre(int n)
{
    // Board space runs from -4 to 4 on each axis, so square 0 is centred at -3.5 and square 7 at
    // 3.5.
    return static_cast<float>(n - 4) + 0.5f;
}

// The rotation that maps (x, y, z) to (-y, -x, -z): a figure turned upside down below
// the board plane, as its reflection.
const float* MirrorMatrix()
{
    // Built once, at the first call. The matrix lives in a function-local static array, so the
    // returned pointer stays valid for the whole run.
    static const float* s_pMatrix = [] {
        static float m[16];
        MatrixIdentity(m);
        MatrixSetRotation(m, std::numbers::pi, 0.0, std::numbers::pi / 2);
        return m;
    }();
    return s_pMatrix;
}

bool IsSquare(const XYPoint& p, int x, int y)
{
    return p.x == x && p.y == y;
}

}  // namespace

CBoardDrawer::CBoardDrawer()
{
    // One mesh for each figure type (1 and 2). Both are built from the same vertex and triangle
    // data, so the types differ on screen only by FigureColour.
    for (int i = 0; i < 2; ++i)
        m_arrMeshes.AddNew()->Build(g_FigureVertices.data(), kFigureVertexCount, g_FigureTriangles.data(),
                                    kFigureTriangleCount);
}

const Mesh* CBoardDrawer::GetMesh(int nType) const
{
    // Type 1 maps to mesh 0 and type 2 to mesh 1. Any other type gives null, and every caller
    // skips the figure then.
    if (nType < 1 || nType > 2)
        return nullptr;
    return m_arrMeshes.GetAt(nType - 1);
}

void CBoardDrawer::FigureColour(const Figure& figure, float colour[3])
{
    // Colour 0 gives white men (1, 1, 1) and kings of (1, 0, 0.5). Any other colour gives grey men
    // (0.5, 0.5, 0.5) and kings of (0.5, 0.5, 0).
    const bool bKing = figure.m_nType == 2;
    if (figure.m_nColor == 0) {
        colour[0] = 1.0f;
        colour[1] = bKing ? 0.0f : 1.0f;
        colour[2] = bKing ? 0.5f : 1.0f;
    } else {
        colour[0] = 0.5f;
        colour[1] = 0.5f;
        colour[2] = bKing ? 0.0f : 0.5f;
    }
}

void CBoardDrawer::DrawMesh(const Mesh& mesh) const
{
    // Positions and texture coordinates are interleaved in Vert24 with a stride of sizeof(Vert24),
    // while normals come from their own packed array. The caller must have the vertex, normal and
    // texture-coordinate arrays enabled as needed. There are three 32-bit indices per triangle.
    const Vert24* pVertices = mesh.m_arrVertices.GetData();
    glNormalPointer(GL_FLOAT, 0, mesh.m_arrNormals.GetData());
    glVertexPointer(3, GL_FLOAT, sizeof(Vert24), &pVertices->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vert24), &pVertices->u);
    glDrawElements(GL_TRIANGLES, mesh.m_arrTriangles.GetSize() * 3, GL_UNSIGNED_INT, mesh.m_arrTriangles.GetData());
}

void CBoardDrawer::Draw(CBoard& board, const BoardDrawSettings& settings) const
{
    // The squares are drawn after the figures, so blending mixes the translucent squares over
    // reflections already drawn below the board.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);

    // The board's sides: unlit, one colour per corner, facing outwards.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    // Every side gets the same four colours in the same vertex order, so the same gradient repeats
    // on each side.
    static const float kCorners[4][2] = {{-4, -4}, {-4, 4}, {4, 4}, {4, -4}};
    static const float kSideColours[4][3] = {{0.6f, 0, 0}, {0.6f, 0.6f, 0}, {0, 0.6f, 0.6f}, {0.6f, 0, 0.6f}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        const float* a = kCorners[i];
        const float* b = kCorners[(i + 1) % 4];
        glColor3fv(kSideColours[0]);
        glVertex3f(a[0], a[1], 0.0f);
        glColor3fv(kSideColours[1]);
        glVertex3f(b[0], b[1], 0.0f);
        glColor3fv(kSideColours[2]);
        glVertex3f(b[0], b[1], -kBoardDepth);
        glColor3fv(kSideColours[3]);
        glVertex3f(a[0], a[1], -kBoardDepth);
    }
    glEnd();

    // The figures, lit, in the wood picture when asked for.
    glDisable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The wood texture is bound even when texturing stays off. Texturing is turned on only if the
    // setting is exactly 1 and a texture exists, and GL_MODULATE then multiplies the picture by
    // the lit colour.
    glBindTexture(GL_TEXTURE_2D, board.m_nWoodTex);
    if (settings.bTexturedFigures == 1 && board.m_nWoodTex != 0)
        glEnable(GL_TEXTURE_2D);
    // Turned on for DrawMesh whether or not texturing is on.
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    DrawFigures(board, settings);
    // Captured figures are drawn with the same lit, possibly textured state as the figures.
    if (settings.bDeleteFigures == 1)
        DrawCapturedFigures(board);

    // The squares: translucent over the reflections when the mirror is on.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    if (settings.bMirror == 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        // The tiny threshold discards only fully transparent fragments.
        glAlphaFunc(GL_GREATER, 0.0001f);
    } else {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    // Texturing is turned off here; DrawSquares turns it on again square by square.
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, board.m_nBoardTex);
    DrawSquares(board, settings);

    glDisable(GL_TEXTURE_2D);
    DrawLastMove(board);

    if (settings.bShadows == 1)
        DrawShadows(board);

    // Draw returns with the vertex, normal and texture-coordinate arrays all enabled.
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void CBoardDrawer::DrawFigures(CBoard& board, const BoardDrawSettings& settings) const
{
    const bool bAnimating = board.m_bAnimating != 0;
    for (int i = 0; i < board.m_arrFigures.GetCount(); ++i) {
        const Figure* pFigure = board.m_arrFigures.GetAt(i);
        if (!pFigure)
            continue;
        const Mesh* pMesh = GetMesh(pFigure->m_nType);
        if (!pMesh)
            continue;  // no shape for this type: nothing is drawn

        // A figure that is both the selected and the captured one is treated only as moving.
        const bool bMoving = bAnimating && pFigure == board.m_pSelFigure;
        const bool bCaptured = bAnimating && !bMoving && pFigure == board.m_pAnimDeleteFigure;
        float colour[3];
        FigureColour(*pFigure, colour);

        glPushMatrix();
        if (bMoving) {
            glTranslatef(board.m_ptAnimPos[0], board.m_ptAnimPos[1], board.m_ptAnimPos[2]);
        } else if (bCaptured) {
            // The inner push keeps the captured figure's turn to the figure itself; its reflection
            // gets the translation but not the turn.
            glTranslatef(board.m_ptAnimPos2[0], board.m_ptAnimPos2[1], board.m_ptAnimPos2[2]);
            glPushMatrix();
            glMultMatrixf(board.m_mtAnimRot);
        } else {
            glTranslatef(SquareCentre(pFigure->m_nX), SquareCentre(pFigure->m_nY), 0.0f);
        }
        glColor3fv(colour);
        DrawMesh(*pMesh);
        if (bCaptured)
            glPopMatrix();

        if (settings.bMirror == 1) {
            // The reflection hangs as far below the board plane as the figure stands above it.
            if (bMoving)
                glTranslatef(0.0f, 0.0f, -2.0f * board.m_ptAnimPos[2]);
            else if (bCaptured)
                glTranslatef(0.0f, 0.0f, -2.0f * board.m_ptAnimPos2[2]);
            // Figures standing on squares have z = 0 and need no shift. A hopping figure at z =
            // 0.45 gets its reflection drawn from z = -0.45, flipped by the mirror matrix.
            glPushMatrix();
            glMultMatrixf(MirrorMatrix());
            DrawMesh(*pMesh);
            glPopMatrix();
        }
        glPopMatrix();
    }
}

void CBoardDrawer::PlaceCapturedFigures(const CBoard& board, std::vector<CapturedPlace>& places)
{
    // Earlier contents are dropped, so the result holds only this board's captured figures.
    places.clear();
    // Black ones along the +x side from the -y end, white ones along the -x side from the +y end.
    struct Side
    {
        const CPtrArr<Figure>* pList;
        float fManX, fKingX, fStartY, fStepY, fShade[3];
    };
    // Men and kings are counted apart, so each side has two columns. The third black man sits at
    // (4.5, -1.5) and the second white king at (-5.0, 2.5). The shade is set by the side alone,
    // not by the figure's own colour.
    const Side sides[2] = {
        {&board.m_arrDeletedBlack, 4.5f, 4.9f, -3.5f, 1.0f, {0.5f, 0.5f, 0.5f}},
        {&board.m_arrDeletedWhite, -4.6f, -5.0f, 3.5f, -1.0f, {1.0f, 1.0f, 1.0f}},
    };
    for (const Side& side : sides) {
        int nMen = 0;
        int nKings = 0;
        for (int i = 0; i < side.pList->GetCount(); ++i) {
            const Figure* pFigure = side.pList->GetAt(i);
            // Null entries and other types take no place and do not advance the counts.
            if (!pFigure || (pFigure->m_nType != 1 && pFigure->m_nType != 2))
                continue;
            CapturedPlace place;
            place.pFigure = pFigure;
            if (pFigure->m_nType == 1) {
                place.x = side.fManX;
                place.y = side.fStartY + side.fStepY * static_cast<float>(nMen++);
            } else {
                place.x = side.fKingX;
                place.y = side.fStartY + side.fStepY * static_cast<float>(nKings++);
            }
            for (int c = 0; c < 3; ++c)
                place.colour[c] = side.fShade[c];
            places.push_back(place);
        }
    }
}

void CBoardDrawer::DrawCapturedFigures(const CBoard& board) const
{
    // The places are worked out anew on every draw.
    std::vector<CapturedPlace> places;
    PlaceCapturedFigures(board, places);
    for (const CapturedPlace& place : places) {
        const Mesh* pMesh = GetMesh(place.pFigure->m_nType);
        if (!pMesh)
            continue;
        glPushMatrix();
        glTranslatef(place.x, place.y, 0.0f);
        glColor3fv(place.colour);
        DrawMesh(*pMesh);
        glPopMatrix();
    }
}

void CBoardDrawer::DrawSquares(const CBoard& board, const BoardDrawSettings& settings) const
{
    // Only dark squares get the picture, and only when the setting is exactly 1 and a board
    // texture exists.
    const bool bTexturedBoard = settings.bTexturedBoard == 1 && board.m_nBoardTex != 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // A square is dark when x + y is even, so (0, 0) is dark.
            const bool bDark = (x + y) % 2 == 0;
            float c[4] = {0.8392157f, 0.6705883f, 0.4823529f, kSquareAlpha};
            if (bDark) {
                c[0] = 0.5490196f;
                c[1] = 0.4823529f;
                c[2] = 0.5058824f;
            }
            if (board.m_bSelected) {
                if (x == board.m_nSelX && y == board.m_nSelY) {
                    c[0] = 1.0f;
                    c[1] = 1.0f;
                    c[2] = 0.0f;
                }
                // A possible-move square turns white, which overrides the yellow of the selected
                // square when both apply.
                for (int i = 0; i < board.m_arrPossibleMoves.GetSize(); ++i) {
                    if (IsSquare(board.m_arrPossibleMoves[i], x, y)) {
                        c[0] = c[1] = c[2] = 1.0f;
                        break;
                    }
                }
            }
            if (bDark && bTexturedBoard)
                glEnable(GL_TEXTURE_2D);
            else
                glDisable(GL_TEXTURE_2D);

            // x + 1 and y + 1 reach 8, so the grid needs vertices 0 to 8 on each axis; their z
            // values come from the grid, not from the board plane.
            const Vec3& c0 = board.m_gridVertices.At(x, y);
            const Vec3& c1 = board.m_gridVertices.At(x + 1, y);
            const Vec3& c2 = board.m_gridVertices.At(x + 1, y + 1);
            const Vec3& c3 = board.m_gridVertices.At(x, y + 1);
            glColor4fv(c);
            glBegin(GL_QUADS);
            // Each dark square shows the whole picture, flipped in u.
            glTexCoord2f(1, 0);
            glVertex3fv(&c0.x);
            glTexCoord2f(0, 0);
            glVertex3fv(&c1.x);
            glTexCoord2f(0, 1);
            glVertex3fv(&c2.x);
            glTexCoord2f(1, 1);
            glVertex3fv(&c3.x);
            glEnd();

            // On a dark textured square texturing is still on, and the single texture coordinate
            // keeps the whole outline on one texel.
            glColor4f(0.15f, 0.75f, 0.15f, kSquareAlpha);
            glBegin(GL_LINE_STRIP);
            glTexCoord2f(1, 0);
            glVertex3fv(&c0.x);
            glVertex3fv(&c1.x);
            glVertex3fv(&c2.x);
            glVertex3fv(&c3.x);
            glVertex3fv(&c0.x);
            glEnd();
        }
    }
}

void CBoardDrawer::DrawLastMove(const CBoard& board) const
{
    glLineWidth(3.0f);
    glColor4f(0.75f, 0.15f, 0.15f, kSquareAlpha);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Only the from square (m_nLastMove[0], m_nLastMove[1]) and the to square
            // (m_nLastMove[2], m_nLastMove[3]) are outlined. Coordinates outside 0 to 7 draw
            // nothing.
            const bool bFrom = x == board.m_nLastMove[0] && y == board.m_nLastMove[1];
            const bool bTo = x == board.m_nLastMove[2] && y == board.m_nLastMove[3];
            if (!bFrom && !bTo)
                continue;
            const Vec3 c[4] = {board.m_gridVertices.At(x, y), board.m_gridVertices.At(x + 1, y),
                               board.m_gridVertices.At(x + 1, y + 1), board.m_gridVertices.At(x, y + 1)};
            glBegin(GL_LINE_STRIP);
            // Five points, with i % 4 going back to the first corner, close the outline.
            for (int i = 0; i <= 4; ++i)
                glVertex3f(c[i % 4].x, c[i % 4].y, c[i % 4].z + kLastMoveLift);
            glEnd();
        }
    }
}

void CBoardDrawer::DrawShadows(const CBoard& board) const
{
    // Shadows use their own vertex data without normals; lighting is already off. The normal array
    // is turned back on at the end.
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vert24), &g_ShadowVertices[0].x);
    const bool bAnimating = board.m_bAnimating != 0;
    for (int i = 0; i < board.m_arrFigures.GetCount(); ++i) {
        const Figure* pFigure = board.m_arrFigures.GetAt(i);
        if (!pFigure || !GetMesh(pFigure->m_nType))
            continue;
        // Only the moving figure follows the animation. A captured figure in flight keeps its
        // shadow on its own square.
        const bool bMoving = bAnimating && pFigure == board.m_pSelFigure;
        glPushMatrix();
        if (bMoving)
            glTranslatef(board.m_ptAnimPos[0], board.m_ptAnimPos[1], board.m_ptAnimPos[2]);
        else
            glTranslatef(SquareCentre(pFigure->m_nX), SquareCentre(pFigure->m_nY), 0.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0001f);
        // On the board plane under the figure, also while it hops.
        glTranslatef(0.0f, 0.0f, kShadowLift - (bMoving ? board.m_ptAnimPos[2] : 0.0f));
        glColor4f(0.0f, 0.0f, 0.0f, 0.15f);
        glDrawElements(GL_TRIANGLES, kShadowTriangleCount * 3, GL_UNSIGNED_INT, g_ShadowTriangles.data());
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glPopMatrix();
    }
    glEnableClientState(GL_NORMAL_ARRAY);
}

int CBoardDrawer::LoadTextures(CBoard& board, const std::filesystem::path& programDir,
                               const BoardMessageFn& message) const
{
    // The old textures are deleted and the fields zeroed first, so a failed load leaves no texture
    // rather than a stale one.
    GLuint wood = board.m_nWoodTex;
    GLuint squares = board.m_nBoardTex;
    DeletePictureTexture(wood);
    DeletePictureTexture(squares);
    board.m_nWoodTex = 0;
    board.m_nBoardTex = 0;

    auto load = [&](const char* pszName, GLuint& texture) {
        BMP_File picture;
        const std::filesystem::path path = programDir / "Textures" / pszName;
        if (!picture.Load(path.string().c_str()) ||
            !SetPictureTexture(texture, picture.GetBits(), picture.GetWidth(), picture.GetHeight())) {
            if (message)
                message("Can't load image", "Board");
            return false;
        }
        return true;
    };
    int nMade = 0;
    // The board picture is tried only after the wood picture loads. The result is 0, 1 or 2, and
    // at most one message is shown.
    if (load("wood.bmp", wood)) {
        board.m_nWoodTex = wood;
        ++nMade;
        if (load("board.bmp", squares)) {
            board.m_nBoardTex = squares;
            ++nMade;
        }
    }
    return nMade;
}

void CBoardDrawer::AnimateMove(CBoard& board, Figure* f, Figure* pCaptured, int nToX, int nToY,
                               const std::function<void()>& drawFrame) const
{
    // A null figure leaves the board untouched.
    if (!f)
        return;
    // The selection is restored at the end. m_pAnimDeleteFigure is read only while m_bAnimating is
    // set.
    Figure* pSaved = board.m_pSelFigure;
    board.m_pSelFigure = f;
    board.m_pAnimDeleteFigure = pCaptured;
    board.m_bAnimating = 1;

    float* pos = board.m_ptAnimPos;
    pos[0] = SquareCentre(f->m_nX);
    pos[1] = SquareCentre(f->m_nY);
    pos[2] = 0.0f;
    // Each frame covers one twentieth of the x and y distance.
    const float step[3] = {(SquareCentre(nToX) - pos[0]) * 0.05f, (SquareCentre(nToY) - pos[1]) * 0.05f, 0.0f};
    if (pCaptured) {
        board.m_ptAnimPos2[0] = SquareCentre(pCaptured->m_nX);
        board.m_ptAnimPos2[1] = SquareCentre(pCaptured->m_nY);
        board.m_ptAnimPos2[2] = 0.0f;
        MatrixIdentity(board.m_mtAnimRot);
        // The captured figure starts tilted by a quarter turn (about 0.785 rad).
        MatrixSetRotation(board.m_mtAnimRot, 0.7853982, 0.0, 0.0);
    }

    for (int i = 0; i < kAnimationFrames; ++i) {
        for (int c = 0; c < 3; ++c)
            pos[c] += step[c];
        // Frames 0 to 9 raise the figure by a total of 45/20 = 2.25, and frames 10 to 19 lower it
        // by the same amount. Twenty frames therefore end back at z = 0.
        if (i < 10)
            pos[2] += static_cast<float>(i) / 20.0f;
        else
            pos[2] -= static_cast<float>(i - 10) / 20.0f;

        float spin[16];
        float turned[16];
        MatrixIdentity(spin);
        // The spin grows with i, so the captured figure turns faster each frame while rising by
        // i/40.
        MatrixSetRotation(spin, 0.0, 0.0, i * 0.07853982);
        // The product goes to a separate array and is copied back, so m_mtAnimRot is not passed as
        // both output and input.
        MatrixMultiply(turned, board.m_mtAnimRot, spin);
        for (int k = 0; k < 16; ++k)
            board.m_mtAnimRot[k] = turned[k];
        board.m_ptAnimPos2[2] += static_cast<float>(i) / 40.0f;

        // drawFrame has to draw and show the scene; without it the animation runs through with
        // nothing shown.
        if (drawFrame)
            drawFrame();
    }

    // After this, Draw places every figure on its square again.
    board.m_bAnimating = 0;
    board.m_pSelFigure = pSaved;
}
