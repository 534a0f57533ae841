// CScene: the game controller. It holds the board and its game, the move list, the 27
// settings and their file, the saved games, the bound rules library, whose turn it is,
// the results, the two clocks, the sound effects and the music, and the camera and board
// matrix as plain data for the drawing side.
//
// The view holds one CScene by value and reads and writes its members directly. The
// board reaches it through BoardHost (whose game fields it inherits: m_nPlayerMode,
// m_nPlayerColor, m_nCurrentMove, m_nGameLevel, m_bAnimation, m_bGameRunning, m_bNetGame,
// m_bWaitOpponent). Everything outside goes through the seams of SceneSeams.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/CColor24.h"
#include "foundation/CFileStorage.h"
#include "foundation/CStr.h"
#include "foundation/VectorMath.h"
#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "game/EngineEntryPoints.h"
#include "game/FiguresValue.h"
#include "game/SceneSeams.h"
#include "game/SceneSettings.h"
#include "sound/cSound.h"

// One side's clock: hours, minutes and seconds, counting up from 0:00:00.
struct SceneClock
{
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;

    void Reset() { wHour = wMinute = wSecond = 0; }
};

// The "Figures" item of a saved game: the board in its text form, read and written
// through an image of the board so that a file is checked before the board changes.
class FiguresItem : public CIniObject
{
public:
    void ReadValue(char* text) override;
    void WriteValue(FILE* file) override;

    FiguresImage m_Image;
    bool m_bRead = false;     // the file held the key
    std::string m_strDamage;  // why the value cannot be read; empty when it can
    bool m_bCut = false;      // the value was cut off before its move list
};

class CScene : public BoardHost
{
public:
    explicit CScene(const SceneEnv& env = SceneEnv());
    ~CScene() override;
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // ---- Members (defaults as the constructor sets them) -------------------------------
    int m_bShowPossibleMoves = 1;  // stored only
    int m_b3DRich = 0;             // right-drag and the colour views change nothing
    int m_bView2DMode = 0;         // a right-drag never tilts the camera

    // Viewport and camera (the drawing side sets the size; Reset Camera the rest).
    float m_fAspect = 1.0f;
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_mtCamera[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // camera basis; row 3 is the up vector
    Vec3 m_ptEye = {0.0f, 8.0f, 8.0f};                  // settings key "Camera Position"
    Vec3 m_ptCenter = {0.0f, 0.0f, 0.0f};

    CBoard m_Board;
    float m_mtBoard[16] = {};  // board matrix (OpenGL order); settings key "Matrix"

    int m_bMirror = 1;
    int m_bMusic = 1;
    int m_bSoundEffects = 1;
    CFileStorage m_Settings;  // the settings file
    CFileStorage m_GameFile;  // saved games
    CStr m_strGameFile;       // the game last opened or saved; empty when none
    EngineEntryPoints m_Engine;  // the bound rules library (empty until Init binds it)
    float m_fYAngle = 0.0f;      // camera tilt; settings key "YAngle"
    int m_nSkyNumber = 0;
    int m_bSky = 1;
    CStr m_sExePath;  // the program's folder, ending in "/"
    int m_bShadows = 1;
    int m_bLetters = 1;
    int m_bDeleteFigures = 1;
    int m_bTexturedFigures = 0;
    int m_bTexturedBoard = 1;
    SceneClock m_stWhite;
    SceneClock m_stBlack;
    int m_bTimer = 1;
    CStr m_strNickname = "Player";

    // Network state kept by the controller (the connection itself lives on the network side).
    int m_bServer = 1;
    CStr m_strAddress;
    int m_nPort = 0;

    CMoveTable m_MoveTable;
    int m_bMoveList = 1;
    int m_nDrawMode = 1;  // stored only
    CColor24 m_cBackground = CColor24(0, 0, 255);
    unsigned int m_nBackgroundTex = 0;  // the drawing side's texture of the background picture
    CStr m_strBackground;               // background picture, empty for none
    cSound m_Sound;                     // the music

    // ---- Seams ------------------------------------------------------------------------
    void AttachUi(ISceneUi* pUi) { m_pUi = pUi; }
    void AttachGraphics(ISceneGraphics* pGraphics) { m_pGraphics = pGraphics; }
    void AttachNetwork(ISceneNetwork* pNetwork) { m_pNetwork = pNetwork; }
    ISceneUi* GetUi() const { return m_pUi; }
    ISceneGraphics* GetGraphics() const { return m_pGraphics; }
    ISceneNetwork* GetNetwork() const { return m_pNetwork; }

    // ---- Start-up and the game (CScene.cpp) -------------------------------------------
    // Clocks, camera, settings file, music, sky, saved-game schema, OpenGL state, clock
    // font, the colour-dependent start, the rules library, the move list, the background
    // picture. Returns true when the rules library is bound; otherwise the user has been
    // told and no game can start.
    bool Init();
    bool IsEngineBound() const { return m_Engine.IsBound(); }

    void NewGame();
    // The computer (white) opens the game for a player on black.
    void StartGame();
    // One Player (0) or Two Players (1), and the player's colour (0 white, 1 black), chosen
    // while no game runs. A change begins a new game with the new choice, so that white
    // opens, the side to move follows the move list and the history starts with the game.
    void ChoosePlayerMode(int nMode);
    void ChoosePlayerColor(int nColor);

    int CanUndo() const;
    void Undo();
    int CanRedo() const;
    void Redo();

    // BoardHost: a state reported by the board (0 goes on, 1 that colour lost, 2 won).
    void OnGameState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound) override;

