// A whole scene drawn offscreen: a controller in a scratch program folder (with small
// board pictures of plain colours), the renderer attached to it, an OSMesa context of
// the window's size, and helpers that find where a board point shows on the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGL.h"
#include "game/CScene.h"
#include "render/scene/CSceneRenderer.h"
#include "sound/RecordingSoundBackend.h"

class RecordingUi : public ISceneUi
{
public:
    void ShowMessage(const std::string& strText) override { m_messages.push_back(strText); }
    void ShowResult(const std::string& strText) override { m_results.push_back(strText); }
    void SetTitle(const std::string&) override {}
    void Redraw() override {}

    std::vector<std::string> m_messages;
    std::vector<std::string> m_results;
};

struct WindowPoint
{
    int x = 0;
    int y = 0;  // from the top
};




class SceneRig
{
public:
    // bPictures: write Textures/wood.bmp and board.bmp into the program folder first.
    // programDir: use this folder (not a scratch one) as the program folder.
    SceneRig(int nWidth, int nHeight, bool bPictures = true, const std::filesystem::path& programDir = {});
    ~SceneRig();
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;

    // What the view does on its creation and first size: Init with the context current,
    // the size, Reset Camera.
    void Start();
    void Render() { m_pScene->Render(); }

    CScene& Scene() { return *m_pScene; }
    CSceneRenderer& Renderer() { return *m_pRenderer; }
    OffscreenGL& Gl() { return m_gl; }
    const std::filesystem::path& Dir() const { return m_dir; }

    // Where a point in board space shows on the window, under the current camera and
    // board matrix.
    WindowPoint Project(float x, float y, float z = 0.0f);
    WindowPoint SquareCentre(int x, int y, float z = 0.0f)
    {
        return Project(static_cast<float>(x - 4) + 0.5f, static_cast<float>(y - 4) + 0.5f, z);
    }
    Rgb PixelAt(const WindowPoint& p) { return m_gl.PixelAt(p.x, p.y); }
    Rgb BoardPixel(float x, float y, float z = 0.0f) { return PixelAt(Project(x, y, z)); }

    RecordingUi m_ui;
    RecordingSoundBackend m_sound;
    uint32_t m_nNowMs = 100000;
    std::vector<std::string> m_messages;  // "caption: text" of the renderer's message boxes
    int m_nSwaps = 0;

private:
    std::filesystem::path m_dir;
    bool m_bScratch = false;
    OffscreenGL m_gl;
    std::unique_ptr<CScene> m_pScene;
    std::unique_ptr<CSceneRenderer> m_pRenderer;
};

// The rules library built beside the tests.
std::filesystem::path EnginePath();
