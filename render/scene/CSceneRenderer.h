// CSceneRenderer: the drawing side of the game controller CScene. It sets up the fixed
// OpenGL state and the lights, applies the camera the controller keeps, draws one frame
// of the whole scene (background, sky, board and figures, clocks, move list), draws the
// move animation's frames, and owns what is drawn with: the sky box, the board's meshes,
// the fonts of the clocks and of the move list, and the background picture's texture
// (kept in CScene::m_nBackgroundTex).
//
// The view makes one beside its CScene and attaches it (CScene::AttachGraphics) before
// CScene::Init; every call comes with the view's OpenGL context current. The scene calls
// it until it is detached (AttachGraphics(nullptr)) or destroyed: destroy the scene
// first (its destructor deletes the fonts through the renderer, so keep the context
// current), or detach the renderer before it goes. What the
// renderer cannot do itself is handed in: swapping the buffers, showing a message box,
// and loading the picture types the project has no reader for.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "game/SceneSeams.h"
#include "render/board/CBoardDrawer.h"
#include "render/gl/GlBitmapFont.h"
#include "render/scene/PictureFile.h"
#include "render/sky/CSky.h"
#include "render/sky/SkyHost.h"

class CScene;
struct SceneClock;

class CSceneRenderer : public ISceneGraphics
{
public:
    explicit CSceneRenderer(CScene& scene);
    ~CSceneRenderer() override;
    CSceneRenderer(const CSceneRenderer&) = delete;
    CSceneRenderer& operator=(const CSceneRenderer&) = delete;

    // ---- What the view hands in --------------------------------------------------------
    // Shows the finished frame (the GL canvas's SwapBuffers). None: the frame is only flushed.
    void SetSwapBuffers(std::function<void()> fnSwap) { m_fnSwapBuffers = std::move(fnSwap); }
    // A message box with a caption. None: the controller's ISceneUi shows the text.
    void SetMessageBox(BoardMessageFn fnMessage) { m_fnMessage = std::move(fnMessage); }
    // A loader for the picture types the project's readers don't take (tried after them).
    void SetExtraPictureLoader(PictureFileLoader fnLoader) { m_fnExtraLoader = std::move(fnLoader); }

    // ---- ISceneGraphics ----------------------------------------------------------------
    void ResetCamera() override;
    int InitGL() override;
    void CreateClockFont() override;
    void DeleteClockFont() override;
    void SetWhiteView() override;
    void SetBlackView() override;
    void ApplyCamera() override;
    void Render() override;
    void SelectSky(int n) override;
    bool SetBackgroundImage(const std::string& strPath) override;
    void AnimateMove(Figure* pFigure, Figure* pCaptured, int nToX, int nToY) override;

    // The two clocks and their band, while a game runs (they are ticked here too).
    void DrawClocks();
    // A clock's text: "White 01:02:03".
    static std::string ClockText(const char* pszSide, const SceneClock& clock);

    CSky& GetSky() { return m_Sky; }
    const CBoardDrawer& GetBoardDrawer() const { return m_BoardDrawer; }
    const GlBitmapFont& GetClockFont() const { return m_ClockFont; }
    const GlBitmapFont& GetMoveListFont() const { return m_MoveListFont; }
    // The frames drawn so far (each Render counts one).
    long GetFrameCount() const { return m_nFrames; }

private:
    // The sky's view of the controller.
    class SkyHostAdapter : public SkyHost
    {
    public:
        explicit SkyHostAdapter(CSceneRenderer& owner) : m_Owner(owner) {}
        std::filesystem::path GetSkyProgramDir() const override;
        int GetSkyNumber() const override;
        void SetSkyNumber(int nSky) override;
        void ShowSkyMessage(const char* text) override;

    private:
        CSceneRenderer& m_Owner;
    };

    void ShowMessage(const std::string& strText, const std::string& strCaption);
    std::filesystem::path ProgramDir() const;
    BoardDrawSettings DrawSettings() const;
    void DrawBackgroundPicture();

    CScene& m_Scene;
    CBoardDrawer m_BoardDrawer;
    CSky m_Sky;
    SkyHostAdapter m_SkyHost{*this};
    bool m_bSkyBuilt = false;
    GlBitmapFont m_ClockFont;
    GlBitmapFont m_MoveListFont;
    std::function<void()> m_fnSwapBuffers;
    BoardMessageFn m_fnMessage;
    PictureFileLoader m_fnExtraLoader;
    long m_nFrames = 0;
};
