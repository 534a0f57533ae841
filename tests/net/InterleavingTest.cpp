// Two of the program's own network games over loopback (a server and a client, each the
// real controller with its board and network game), and a stranger's raw socket, driven
// by a seeded random sequence of what players, networks and strangers do: moves by the
// side to move, New Game on either side, chat lines, connections ended or reset with bytes
// on the way, programs killed or closed and started again, strangers with bad or early
// packages, a board that is busy or a program that does not read for a while, modal
// dialogs under which the other program goes on, Close Connection. Every now and then both
// programs read everything there is (the settling point) and the game must be whole:
//  - both connected in one game: both boards and move lists equal, the colours opposite,
//    exactly one side may move (or the game is over on both), and that side's colour is
//    the one the move list says is on turn (no side moved twice), and the waiting side
//    takes its move;
//  - two of the program's own games never refuse each other's packages, and a stranger
//    costs only its own connection;
//  - each side has seen the other's hello, no chat line shows twice, and the notice of a
//    lost connection is gone once the game is whole again;
//  - a game that cannot go on has told both users (a message, a notice or a question), and
//    only a user's own doing (Close Connection, closing the program, a No to "try again?")
//    ends it;
//  - nobody is asked to connect again unless a connection broke on that side's account (a
//    cut, a stranger, a close, the other program started again, gone or not reading).
// The programs' hand-shake times are shortened so that many games run in a second.
//
// Time is the test's own: both programs read one clock (TestClock) that a round of their
// timers moves on by a millisecond, and nothing else does. Every wait of the programs (the
// hello, the hand-shake's silence, a move's wait for its game's number) and of the test (a
// busy board, a program not polled, a ply read, a settling point) counts rounds, and each
// round first waits until what the sockets wrote has reached the other end. So a seed takes
// the same path, with the same trace, on an idle machine and on one whose every core is
// busy; real time only ends a run that hangs.
//
// A failure prints the seed and the events that led to it. KC_NET_SEED=<n> runs one seed,
// KC_NET_SEEDS=<count> runs seeds 1 to count (KC_NET_FIRST_SEED=<n> moves the start), each
// with KC_NET_EVENTS events (60 unless set). KC_NET_TRACE=1 prints the events of a seed
// that passes too (the times in them are the test clock's).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "InterleavingSupport.h"
#include "LoopbackDelivery.h"
#include "NetProgram.h"
#include "RawPeer.h"
#include "TestClock.h"
#include "net/RemoteMove.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace interleave;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& strBytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << strBytes;
}

bool Has(const std::vector<std::string>& lines, const std::string& strPart)
{
    for (const std::string& s : lines) {
        if (s.find(strPart) != std::string::npos)
            return true;
    }
    return false;
}

// Why a game may have stopped since the last time it was whole.
enum Cause : unsigned
{
    kUserClosed = 1,   // Close Connection
    kQuit = 2,         // a program was closed (its closing package went out)
    kStranger = 8,     // a stranger connected
    kCut = 16,         // a connection was ended or reset
    kAnsweredNo = 32,  // a user said No to connecting again
};

class Interleaving
{
public:
    explicit Interleaving(uint32_t nSeed)
        : m_nSeed(nSeed), m_random(nSeed), m_inner(nSeed ^ 0x9E3779B9u), m_later(nSeed ^ 0x7F4A7C15u)
    {
    }

    // Runs nEvents events; empty when every settling point held, else what failed.
    std::string Run(int nEvents);
    std::string Trace() const
    {
        std::ostringstream out;
        for (size_t i = 0; i < m_trace.size(); ++i)
            out << "  " << i << ": " << m_trace[i] << "\n";
        return out.str();
    }

private:
    // The events come from one generator. The order in which the two timers fire in a round
    // comes from another; each box and each question draws from a generator of its own. So
    // one seed gives the same events however many rounds a wait takes.
    int Rnd(int n) { return int(m_random() % uint32_t(n)); }
    bool Chance(int nPercent) { return Rnd(100) < nPercent; }
    void MayAsk(bool bServer) { m_bMayAsk[bServer ? 0 : 1] = true; }
    void Log(std::string strWhat)
    {
        std::replace(strWhat.begin(), strWhat.end(), '\n', ' ');
        std::ostringstream line;
        line << "[" << m_clock.Ms() << " ms] " << strWhat;
        m_trace.push_back(line.str());
    }
    NetProgram& Program(bool bServer) { return bServer ? *m_pServer : *m_pClient; }
    NetProgram& Other(NetProgram& p) { return &p == m_pServer.get() ? *m_pClient : *m_pServer; }
    const char* Name(const NetProgram& p) const { return &p == m_pServer.get() ? "server" : "client"; }
    std::string State() const;

