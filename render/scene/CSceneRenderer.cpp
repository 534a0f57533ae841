/*
 * Draws the game controller's scene with fixed-function OpenGL. InitGL sets the fixed state and
 * lights and loads textures. Each Render clears to the scene's colour and draws the optional
 * background picture. It then draws the sky and the board under the scene's board matrix, and the
 * clocks and move list at screen-placed world points, then swaps buffers when the view handed in a
 * function. Settings are read from the CScene during each frame, so a changed flag shows at the
 * next Render; the sky reaches the scene only through SkyHostAdapter.
 */
#include "render/scene/CSceneRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>

#include "game/CScene.h"
#include "render/gl/PictureTexture.h"
#include "render/pictures/BMP_File.h"
#include "render/scene/MoveTableDraw.h"
#include "render/scene/SceneCamera.h"

namespace {

constexpr float kSkyScale = 10.0f;

void Vertex(const Vec3& p)
{
    glVertex3f(p.x, p.y, p.z);
}

// Puts the raster position at the world point under screen pixel (x, y), where the next bitmap
// text starts.
void RasterAt(const CScene& scene, int x, int y)
{
    const Vec3 p = kcscene::ScreenToWorld(scene, x, y);
    glRasterPos3f(p.x, p.y, p.z);
}

}  // namespace

// ---- The sky's view of the controller ---------------------------------------------------

std::filesystem::path CSceneRenderer::SkyHostAdapter::GetSkyProgramDir() const
{
    return m_Owner.ProgramDir();
}

int CSceneRenderer::SkyHostAdapter::GetSkyNumber() const
{
    return m_Owner.m_Scene.m_nSkyNumber;
}

void CSceneRenderer::SkyHostAdapter::SetSkyNumber(int nSky)
{
    m_Owner.m_Scene.m_nSkyNumber = nSky;
}

void CSceneRenderer::SkyHostAdapter::ShowSkyMessage(const char* text)
{
    // A null text becomes empty; the sky's messages carry no caption.
    m_Owner.ShowMessage(text ? text : "", "");
}

// ---- Set-up -----------------------------------------------------------------------------

CSceneRenderer::CSceneRenderer(CScene& scene) : m_Scene(scene) {}

// The GL objects go with the context.
CSceneRenderer::~CSceneRenderer() = default;

std::filesystem::path CSceneRenderer::ProgramDir() const
{
    return std::filesystem::path(m_Scene.m_sExePath.c_str());
}

void CSceneRenderer::ShowMessage(const std::string& strText, const std::string& strCaption)
{
    // A handed-in message box wins; without one the scene's UI shows only the text, and with
    // neither nothing is shown.
    if (m_fnMessage)
        m_fnMessage(strText, strCaption);
    else if (m_Scene.GetUi())
        m_Scene.GetUi()->ShowMessage(strText);
}

BoardDrawSettings CSceneRenderer::DrawSettings() const
{
    BoardDrawSettings settings;
    settings.bMirror = m_Scene.m_bMirror;
    settings.bShadows = m_Scene.m_bShadows;
    settings.bDeleteFigures = m_Scene.m_bDeleteFigures;
    settings.bTexturedFigures = m_Scene.m_bTexturedFigures;
    settings.bTexturedBoard = m_Scene.m_bTexturedBoard;
    return settings;
}

int CSceneRenderer::InitGL()
{
    // Byte alignment lets rows of 3-byte pixels upload without padding when width times 3 is not a
    // multiple of 4, as with GetBits' packed rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_COLOR_MATERIAL);
    glCullFace(GL_BACK);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);

    // The lights are placed under the camera of this moment and keep their place
    // relative to the viewer; the board and the sky turn under them.
    ApplyCamera();
    static const float kLight0[4] = {100.0f, 100.0f, 100.0f, 1.0f};
    static const float kLight1[4] = {0.0f, 0.0f, 1000.0f, 1.0f};
    static const float kAmbient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, kLight0);
    glLightfv(GL_LIGHT1, GL_POSITION, kLight1);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient);
    glLightfv(GL_LIGHT1, GL_AMBIENT, kAmbient);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);

    // The sky's textures are reloaded only once SelectSky has built it.
    if (m_bSkyBuilt)
        m_Sky.LoadTextures();
    m_BoardDrawer.LoadTextures(m_Scene.m_Board, ProgramDir(), [this](const std::string& strText,
                                                                     const std::string& strCaption) {
        ShowMessage(strText, strCaption);
    });

    ApplyCamera();
    return 1;
}

