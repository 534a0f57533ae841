// What the game controller CScene needs from outside, as small interfaces that the
// application fills in and tests replace. With none attached the controller runs
// headless: it shows nothing, draws nothing and sends nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class CScene;
class ISoundBackend;
struct Figure;

// The user interface around the scene: message boxes, the result dialog, the title of
// the main window and repaints.
class ISceneUi
{
public:
    virtual ~ISceneUi() = default;

    // A modal message box with the application's title and an OK button.
    virtual void ShowMessage(const std::string& strText) = 0;
    // The game result dialog with this text, shown modally.
    virtual void ShowResult(const std::string& strText) = 0;
    // The main window's title.
    virtual void SetTitle(const std::string& strTitle) = 0;
    // Asks for the view to be drawn again soon (used when no graphics are attached).
    virtual void Redraw() = 0;
    // The board has prepared the computer's search. Return true to run it elsewhere: the
    // UI then calls CBoard::SearchComputerMove off the user-interface thread and
    // CBoard::ApplyComputerMove back on it. False: the board searches in line.
    virtual bool StartComputerSearch(CScene& scene)
    {
        (void)scene;
        return false;
    }
};

// The drawing side of the scene. The controller keeps the camera and board matrix as
// plain data (CScene::m_ptEye, m_mtBoard, ...) and calls these after it has changed
// them; every call is made on the user-interface thread with the view's OpenGL context
// current.
class ISceneGraphics
{
public:
    virtual ~ISceneGraphics() = default;

    // The camera data were put back to their start (tilt 0, white's view, eye (0, 8, 8)):
    // apply them.
    virtual void ResetCamera() = 0;
    // Sets up the fixed OpenGL state, the lights and the board's and sky's textures.
    virtual int InitGL() = 0;
    // The bitmap font of the clocks (display lists for the glyphs 0 to 254), and its removal.
    virtual void CreateClockFont() = 0;
    virtual void DeleteClockFont() = 0;
    // The board matrix now shows the board from white's or from black's side.
    virtual void SetWhiteView() = 0;
    virtual void SetBlackView() = 0;
    // Projection and look-at from CScene::m_ptEye, m_ptCenter and m_mtCamera.
    virtual void ApplyCamera() = 0;
    // Draws one frame of the whole scene.
    virtual void Render() = 0;
    // Sets up the sky for the scene, selects sky number n (scale 10) and loads its faces.
    virtual void SelectSky(int n) = 0;
    // Loads the background picture (the empty path removes it). False when the picture
    // could not be loaded; then there is no picture.
    virtual bool SetBackgroundImage(const std::string& strPath) = 0;
    // The hop of a moving figure to (nToX, nToY), frames only (the board moves it after).
    virtual void AnimateMove(Figure* pFigure, Figure* pCaptured, int nToX, int nToY) = 0;
};

// The network side, once a connection exists.
class ISceneNetwork
{
public:
    virtual ~ISceneNetwork() = default;

    // Sends a move package (from x, from y, to x, to y) and marks this side as waiting.
    virtual void SendMove(int nFromX, int nFromY, int nToX, int nToY) = 0;
    // New Game in a network game: sends the new-game package and forgets the last move
    // received.
    virtual void SendNewGame() = 0;
    // The controller goes away: release the client's connection.
    virtual void CloseClient() = 0;
};

// Everything the controller takes from its surroundings when it is built. Every field
// may stay empty; then the program's own is used.
struct SceneEnv
{
    // The program's folder (sounds, libEngine.so, the settings file when writable).
    // Empty: the folder of /proc/self/exe (kcpath::ProgramDirectory()).
    std::filesystem::path programDir;
    // The settings file. Empty: "KreloCheckers.INI" in the program's folder when that is
    // writable, else in $XDG_CONFIG_HOME/krelo-checkers/ (SettingsFilePath).
    std::filesystem::path settingsPath;
    // The rules library. Empty: libEngine.so in the program's folder.
    std::filesystem::path enginePath;
    // Milliseconds of a steady clock (wrapping at 2^32). Empty: std::chrono::steady_clock.
    std::function<uint32_t()> clockMs;
    // Random numbers from 0 to 0x7FFF. Empty: a generator with a fixed seed, so every run
    // plays the same sequence of music pieces.
    std::function<int()> random15;
    // Sound output. Null: the process's SDL_mixer backend. Must outlive the scene.
    ISoundBackend* pSoundBackend = nullptr;
    // May also be attached later (CScene::AttachUi and the like). Each must outlive the
    // scene or be detached first.
    ISceneUi* pUi = nullptr;
    ISceneGraphics* pGraphics = nullptr;
    ISceneNetwork* pNetwork = nullptr;
};