    // ---- the programs ----
    std::unique_ptr<NetProgram> Build(bool bServer);
    void Start(bool bServer);
    void Restart(bool bServer, bool bKill);

    // ---- pumping ----
    void Deliver();
    void PollOnce(NetProgram& p);
    void Round();
    bool RoundsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    bool Quiet();
    bool Settle();
    void WhileModal(NetProgram& p, const std::string& strWhat);
    bool Answer(NetProgram& p);

    // ---- events ----
    void OneEvent();
    void MoveEvent();
    void PlayOn();
    void PollEvent();
    void NewGameEvent(NetProgram& p);
    void ChatEvent(NetProgram& p);
    void CutEvent(NetProgram& p, bool bReset);
    void StrangerEvent();
    void BusyEvent(NetProgram& p, bool bStall, int nMs);
    void ModalEvent(NetProgram& p);
    void CloseEvent(NetProgram& p);
    void ConnectEvent();

    // ---- the invariants ----
    std::string Check();
    std::string CheckWhole(NetProgram& s, NetProgram& c);

    uint32_t m_nSeed;
    std::mt19937 m_random;
    std::mt19937 m_inner;  // which timer fires first in a round
    std::mt19937 m_later;  // choices added later, so that the seeds kept go on as they went
    TestClock m_clock;     // read by both programs: made before them, gone after them
    std::vector<std::string> m_trace;
    ScratchFolder m_folder;
    // The server's address on loopback, one of the process's own: hunts side by side never
    // share the ports of one address.
    const std::string m_strAddress = HuntAddress();
    std::unique_ptr<NetProgram> m_pServer, m_pClient;
    uint16_t m_nPort = 0;
    RawPeer m_stranger;
    bool m_bStrangerOpen = false;
    int m_nModalDepth = 0;
    int m_nBoxes = 0;      // boxes opened so far
    int m_nQuestions = 0;  // questions asked so far
    int m_nModalOpen[2] = {0, 0};  // boxes open on the server, on the client

    // A busy board or a program that is not polled, until a time of the test clock.
    struct Hold
    {
        NetProgram* p = nullptr;
        bool bStall = false;
        NetGame::Clock::time_point until;
    } m_hold;
    // A replay a program started again will begin once its hand-shake runs.
    struct Replay
    {
        NetProgram* p = nullptr;
        int nMs = 0;
    } m_replay;

    // What the last whole game left: the causes since, and what each user was told by then.
    unsigned m_causes = 0;
    size_t m_nServerTold = 0, m_nClientTold = 0;
    // A question to connect again is due only to a broken connection: a cut, a stranger in
    // the hand-shake, a user's close, the other program gone or not read; one side each.
    bool m_bMayAsk[2] = {false, false};
    std::string m_strAskedWithoutCause;
    size_t m_nServerChecked = 0, m_nClientChecked = 0;  // messages looked at for refusals
    int m_nYesInRow = 0;
};

// ---- the programs ---------------------------------------------------------------------------

std::unique_ptr<NetProgram> Interleaving::Build(bool bServer)
{
    auto p = std::make_unique<NetProgram>(m_folder.Sub(bServer ? "server" : "client"), bServer ? "Server" : "Client",
                                          m_clock.Reader());
    p->Net().SetHandShakeTimes(kHelloFirst, kHandShakeLimit);
    p->Net().SetGreetReturned(kGreetReturned);
    p->m_strAddress = m_strAddress;
    p->m_fnAnswer = [this](NetProgram& who) { return Answer(who); };
    p->m_fnWhileModal = [this](NetProgram& who, const std::string& strWhat) { WhileModal(who, strWhat); };
    p->m_fnLinkChanged = [this, bServer](NetProgram&, NetLink link) {
        Log(std::string("    ") + (bServer ? "server" : "client") + ": " + LinkName(link));
    };
    return p;
}