void CSceneRenderer::CreateClockFont()
{
    m_ClockFont.Create("Arial", 30, 700);
    m_MoveListFont.Create("Arial", 20, 700);
}

void CSceneRenderer::DeleteClockFont()
{
    m_ClockFont.Delete();
    m_MoveListFont.Delete();
}

// ---- Camera -----------------------------------------------------------------------------

void CSceneRenderer::ApplyCamera()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A 45-degree vertical field, the scene's aspect, and depth from 0.1 to 30.
    gluPerspective(45.0, m_Scene.m_fAspect, 0.1, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Vec3& eye = m_Scene.m_ptEye;
    const Vec3& center = m_Scene.m_ptCenter;
    // The up vector is the camera matrix's third triple, elements 6 to 8.
    const float* up = &m_Scene.m_mtCamera[6];
    gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, up[0], up[1], up[2]);
}

void CSceneRenderer::ResetCamera()
{
    ApplyCamera();
}

void CSceneRenderer::SetWhiteView()
{
    // The board matrix is read afresh by every frame; nothing to set here.
}

void CSceneRenderer::SetBlackView() {}

// ---- Sky and background -----------------------------------------------------------------

void CSceneRenderer::SelectSky(int n)
{
    // The sky is built once, on the first selection, and gets the adapter as its scene before any
    // Select.
    if (!m_bSkyBuilt) {
        m_Sky.Init(nullptr);  // the faces only; the sky folder is chosen below
        m_Sky.m_pScene = &m_SkyHost;
        m_bSkyBuilt = true;
    }
    m_Sky.SetScale(kSkyScale);
    m_Sky.Select(n);
}

bool CSceneRenderer::SetBackgroundImage(const std::string& strPath)
{
    GLuint texture = m_Scene.m_nBackgroundTex;
    // The old texture goes first, so an empty path or any failure below leaves no background.
    DeletePictureTexture(texture);
    m_Scene.m_nBackgroundTex = 0;
    if (strPath.empty())
        return false;

    BMP_File picture;
    // The project's readers are tried first; the handed-in loader runs only when they fail.
    const bool bLoaded = LoadPictureFile(strPath, picture) || (m_fnExtraLoader && m_fnExtraLoader(strPath, picture));
    if (!bLoaded || !picture.GetBits())
        return false;
    if (!SetPictureTexture(texture, picture.GetBits(), picture.GetWidth(), picture.GetHeight()))
        return false;
    // The texture is recorded only after it was filled; Render draws the picture only for a
    // nonzero texture.
    m_Scene.m_nBackgroundTex = texture;
    return true;
}

void CSceneRenderer::DrawBackgroundPicture()
{
    glDisable(GL_CULL_FACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    const int w = m_Scene.m_nWidth;
    const int h = m_Scene.m_nHeight;
    // The four screen corners mapped to world points, so the quad fills the viewport.
    const Vec3 p1 = kcscene::ScreenToWorld(m_Scene, 0, 0);
    const Vec3 p2 = kcscene::ScreenToWorld(m_Scene, w, 0);
    const Vec3 p3 = kcscene::ScreenToWorld(m_Scene, w, h);
    const Vec3 p4 = kcscene::ScreenToWorld(m_Scene, 0, h);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_Scene.m_nBackgroundTex);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    Vertex(p1);
    glTexCoord2f(1, 0);
    Vertex(p2);
    glTexCoord2f(1, 1);
    Vertex(p3);
    glTexCoord2f(0, 1);
    Vertex(p4);
    glEnd();
    // Clearing depth after the picture keeps it from hiding the scene drawn next.
    glClear(GL_DEPTH_BUFFER_BIT);
}

// ---- One frame --------------------------------------------------------------------------