    // ---- Camera data and what the drawing side does (CScene.cpp) ----------------------
    // Tilt 0, white's view, identity basis, eye (0, 8, 8), centre (0, 0, 0); then applied.
    void ResetCamera();
    void SetWhiteView() override;
    void SetBlackView() override;
    void ApplyCamera();
    void Render() override;
    // Loads the background picture and keeps its path in m_strBackground; the empty path
    // removes it. Only a regular file of at most kMaxBackgroundBytes is handed to the
    // drawing side. False (and no picture, an empty path) when it cannot be loaded.
    bool SetBackgroundImage(const char* pszPath);
    static constexpr std::uintmax_t kMaxBackgroundBytes = 64u << 20;

    void SendMove(int nFromX, int nFromY, int nToX, int nToY) override;
    void AnimateMove(Figure* pFigure, Figure* pCaptured, int nToX, int nToY) override;
    bool StartComputerSearch() override;

    // ---- Settings and saved games (SceneFiles.cpp) ------------------------------------
    // Adds the section "Settings" with the 27 keys bound to this scene's members.
    void BindSettings(CFileStorage* pStore);
    // Opens a saved game: the file is read and checked first; a file that cannot be read
    // or holds no acceptable game (settings without a section "Board", or a section "Board"
    // without its "Figures" value, among them) is refused with a message and changes
    // nothing. A game whose value was cut off in its history opens with the whole steps and
    // the position, and the user is told.
    bool OpenGame(const char* pszPath);
    // Saves the game and the settings. Refused while the computer thinks; a file that
    // cannot be written is reported and changes neither the title nor m_strGameFile.
    bool SaveGame(const char* pszPath);
    // Writes the settings file (the destructor does so once Init has run).
    bool SaveSettings();
    // The destructor's save: the window has gone by then, so a settings file that cannot
    // be written (a full disk, a file-size limit) is told in one line on stderr.
    void SaveSettingsAtExit();
    // The settings file read by Init and written at exit.
    const std::filesystem::path& GetSettingsPath() const { return m_SettingsPath; }
    // The board's text form, and putting a checked one on the board.
    FiguresImage CaptureBoard();
    // nStepShown: the step the file says was shown, or -1 (see CBoard::SettleLoadedGame).
    void CommitBoard(const FiguresImage& image, int nStepShown = -1);

    // ---- Clocks, sound effects and music (SceneClocks.cpp) ----------------------------
    int IsClockRunning() const;
    // Adds one second to the clock of the side on turn once 1000 ms have passed since the
    // last second counted.
    void TickClock();
    void ResetClocks();
    // 0 the step sound, 1 the loss sound; nothing while sound effects are off.
    void PlaySoundEffect(int nCode) override;
    // A randomly chosen piece "1.mid" to "4.mid" from the "Sounds" folder.
    void PlayMusic();
    void StopMusic();
    // The file of music piece n (1 to 4) and of a sound effect.
    std::string MusicPath(int n) const;
    std::string SoundEffectPath(int nCode) const;

private:
    void SetTitle(const std::string& strTitle);
    void ShowMessage(const std::string& strText);
    bool BindRulesLibrary();
    // The saved-game schema: the settings, then the board; "Step Shown" after the board
    // when asked for.
    void BindGameFile(bool bWithStepShown);

    ISceneUi* m_pUi = nullptr;
    ISceneGraphics* m_pGraphics = nullptr;
    ISceneNetwork* m_pNetwork = nullptr;
    ISoundBackend& m_SoundBackend;
    std::function<uint32_t()> m_ClockMs;
    std::function<int()> m_Random15;
    std::filesystem::path m_ProgramDir;
    std::filesystem::path m_SettingsPath;
    std::filesystem::path m_EnginePath;
    uint32_t m_nLastClockSecond = 0;  // the clock time of the last second counted
    uint32_t m_nRandomState = 1;      // the fixed-seed generator's state
    bool m_bInitDone = false;

    // Saved games are read into these and taken over only when they pass the checks.
    SceneSettingsValues m_GameSettings;
    FiguresItem m_GameBoard;
    // "Step Shown" of a saved game: written only when the position shown stands again in
    // a later step, so that the game reopens on the same step; -1 when the file has none.
    int m_nGameStepShown = -1;
};