void Interleaving::Start(bool bServer)
{
    if (bServer) {
        m_pServer = Build(true);
        m_nServerTold = m_nServerChecked = 0;
        // The user picks a colour before connecting.
        m_pServer->Scene().m_nPlayerColor = Rnd(2);
        Log(std::string("server starts as ") + (m_pServer->Scene().m_nPlayerColor ? "black" : "white"));
        if (!m_pServer->Serve(m_nPort))
            Log("server cannot listen");
        m_nPort = m_pServer->Net().Session().ListenPort() ? m_pServer->Net().Session().ListenPort() : m_nPort;
    } else {
        m_pClient = Build(false);
        m_nClientTold = m_nClientChecked = 0;
        Log("client starts");
        m_pClient->Join(m_nPort);
    }
}

void Interleaving::Restart(bool bServer, bool bKill)
{
    std::unique_ptr<NetProgram>& p = bServer ? m_pServer : m_pClient;
    Log(std::string(bKill ? "kill " : "close ") + (bServer ? "server" : "client") + " and start it again");
    if (bKill) {
        // The system closes the sockets of a dead process: what it had not read makes a reset.
        Deliver();
        for (int fd : p->Net().Session().Fds()) {
            int nUnread = 0;
            ::ioctl(fd, FIONREAD, &nUnread);
            if (fd == p->ConnectionFd())
                CutSocket(fd, nUnread > 0);
        }
        MayAsk(!bServer);
    } else {
        p->Quit();
        m_causes |= kQuit;
        MayAsk(!bServer);
    }
    if (m_hold.p == p.get())
        m_hold = Hold();
    if (m_replay.p == p.get())
        m_replay = Replay();
    // A killed program writes no settings at its exit: the file stays as it was.
    const fs::path settings = p->Scene().GetSettingsPath();
    std::error_code ec;
    const bool bHadSettings = fs::exists(settings, ec);
    const std::string strSettings = bHadSettings ? ReadFile(settings) : "";
    p.reset();
    if (bKill) {
        if (bHadSettings)
            WriteFile(settings, strSettings);
        else
            fs::remove(settings, ec);
    }
    Start(bServer);
    // Its user may replay the last game while the hand-shake runs (the menu offers it
    // before the network game is on).
    if (m_later() % 100 < 30)
        m_replay = Replay{p.get(), 50 + int(m_later() % uint32_t(kHandShakeLimit.count() + 200))};
}

// ---- pumping ----------------------------------------------------------------------------------

// What either program or the stranger wrote is there to read before anyone looks.
void Interleaving::Deliver()
{
    std::vector<int> fds;
    for (const NetProgram* p : {m_pServer.get(), m_pClient.get()}) {
        if (p) {
            const std::vector<int> own = p->Net().Session().Fds();
            fds.insert(fds.end(), own.begin(), own.end());
        }
    }
    if (m_bStrangerOpen)
        fds.push_back(m_stranger.Fd());
    if (!WaitDelivered(fds))
        Log("bytes written over loopback did not arrive within seconds");
}

void Interleaving::PollOnce(NetProgram& p)
{
    Deliver();
    if (m_hold.p == &p) {
        if (m_clock.Now() >= m_hold.until) {
            p.Scene().m_Board.m_bReplaying = 0;
            m_hold = Hold();
        } else if (m_hold.bStall) {
            return;
        }
    }
    p.Net().Poll();
    if (m_replay.p == &p) {
        const NetLink link = p.Net().Link();
        if (OwesHandShake(link) && !m_hold.p) {
            Log(std::string(Name(p)) + " replays its last game while the hand-shake runs");
            BusyEvent(p, false, m_replay.nMs);
            m_replay = Replay();
        } else if (IsGameLink(link) || link == NetLink::Off) {
            m_replay = Replay();
        }
    }
}

void Interleaving::Round()
{
    m_clock.Advance(kRoundStep);
    // Either program may go first; both are polled as their timers fire.
    NetProgram* first = m_pServer.get();
    NetProgram* second = m_pClient.get();
    if (m_inner() % 2)
        std::swap(first, second);
    for (NetProgram* p : {first, second}) {
        if (p)
            PollOnce(*p);
    }
    if (m_bStrangerOpen) {
        Deliver();
        m_stranger.Pump();
    }
}