void CSceneRenderer::Render()
{
    ++m_nFrames;
    glMatrixMode(GL_MODELVIEW);
    glClearColor(m_Scene.m_cBackground.GetR(), m_Scene.m_cBackground.GetG(), m_Scene.m_cBackground.GetB(), 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (m_Scene.m_nBackgroundTex != 0)
        DrawBackgroundPicture();

    glPushMatrix();
    // Sky and board share the board matrix, so they turn together; the pop leaves the camera alone
    // for the clocks and move list.
    glMultMatrixf(m_Scene.m_mtBoard);
    if (m_Scene.m_bSky == 1 && m_bSkyBuilt) {
        glEnable(GL_CULL_FACE);
        // Culling switches to front faces for the sky only and back to back faces before the
        // board.
        glCullFace(GL_FRONT);
        m_Sky.Draw();
        glCullFace(GL_BACK);
    }
    m_BoardDrawer.Draw(m_Scene.m_Board, DrawSettings());
    glPopMatrix();

    DrawClocks();

    if (m_Scene.m_bMoveList == 1)
        DrawMoveTable(m_Scene.m_MoveTable, kcscene::ViewportOf(m_Scene), m_MoveListFont);

    glFlush();
    if (m_fnSwapBuffers)
        m_fnSwapBuffers();
}

void CSceneRenderer::DrawClocks()
{
    // The clock ticks on every frame while it runs, even when m_bTimer keeps its display off.
    if (!m_Scene.IsClockRunning())
        return;
    m_Scene.TickClock();
    if (m_Scene.m_bTimer == 0)
        return;

    const int w = m_Scene.m_nWidth;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0001f);
    // A white band at 25% alpha across the width, from screen row 10 to 35, behind the clock
    // texts.
    glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
    glBegin(GL_QUADS);
    Vertex(kcscene::ScreenToWorld(m_Scene, 1, 35));
    Vertex(kcscene::ScreenToWorld(m_Scene, w, 35));
    Vertex(kcscene::ScreenToWorld(m_Scene, w, 10));
    Vertex(kcscene::ScreenToWorld(m_Scene, 1, 10));
    glEnd();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);

    const std::string strWhite = ClockText("White", m_Scene.m_stWhite);
    const std::string strBlack = ClockText("Black", m_Scene.m_stBlack);
    struct Text
    {
        const char* psz;
        int x, y;
        float c;
    };
    // Black's clock stands 180 pixels from the right edge, or further left when its text is
    // wider than that, so its last digit is never cut off by the edge.
    const int nBlackX = w - std::max(180, m_ClockFont.GetTextWidth(strBlack.c_str()) + 8);
    // Each clock is drawn twice, the second text 2 pixels up and left of the first and over it:
    // White in white over black, Black in black over white. With w = 800 and a Black text 200
    // wide, nBlackX is 800 - 208 = 592.
    const Text texts[4] = {
        {strWhite.c_str(), 12, 32, 0.0f},
        {strWhite.c_str(), 10, 30, 1.0f},
        {strBlack.c_str(), nBlackX + 2, 32, 1.0f},
        {strBlack.c_str(), nBlackX, 30, 0.0f},
    };
    for (const Text& text : texts) {
        glColor3f(text.c, text.c, text.c);
        RasterAt(m_Scene, text.x, text.y);
        m_ClockFont.Draw(text.psz);
    }

    // Depth testing comes back; lighting and texturing are left off here.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

std::string CSceneRenderer::ClockText(const char* pszSide, const SceneClock& clock)
{
    char szText[64];
    // Fields are padded to two digits, so 0 h 5 min 9 s gives "Black 00:05:09"; the 64-byte buffer
    // cuts anything longer.
    std::snprintf(szText, sizeof szText, "%s %02d:%02d:%02d", pszSide, clock.wHour, clock.wMinute, clock.wSecond);
    return szText;
}

void CSceneRenderer::AnimateMove(Figure* pFigure, Figure* pCaptured, int nToX, int nToY)
{
    // The drawer calls back Render for each frame of the animation.
    m_BoardDrawer.AnimateMove(m_Scene.m_Board, pFigure, pCaptured, nToX, nToY, [this] { Render(); });
}
