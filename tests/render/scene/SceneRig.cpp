/*
 * Builds a scene controller and its renderer over an offscreen GL context, in a fresh scratch
 * folder or in a given program folder, and routes the controller's clock, sound, UI, message boxes
 * and buffer swaps into the rig's own fields for tests to read. Start must run before Render or
 * Project, since it makes the context current and sets up the size and camera. The destructor
 * frees the scene before the renderer and deletes only the files the rig created.
 */
#include "SceneRig.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <stdexcept>

#include <stdlib.h>

#include "TestBmp.h"
#include "render/scene/SceneCamera.h"

namespace fs = std::filesystem;

fs::path EnginePath()
{
    return KC_ENGINE_PATH;
}

SceneRig::SceneRig(int nWidth, int nHeight, bool bPictures, const fs::path& programDir) : m_gl(nWidth, nHeight)
{
    if (programDir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "kc-render-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, so the string's own buffer is passed.
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        m_dir = tmpl;
        m_bScratch = true;
    } else {
        m_dir = programDir;
    }
    // The plain-colour pictures are written only into a scratch folder, never into a folder the
    // caller owns.
    if (bPictures && m_bScratch) {
        fs::create_directories(m_dir / "Textures");
        WriteUniformBmp((m_dir / "Textures" / "wood.bmp").string(), {200, 150, 100});
        WriteUniformBmp((m_dir / "Textures" / "board.bmp").string(), {128, 255, 255});
    }

    SceneEnv env;
    env.programDir = m_dir;
    // With a caller's folder the settings file goes to the temp directory, which the destructor
    // cleans instead.
    env.settingsPath = (m_bScratch ? m_dir : fs::temp_directory_path()) / "KreloCheckers-render-test.INI";
    env.enginePath = EnginePath();
    // Tests move time forward by changing m_nNowMs between renders.
    env.clockMs = [this] { return m_nNowMs; };
    env.pSoundBackend = &m_sound;
    env.pUi = &m_ui;
    m_pScene = std::make_unique<CScene>(env);
    m_pRenderer = std::make_unique<CSceneRenderer>(*m_pScene);
    m_pRenderer->SetMessageBox(
        [this](const std::string& text, const std::string& caption) { m_messages.push_back(caption + ": " + text); });
    m_pRenderer->SetSwapBuffers([this] { ++m_nSwaps; });
    m_pScene->AttachGraphics(m_pRenderer.get());
}

SceneRig::~SceneRig()
{
    m_pScene.reset();  // the controller deletes its fonts through the renderer, in this context
    m_pRenderer.reset();
    if (m_bScratch) {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    } else {
        std::error_code ec;
        fs::remove(fs::temp_directory_path() / "KreloCheckers-render-test.INI", ec);
    }
}

void SceneRig::Start()
{
    m_gl.MakeCurrent();
    m_pScene->Init();
    kcscene::Resize(*m_pScene, m_gl.Width(), m_gl.Height());
    m_pScene->ResetCamera();
}

WindowPoint SceneRig::Project(float x, float y, float z)
{
    // The camera is on the modelview between frames; the board matrix goes on top.
    const Vec3 local{x, y, z};
    Vec3 world;
    // The board matrix maps the board point to world space before the GL matrices apply.
    TransformPoint4x4(&world, &local, m_pScene->m_mtBoard);
    GLdouble mv[16], pr[16], wx = 0, wy = 0, wz = 0;
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    gluProject(world.x, world.y, world.z, mv, pr, vp, &wx, &wy, &wz);
    // gluProject counts y from the bottom; with height 600, wy 0 becomes row 599.
    return {static_cast<int>(wx), m_gl.Height() - 1 - static_cast<int>(wy)};
}