// Rounds until done() holds (true) or the test clock has moved on by limit (false).
bool Interleaving::RoundsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    for (auto n = limit / kRoundStep; n > 0; --n) {
        if (done())
            return true;
        Round();
    }
    return done();
}

bool Interleaving::Quiet()
{
    if (m_hold.p)
        return false;
    Deliver();
    for (const NetProgram* p : {m_pServer.get(), m_pClient.get()}) {
        const NetLink link = p->Net().Link();
        if (OwesHandShake(link) || link == NetLink::Connecting || link == NetLink::Rejoining ||
            p->Net().HoldsEvents())
            return false;
        for (int fd : p->Net().Session().Fds()) {
            if (Readable(fd))
                return false;
        }
    }
    return true;
}

// Rounds until three in a row find nothing to do, within kSettleLimit of the test clock.
bool Interleaving::Settle()
{
    const auto hang = Clock::now() + kHang;
    int nQuiet = 0;
    for (auto n = kSettleLimit / kRoundStep; n > 0 && Clock::now() < hang; --n) {
        Round();
        nQuiet = Quiet() ? nQuiet + 1 : 0;
        if (nQuiet >= 3)
            return true;
    }
    return false;
}

void Interleaving::WhileModal(NetProgram& p, const std::string& strWhat)
{
    Log(std::string("  ") + Name(p) + " shows " + strWhat.substr(0, 60));
    if (m_nModalDepth >= 2)
        return;
    ++m_nModalDepth;
    // The box's own loop polls this program (a poll inside a poll returns at once); the
    // other program goes on, and its user may start a new game meanwhile (after a result:
    // the rematch).
    NetProgram* other = &p == m_pServer.get() ? m_pClient.get() : m_pServer.get();
    const bool bResult = strWhat.rfind("result", 0) == 0;
    // Drawn for this box alone: the same box does the same whatever the rounds before it.
    std::mt19937 box(m_nSeed * 7919u + uint32_t(++m_nBoxes));
    const int nRounds = 2 + int(box() % 20);
    const bool bNewGame = bResult ? box() % 100 < 60 : strWhat.rfind("dialog", 0) == 0;
    const int nNewGameAt = bNewGame ? int(box() % uint32_t(nRounds)) : -1;
    ++m_nModalOpen[&p == m_pServer.get() ? 0 : 1];
    for (int i = 0; i < nRounds; ++i) {
        // Its user cannot choose New Game while a box of its own is open.
        if (i == nNewGameAt && other && !m_nModalOpen[other == m_pServer.get() ? 0 : 1]) {
            Log(std::string("  ") + Name(*other) + " chooses New Game under " + Name(p) + "'s box");
            other->NewGame();
        }
        Round();
    }
    --m_nModalOpen[&p == m_pServer.get() ? 0 : 1];
    --m_nModalDepth;
}

bool Interleaving::Answer(NetProgram& p)
{
    const bool bServer = &p == m_pServer.get();
    const NetProgram* other = bServer ? m_pClient.get() : m_pServer.get();
    const bool bOtherGone = !other || other->Net().Session().GetRole() == NetSession::Role::None;
    if (!m_bMayAsk[bServer ? 0 : 1] && !bOtherGone && m_strAskedWithoutCause.empty()) {
        m_strAskedWithoutCause = std::string("the ") + Name(p) + " was asked \"" + p.m_asked.back() +
                                 "\" although no connection broke";
    }
    // Yes mostly, but a user gives up after a few tries.
    std::mt19937 question(m_nSeed * 104729u + uint32_t(++m_nQuestions));
    const bool bYes = m_nYesInRow < 2 && question() % 100 < 75;
    m_nYesInRow = bYes ? m_nYesInRow + 1 : 0;
    Log(std::string("  ") + Name(p) + " answers " + (bYes ? "Yes" : "No"));
    if (!bYes)
        m_causes |= kAnsweredNo;
    return bYes;
}

// ---- events -----------------------------------------------------------------------------------

// The moves a user may play in the network game; none outside one (a game at one board
// before connecting is no part of the network game).
std::vector<std::array<int, 4>> NetMoves(NetProgram& p)
{
    if (!p.Scene().m_bNetGame)
        return {};
    return p.LegalMoves();
}

