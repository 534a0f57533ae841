// CScene: construction, start-up, destruction, the game commands, results, and the
// camera data the drawing side shows.
#include "game/CScene.h"

#include <chrono>
#include <cmath>
#include <system_error>

#include "game/GameResult.h"
#include "game/SettingsPath.h"
#include "platform/path/ProgramPath.h"
#include "sound/SdlMixerBackend.h"

namespace fs = std::filesystem;

namespace {

ISoundBackend& ChooseSoundBackend(const SceneEnv& env)
{
    if (env.pSoundBackend)
        return *env.pSoundBackend;
    return SdlMixerBackend::Process();
}

uint32_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The board matrix of white's view: a half turn about z.
void WhiteViewMatrix(float* m)
{
    MatrixIdentity(m);
    MatrixSetRotation(m, 0.0, 0.0, M_PI);
}

}  // namespace

CScene::CScene(const SceneEnv& env)
    : m_Sound(ChooseSoundBackend(env)),
      m_pUi(env.pUi),
      m_pGraphics(env.pGraphics),
      m_pNetwork(env.pNetwork),
      m_SoundBackend(ChooseSoundBackend(env)),
      m_ClockMs(env.clockMs),
      m_Random15(env.random15)
{
    m_ProgramDir = env.programDir.empty() ? kcpath::ProgramDirectory() : env.programDir;
    std::error_code ec;
    if (!m_ProgramDir.empty() && m_ProgramDir.is_relative())
        m_ProgramDir = fs::absolute(m_ProgramDir, ec);
    std::string strDir = m_ProgramDir.string();
    if (!strDir.empty() && strDir.back() != '/')
        strDir += '/';
    m_sExePath = strDir.c_str();
    m_SettingsPath = env.settingsPath.empty() ? SettingsFilePath(m_ProgramDir) : env.settingsPath;
    m_EnginePath = env.enginePath.empty() ? m_ProgramDir / kEngineLibraryFileName : env.enginePath;
    if (!m_ClockMs)
        m_ClockMs = SteadyMilliseconds;

    // The camera's start values, so the board matrix is a rotation from the first moment.
    m_fYAngle = 0.0f;
    WhiteViewMatrix(m_mtBoard);

    // The board learns its owner, its matrix, the move list and the (not yet bound) rules
    // library, and lays out a new game.
    m_Board.Init(m_mtBoard, this, &m_MoveTable, &m_Engine);
}

CScene::~CScene()
{
    if (m_pNetwork)
        m_pNetwork->CloseClient();
    if (m_pGraphics)
        m_pGraphics->DeleteClockFont();
    if (m_bInitDone)
        SaveSettingsAtExit();
}

bool CScene::Init()
{
    ResetClocks();
    ResetCamera();
    m_strGameFile = "";

    // The settings file: keys that are missing, or whose values the store could not read
    // (an integer that is not a whole number, or one out of its key's range), keep their
    // defaults.
    m_Settings.SetFileName(m_SettingsPath.c_str());
    m_Settings.SetHeader(kSettingsHeader);
    m_Settings.RemoveAll();
    BindSettings(&m_Settings);
    if (!m_SettingsPath.empty())
        m_Settings.Load();
    m_nCurrentMove = 0;  // the stored side to move matters only in saved games

    if (m_bMusic == 1)
        PlayMusic();
    else
        StopMusic();

    if (m_pGraphics)
        m_pGraphics->SelectSky(m_nSkyNumber);

    BindGameFile(true);

    if (m_pGraphics) {
        m_pGraphics->InitGL();
        m_pGraphics->CreateClockFont();
    }

    if (m_nPlayerColor == 1) {
        if (IsOnePlayer()) {
            SetBlackView();
            m_nCurrentMove = 1;
        } else {
            m_bGameRunning = 1;
            SetWhiteView();
        }
    }
    // The board was laid out before the settings were read: its first step follows them
    // (none while a player on black waits for the computer to open).
    m_Board.NewGame();

    const bool bBound = BindRulesLibrary();

    m_MoveTable.Init(this, &m_Board);
    SetBackgroundImage(m_strBackground.c_str());
    m_bInitDone = true;
    return bBound;
}

bool CScene::BindRulesLibrary()
{
    if (m_Engine.IsBound())
        return true;
    std::string strError;
    if (BindEngine(m_EnginePath.string(), m_Engine, strError))
        return true;
    ShowMessage("The rules library cannot be used, so no game can be played.\n\n" + strError);
    return false;
}

void CScene::NewGame()
{
    if (m_Board.m_bThinking)
        return;
    ResetClocks();
    m_bGameRunning = 0;
    m_bWaitOpponent = 0;
    m_nCurrentMove = m_nPlayerColor;
    m_Board.NewGame();
    if (m_bNetGame && m_pNetwork)
        m_pNetwork->SendNewGame();
}

void CScene::StartGame()
{
    // Only a game against the computer with the player on black, before it runs.
    if (!IsOnePlayer() || m_nPlayerColor != 1 || m_bGameRunning || m_Board.IsBusy())
        return;
    if (!IsEngineBound()) {
        ShowMessage("The rules library is not loaded, so the computer cannot play.");
        return;
    }
    m_nCurrentMove = m_nPlayerColor;
    m_Board.NewGame();
    m_Board.ComputerMove();
    m_bGameRunning = 1;
}

