/*
 * Builds one windowless program of a network game: a CScene in its own folder with a NetGame
 * attached, and this object acting as both the scene's user interface and the network game's host.
 * Each box the program shows or asks about is first recorded and then passed to m_fnWhileModal, so
 * the test can drive the other program while the box is open.
 */
#include "NetProgram.h"

#include <chrono>

#include "tests/game/BoardClick.h"

NetProgram::NetProgram(const std::filesystem::path& programDir, const std::string& strNickname,
                       std::function<NetGame::Clock::time_point()> fnNow)
    : m_strNickname(strNickname)
{
    SceneEnv env;
    if (fnNow) {
        // The test's clock becomes milliseconds since its epoch, cut to 32 bits, for the scene's
        // clocks; the same function also goes to the network game below.
        env.clockMs = [fnNow] {
            using namespace std::chrono;
            return uint32_t(duration_cast<milliseconds>(fnNow().time_since_epoch()).count());
        };
    }
    env.programDir = programDir;
    env.enginePath = KC_ENGINE_PATH;
    env.pSoundBackend = &m_sound;
    env.pUi = this;
    m_pScene = std::make_unique<CScene>(env);
    m_pScene->Init();
    m_pScene->m_strNickname = strNickname.c_str();
    // As the view does: the network game is made with the view and attached to the scene.
    m_pNet = std::make_unique<NetGame>(m_pScene->m_Board, *m_pScene, *this);
    if (fnNow)
        m_pNet->SetClock(std::move(fnNow));
    m_pScene->AttachNetwork(m_pNet.get());
}

NetProgram::~NetProgram()
{
    // As the view's destructor, before the scene goes.
    m_pNet->CloseClient();
    m_pScene->AttachNetwork(nullptr);
    m_pNet.reset();
    m_pScene.reset();
}

bool NetProgram::Serve(uint16_t nPort)
{
    if (!m_pNet->StartServer(m_strAddress, nPort))
        return false;
    ShowMessage("The IP address is in clipboard.\nPlease give this address to your opponent.");
    return true;
}

void NetProgram::Join(uint16_t nPort)
{
    m_pNet->StartClient(m_strAddress, nPort);
}

void NetProgram::NewGame()
{
    m_pScene->NewGame();
}

void NetProgram::CloseConnection()
{
    // The box comes first, so m_fnWhileModal runs before the closing package is sent.
    ShowMessage("Close Connect");
    m_pNet->NotifyClose();
}

bool NetProgram::Chat(const std::string& strText)
{
    // With nickname "Ann" and text "hi", the line sent is "Ann : hi".
    return m_pNet->SendChat(m_strNickname + " : " + strText);
}

void NetProgram::Quit()
{
    m_pNet->NotifyClose();
}

void NetProgram::OpenModal(const std::string& strWhat)
{
    WhileModal(strWhat);
}

void NetProgram::WhileModal(const std::string& strWhat)
{
    if (m_fnWhileModal)
        m_fnWhileModal(*this, strWhat);
}

void NetProgram::ShowMessage(const std::string& strText)
{
    // Recorded before the hook runs, so the hook already finds it in m_messages.
    m_messages.push_back(strText);
    WhileModal("message: " + strText);
}

void NetProgram::ShowResult(const std::string& strText)
{
    m_results.push_back(strText);
    WhileModal("result: " + strText);
}

void NetProgram::ResetClocks()
{
    m_pScene->ResetClocks();
}

bool NetProgram::AskYesNo(const std::string& strCaption, const std::string& strQuestion)
{
    m_asked.push_back(strCaption + "|" + strQuestion);
    // The hook runs while the question is open, before m_fnAnswer decides. Without an answer
    // function the answer is No.
    WhileModal("question: " + strQuestion);
    const bool bYes = m_fnAnswer && m_fnAnswer(*this);
    m_answered.push_back(bYes ? "yes" : "no");
    return bYes;
}

std::vector<std::array<int, 4>> NetProgram::LegalMoves()
{
    return LegalMovesByClicks(m_pScene->m_Board, m_pScene->m_mtBoard, m_pScene->m_nCurrentMove);
}

void NetProgram::Play(const std::array<int, 4>& move)
{
    CScene& s = *m_pScene;
    // The from square and then the to square, clicked as a user would.
    ClickSquare(s.m_Board, s.m_mtBoard, move[0], move[1]);
    ClickSquare(s.m_Board, s.m_mtBoard, move[2], move[3]);
}

std::vector<FigureAt> NetProgram::Figures() const
{
    return FiguresOf(m_pScene->m_Board);
}

std::vector<std::string> NetProgram::Lines() const
{
    std::vector<std::string> lines;
    const CMoveTable& table = m_pScene->m_MoveTable;
    for (int i = 0; i < table.GetCount(); ++i) {
        const MoveListEntry* pLine = table.GetLine(i);
        lines.push_back(pLine ? pLine->text.c_str() : "<none>");
    }
    return lines;
}

int NetProgram::ConnectionFd() const
{
    return m_pNet->Session().ConnectionFd();
}