void Interleaving::MoveEvent()
{
    std::vector<NetProgram*> movers;
    std::vector<std::vector<std::array<int, 4>>> moves;
    for (NetProgram* p : {m_pServer.get(), m_pClient.get()}) {
        auto m = NetMoves(*p);
        if (!m.empty()) {
            movers.push_back(p);
            moves.push_back(std::move(m));
        }
    }
    if (movers.empty()) {
        Log("move: nobody may move");
        return;
    }
    const int i = Rnd(int(movers.size()));
    const auto& m = moves[size_t(i)][size_t(Rnd(int(moves[size_t(i)].size())))];
    Log(std::string(Name(*movers[size_t(i)])) + " plays " + Sq(m[0], m[1]) + "-" + Sq(m[2], m[3]) +
        (movers.size() > 1 ? " (both could move)" : ""));
    movers[size_t(i)]->Play(m);
}

void Interleaving::PlayOn()
{
    // Moves one after the other, each read by the other side, towards the end of the game.
    const int nPlies = 10 + Rnd(120);
    Log("play on up to " + std::to_string(nPlies) + " plies");
    for (int n = 0; n < nPlies; ++n) {
        NetProgram* mover = nullptr;
        std::vector<std::array<int, 4>> moves;
        for (NetProgram* p : {m_pServer.get(), m_pClient.get()}) {
            auto m = NetMoves(*p);
            if (!m.empty() && !mover) {
                mover = p;
                moves = std::move(m);
            }
        }
        if (!mover)
            break;
        NetProgram& other = Other(*mover);
        const size_t nLines = other.Lines().size();
        const auto& m = moves[size_t(Rnd(int(moves.size())))];
        Log(std::string("  ") + Name(*mover) + " plays " + Sq(m[0], m[1]) + "-" + Sq(m[2], m[3]));
        mover->Play(m);
        if (!RoundsUntil([&] { return other.Lines().size() != nLines; }, kPlyWait))
            return;  // not read: the events go on from here
    }
}

void Interleaving::PollEvent()
{
    // A few rounds of one program's timer, or of both: what has arrived so far is read.
    const int nRounds = 1 + Rnd(3);
    const int nWho = Rnd(3);
    Log("poll " + std::string(nWho == 0 ? "server" : nWho == 1 ? "client" : "both") + " " + std::to_string(nRounds) +
        "x");
    for (int i = 0; i < nRounds; ++i) {
        m_clock.Advance(kRoundStep);
        if (nWho != 1)
            PollOnce(*m_pServer);
        if (nWho != 0)
            PollOnce(*m_pClient);
    }
}

void Interleaving::NewGameEvent(NetProgram& p)
{
    Log(std::string(Name(p)) + " chooses New Game");
    p.NewGame();
}

void Interleaving::ChatEvent(NetProgram& p)
{
    const std::string strLine = "line " + std::to_string(m_trace.size());
    Log(std::string(Name(p)) + " chats \"" + strLine + "\"" + (p.Chat(strLine) ? "" : " (not sent)"));
}

void Interleaving::CutEvent(NetProgram& p, bool bReset)
{
    Deliver();
    const int fd = p.ConnectionFd();
    int nUnread = 0;
    if (fd >= 0)
        ::ioctl(fd, FIONREAD, &nUnread);
    Log(std::string(bReset ? "reset " : "shut down ") + Name(p) + "'s connection" +
        (fd < 0 ? " (none)" : ", " + std::to_string(nUnread) + " bytes unread"));
    if (fd < 0)
        return;
    m_causes |= kCut;
    MayAsk(true);
    MayAsk(false);
    if (bReset)
        CutSocket(fd, true);
    else
        ::shutdown(fd, SHUT_RDWR);
}