void CScene::ChoosePlayerMode(int nMode)
{
    if (m_bGameRunning || m_bNetGame || m_Board.IsBusy() || nMode == m_nPlayerMode)
        return;
    m_nPlayerMode = nMode;
    NewGame();
}

void CScene::ChoosePlayerColor(int nColor)
{
    if (m_bGameRunning || m_bNetGame || m_Board.IsBusy())
        return;
    if (nColor != m_nPlayerColor) {
        m_nPlayerColor = nColor;
        NewGame();
    }
    // Against the computer the player's colour is always the side to move; between two
    // players it is the position's.
    if (IsOnePlayer())
        m_nCurrentMove = m_nPlayerColor;
    // The board turns towards the player against the computer. Black between two players
    // marks the game as running, which keeps the players and colours until New Game.
    if (nColor == 1 && IsOnePlayer()) {
        SetBlackView();
    } else {
        if (nColor == 1)
            m_bGameRunning = 1;
        SetWhiteView();
    }
}

int CScene::CanUndo() const
{
    return (m_Board.m_nHistoryPos >= 1 && !m_Board.IsBusy()) ? 1 : 0;
}

void CScene::Undo()
{
    if (CanUndo())
        m_Board.Undo();
}

int CScene::CanRedo() const
{
    return (m_Board.m_nHistoryPos < m_Board.m_arrHistory.GetCount() - 1 && !m_Board.IsBusy()) ? 1 : 0;
}

void CScene::Redo()
{
    if (CanRedo())
        m_Board.Redo();
}

void CScene::OnGameState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound)
{
    // The game is marked over before the result is shown, so no clock runs and no click
    // is taken while the dialog is up.
    const GameResult r = ResultOfState(nState, bReportWin, bReportLoss, bStepSound, IsOnePlayer() != 0, m_nCurrentMove);
    if (r.bSendsLastMove)
        m_Board.SendLastMove();
    if (r.nSound >= 0)
        PlaySoundEffect(r.nSound);
    if (r.bStopsRunning)
        m_bGameRunning = 0;
    if (r.bOver) {
        m_Board.m_bGameOver = 1;
        if (m_pUi)
            m_pUi->ShowResult(r.pszText);
    }
}

void CScene::ResetCamera()
{
    m_fYAngle = 0.0f;
    WhiteViewMatrix(m_mtBoard);
    for (int i = 0; i < 9; ++i)
        m_mtCamera[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    m_ptEye = {0.0f, 8.0f, 8.0f};
    m_ptCenter = {0.0f, 0.0f, 0.0f};
    if (m_pGraphics)
        m_pGraphics->ResetCamera();
}

void CScene::SetWhiteView()
{
    if (m_b3DRich == 1)
        return;
    WhiteViewMatrix(m_mtBoard);
    if (m_pGraphics)
        m_pGraphics->SetWhiteView();
}

void CScene::SetBlackView()
{
    if (m_b3DRich == 1)
        return;
    MatrixIdentity(m_mtBoard);
    if (m_pGraphics)
        m_pGraphics->SetBlackView();
}

void CScene::ApplyCamera()
{
    if (m_pGraphics)
        m_pGraphics->ApplyCamera();
}

void CScene::Render()
{
    if (m_pGraphics)
        m_pGraphics->Render();
    else if (m_pUi)
        m_pUi->Redraw();
}

bool CScene::SetBackgroundImage(const char* pszPath)
{
    const std::string strPath = pszPath ? pszPath : "";
    bool bOk = false;
    if (!strPath.empty()) {
        // Only a regular file of a sane size is handed to the picture loader.
        std::error_code ec;
        const fs::path path(strPath);
        if (fs::is_regular_file(path, ec)) {
            const std::uintmax_t nSize = fs::file_size(path, ec);
            bOk = !ec && nSize > 0 && nSize <= kMaxBackgroundBytes;
        }
    }
    if (m_pGraphics)
        bOk = m_pGraphics->SetBackgroundImage(bOk ? strPath : std::string()) && bOk;
    m_strBackground = bOk ? strPath.c_str() : "";
    return bOk;
}

void CScene::SendMove(int nFromX, int nFromY, int nToX, int nToY)
{
    if (m_bNetGame && m_pNetwork)
        m_pNetwork->SendMove(nFromX, nFromY, nToX, nToY);
}

void CScene::AnimateMove(Figure* pFigure, Figure* pCaptured, int nToX, int nToY)
{
    if (m_pGraphics)
        m_pGraphics->AnimateMove(pFigure, pCaptured, nToX, nToY);
}

bool CScene::StartComputerSearch()
{
    return m_pUi && m_pUi->StartComputerSearch(*this);
}

void CScene::SetTitle(const std::string& strTitle)
{
    if (m_pUi)
        m_pUi->SetTitle(strTitle);
}

void CScene::ShowMessage(const std::string& strText)
{
    if (m_pUi)
        m_pUi->ShowMessage(strText);
}