void Interleaving::StrangerEvent()
{
    // From another address, but for a server that neither holds a game nor has a client
    // coming: one from the client's own address would be the client as far as the server
    // can tell.
    const NetLink link = m_pServer->Net().Link();
    const bool bHeld = link == NetLink::Hosting || link == NetLink::PeerAway || link == NetLink::Returned;
    const bool bClientComing = m_pClient->Net().Session().GetRole() != NetSession::Role::None;
    const bool bOther = bHeld || Chance(50);
    const char* pszFrom = bOther || bClientComing ? "127.0.0.2" : "127.0.0.1";
    m_stranger.Close();
    m_bStrangerOpen = false;
    if (!m_stranger.Connect(m_nPort, pszFrom, m_strAddress.c_str())) {
        Log(std::string("a stranger from ") + pszFrom + " cannot connect");
        return;
    }
    m_causes |= kStranger;
    MayAsk(false);
    m_bStrangerOpen = true;
    static const char* const kWhat[] = {"nothing", "garbage", "a colour", "an early move", "a new game", "a close"};
    const int nWhat = Rnd(6);
    switch (nWhat) {
    case 1: m_stranger.Send({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}); break;
    case 2: m_stranger.Send(WireBytes(PKG_COLOR, Chance(50) ? "WHITE" : "BLACK")); break;
    case 3: m_stranger.Send(WireMove(2, 2, 3, 3)); break;
    case 4: m_stranger.Send(WireBytes(PKG_NEWGAME)); break;
    case 5: m_stranger.Send(WireBytes(PKG_CLOSE)); break;
    default: break;
    }
    const int nEnd = Rnd(3);
    Log(std::string("a stranger from ") + pszFrom + " sends " + kWhat[nWhat] +
        (nEnd == 0 ? " and stays" : nEnd == 1 ? " and goes" : " and resets"));
    if (nEnd == 1) {
        m_stranger.Close();
        m_bStrangerOpen = false;
    } else if (nEnd == 2) {
        m_stranger.Reset();
        m_bStrangerOpen = false;
    }
}

void Interleaving::BusyEvent(NetProgram& p, bool bStall, int nMs)
{
    if (m_hold.p)
        return;
    Log(std::string(Name(p)) + (bStall ? " is not polled" : "'s board is busy") + " for " + std::to_string(nMs) +
        " ms");
    m_hold.p = &p;
    m_hold.bStall = bStall;
    // Its peer may give up on a program that does not read (or takes no new game while its
    // board is busy); the program itself must not give up on a peer it does not read.
    MayAsk(&p != m_pServer.get());
    m_hold.until = m_clock.Now() + std::chrono::milliseconds(nMs);
    if (!bStall)
        p.Scene().m_Board.m_bReplaying = 1;
}

void Interleaving::ModalEvent(NetProgram& p)
{
    Log(std::string(Name(p)) + " opens a dialog");
    p.OpenModal("dialog");
}

void Interleaving::CloseEvent(NetProgram& p)
{
    Log(std::string(Name(p)) + " closes the connection");
    m_causes |= kUserClosed;
    MayAsk(true);
    MayAsk(false);
    p.CloseConnection();
}

void Interleaving::ConnectEvent()
{
    // The users connect again: the server first.
    if (m_pServer->Net().Session().GetRole() == NetSession::Role::None) {
        Log("server connects again");
        if (!m_pServer->Serve(m_nPort))
            Log("server cannot listen");
    } else if (m_pClient->Net().Session().GetRole() == NetSession::Role::None) {
        Log("client connects again");
        m_pClient->Join(m_nPort);
    }
}

void Interleaving::OneEvent()
{
    const bool bOff = m_pServer->Net().Session().GetRole() == NetSession::Role::None ||
                      m_pClient->Net().Session().GetRole() == NetSession::Role::None;
    if (bOff && Chance(70)) {
        ConnectEvent();
        return;
    }
    NetProgram& p = Program(Chance(50));
    const int n = Rnd(100);
    if (n < 30)
        MoveEvent();
    else if (n < 33)
        PlayOn();
    else if (n < 40)
        NewGameEvent(p);
    else if (n < 45)
        ChatEvent(p);
    else if (n < 62)
        PollEvent();
    else if (n < 66)
        CutEvent(p, false);
    else if (n < 70)
        CutEvent(p, true);
    else if (n < 72)
        Restart(&p == m_pServer.get(), true);
    else if (n < 73)
        Restart(&p == m_pServer.get(), false);
    else if (n < 77)
        StrangerEvent();
    else if (n < 80) {
        const bool bStall = Chance(50);
        BusyEvent(p, bStall, 50 + Rnd(int(kHandShakeLimit.count()) + 200));
    } else if (n < 84)
        ModalEvent(p);
    else if (n < 85)
        CloseEvent(p);
    else
        Log("settle");  // a settling point of its own
}

std::string Interleaving::Run(int nEvents)
{
    Start(true);
    if (!m_pServer->Net().IsListening())
        return "the server cannot listen";
    Start(false);
    if (!Settle())
        return "the first hand-shake did not settle";
    if (const std::string f = Check(); !f.empty())
        return "after the first hand-shake: " + f;
    return RunEvents(nEvents, {[this] { OneEvent(); }, [this](int n) { return Chance(n); }, [this] { return Settle(); },
                               [this] { Log("-- settled: " + State()); }, [this] { return Check(); }});
}

// ---- the invariants -----------------------------------------------------------------------------

std::string Interleaving::State() const
{
    std::ostringstream out;
    for (const NetProgram* p : {m_pServer.get(), m_pClient.get()}) {
        const CScene& s = p->Scene();
        out << (p == m_pServer.get() ? "server " : " | client ") << LinkName(p->Net().Link())
            << (p->Net().HasConnection() ? "+conn" : "")
            << (p->Net().Session().PeerAddress().empty() ? "" : " held by " + p->Net().Session().PeerAddress()) << " " << (s.m_nPlayerColor ? "black" : "white")
            << " lines " << p->Lines().size() << (s.m_bWaitOpponent ? " waiting" : "")
            << (s.m_bGameRunning ? " running" : "") << (s.m_Board.m_bGameOver ? " over" : "") << " told "
            << p->Told();
    }
    return out.str();
}

std::string Interleaving::CheckWhole(NetProgram& s, NetProgram& c)
{
    if (s.Scene().m_nPlayerColor == c.Scene().m_nPlayerColor)
        return "both sides play the same colour";
    if (s.Figures() != c.Figures())
        return "the two boards differ";
    const auto lines = s.Lines();
    if (lines != c.Lines())
        return "the two move lists differ";
    const bool bOverS = s.Scene().m_Board.m_bGameOver != 0;
    const bool bOverC = c.Scene().m_Board.m_bGameOver != 0;
    if (bOverS != bOverC)
        return std::string("the game is over on the ") + (bOverS ? "server" : "client") + " only";
    if (bOverS)
        return "";
    const bool bMayS = !s.LegalMoves().empty();
    const bool bMayC = !c.LegalMoves().empty();
    if (bMayS && bMayC)
        return "both sides may move";
    if (!bMayS && !bMayC)
        return "neither side may move";
    NetProgram& mover = bMayS ? s : c;
    NetProgram& waiter = bMayS ? c : s;
    const int nOnTurn = int(lines.size() % 2);  // white opens every game
    if (mover.Scene().m_nPlayerColor != nOnTurn)
        return std::string("the ") + Name(mover) + " may move, but the move list says the other colour is on turn";
    if (!IsOpponentsTurn(waiter.Scene()))
        return std::string("the ") + Name(waiter) + " would refuse the move it waits for (to move " +
               std::to_string(waiter.Scene().m_nCurrentMove) + ", running " +
               std::to_string(waiter.Scene().m_bGameRunning) + ")";
    return "";
}

std::string Interleaving::Check()
{
    NetProgram& s = *m_pServer;
    NetProgram& c = *m_pClient;

    // Two of the program's own games never refuse each other; a stranger costs only its own
    // connection.
    for (NetProgram* p : {&s, &c}) {
        size_t& nChecked = p == &s ? m_nServerChecked : m_nClientChecked;
        for (; nChecked < p->m_messages.size(); ++nChecked) {
            const std::string& m = p->m_messages[nChecked];
            if (m.find("refused") != std::string::npos || m.find("protocol") != std::string::npos) {
                return std::string("the ") + Name(*p) + " closed the game" +
                       ((m_causes & kStranger) && p == &s ? " after a stranger's bytes" : "") + ": \"" + m + "\"";
            }
        }
    }
    if (s.Net().Link() == NetLink::Off && (m_causes & kStranger) && !(m_causes & (kUserClosed | kQuit | kAnsweredNo)))
        return "a stranger switched the server off";

    // Asked to connect again although no connection broke.
    if (!m_strAskedWithoutCause.empty())
        return m_strAskedWithoutCause;

    const bool bUp = s.Net().Link() == NetLink::Hosting && s.Net().HasConnection() &&
                     c.Net().Link() == NetLink::Playing && c.Net().HasConnection();
    if (bUp) {
        if (const std::string f = CheckWhole(s, c); !f.empty())
            return f;
        const std::string strServerHello = std::string("Server") + kHelloTail;
        const std::string strClientHello = std::string("Client") + kHelloTail;
        if (!Has(c.m_chat, strServerHello))
            return "the client was never greeted by the server";
        if (!Has(s.m_chat, strClientHello))
            return "the server never saw the client's hello";
        for (NetProgram* p : {&s, &c}) {
            std::vector<std::string> lines = p->m_chat;
            std::sort(lines.begin(), lines.end());
            for (size_t i = 1; i < lines.size(); ++i) {
                // A hello comes again with every hand-shake; a chat line only once.
                if (lines[i] == lines[i - 1] && lines[i].find(kHelloTail) == std::string::npos)
                    return std::string("the ") + Name(*p) + " shows a chat line twice: \"" + lines[i] + "\"";
            }
        }
        if (s.m_strNoticeShown == nettext::kConnectionLost)
            return "the server still shows that the connection was lost";
        m_causes = 0;
        m_nServerTold = s.Told();
        m_nClientTold = c.Told();
        m_bMayAsk[0] = m_bMayAsk[1] = false;
        m_nYesInRow = 0;
        return "";
    }
    // The game cannot go on: only a user's doing may end it, and both users know.
    if (!(m_causes & (kUserClosed | kQuit | kAnsweredNo)))
        return "the game stopped although no user ended it";
    if (s.Told() == m_nServerTold)
        return "the server's user was told nothing";
    if (c.Told() == m_nClientTold)
        return "the client's user was told nothing";
    return "";
}

// ---- the runs --------------------------------------------------------------------------------------

TEST(NetInterleaving, FixedSeeds)
{
    for (uint32_t nSeed = 1; nSeed <= 12; ++nSeed)
        RunSeed<Interleaving>(nSeed, EventsPerSeed(), "KC_NET_SEED");
}

// Every seed that ever failed, with the number of events it ran and what went wrong then.
// (The events a seed draws follow the programs' states, so a mend may lead a seed elsewhere
// after the point where it failed; it is kept all the same. So did the test clock: the seeds
// found before it ran on the machine's time, and draw other events now.)
constexpr FailedSeed kFailedSeeds[] = {
    {1, 60, "a new game crossed a capture, which was then refused in the new game"},
    {30, 12, "the client's move waited unread in the server's socket when that connection was shut down: lost"},
    {82, 12, "the client's move was lost with the server's connection reset"},
    {98, 20, "the rematch came under the winner's result dialog: neither side could move"},
    {239, 8, "a stranger's colour package switched the waiting server off"},
    {21, 20, "a client started again replayed its last game while the hand-shake ran: its own silence limit "
             "dropped the healthy connection and asked the user"},
    {10, 60, "a client started again was answered with the colour only, never greeted"},
    {98, 60, "the notice of a lost connection, shown under the server's Close Connection box, stayed up through "
             "the next game"},
    {2, 60, "a client started again as black from two-player settings was running before white's first move: "
            "both sides could move"},
    {17, 20, "a hand-shake after Close Connection kept the old game on both boards: both sides could move"},
    {14, 20, "a hand-shake after Close Connection started over on the server only"},
    {76, 60, "a win by leaving the loser no move was shown on the loser's side only; the winner waited"},
    {3498, 60, "the server did not read for longer than a move waits for its game's number: the move, taken as a "
               "plain program's, was refused in the client's new game"},
    // Found on the way to the mends, with an earlier draw of the events.
    {35, 60, "a move held back for its game's number kept the lost connection behind it; taken afterwards as a "
             "plain peer's move, it was refused"},
    {87, 60, "the hello of a connection already lost settled the game without holding the server for the peer: a "
             "stranger's colour package then closed the game"},
    {173, 60, "a move held back for its game's number was refused after a comeback"},
    {201, 60, "as 87, with a stranger's malformed package"},
};

TEST(NetInterleaving, SeedsThatFailedBefore)
{
    RunKeptSeeds<Interleaving>(kFailedSeeds, "KC_NET_SEED");
}

// KC_NET_SEED=<n> runs that seed; KC_NET_SEEDS=<count> runs count seeds from
// KC_NET_FIRST_SEED (default 1).
TEST(NetInterleaving, SeedsFromTheEnvironment)
{
    RunSeedsFromTheEnvironment<Interleaving>("KC_NET");
}

} // namespace
