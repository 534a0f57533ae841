// The program's network game (NetProgram: the real controller with its board and network
// game) against a program that keeps to the plain packages alone (PlainPeer), over a
// loopback address of the process's own, driven by a seeded random sequence of events:
// moves by the side that may move, New Game and chat lines on either side, a few polls of
// one side, either connection shut down or reset, the plain program killed and started
// again (a client connects and waits for the hello; a server listens again), our program
// busy or not read for a while, Close Connection on either side. Now and then a break comes
// at a hard moment: a move, a New Game or a chat line lost unread with a reset of the
// receiver's connection; the plain user's New Game while the connection is down; our
// program killed and started again (behind a plain client that keeps a package pending from
// a send that failed); a plain client whose first package after a comeback comes later than
// our server's greeting; a plain client from another address that connects again whenever
// its connection ends; a plain move between our New Game and the hello behind it; and a
// hand-shake broken at a chosen package: the plain program started again, ours, or both
// users anew (the first client's hand-shake too, also at the start of a run), the plain
// program reads the new connection's packages one by one (our greeting or its hello, the
// hand-shake's new game, the colour), and one side's connection is cut after the chosen one,
// before or after our program has read the plain program's answer. The plain user does
// nothing while its client connects (the program's connect blocks its window). The seed
// also decides which of the two is the server, and the colours.
//
// Each event draws its choices from streams of its own, seeded by the seed and the event's
// number, and writes them down as a line ("quiet cut plain reset"); a failure prints the
// lines, and a run kept as its lines (PlainKeptRuns.cpp, or a file named by
// KC_NET_PLAIN_REPLAY) replays those events.
//
// After every event the rounds go on until nothing is in flight, within a short bound
// ("quiet"), or for a few rounds at most, so that the next event may come while packages are
// on their way ("flight"), or until both have read everything there is and no hand-shake is
// owed (the settling point, "settle"); wherever nothing is in flight by then:
//  - either both are in one game: both boards and move lists equal, the colours opposite,
//    exactly one side may move (or the game is over on both); and our program shows no
//    notice of a lost connection any more;
//  - or our program is in a game (also while it connects again, or while a connection that
//    came back owes its hand-shake) and shows now a notice that the boards may differ (the
//    peer is away or not back yet, it came back, or its move crossed the new game): a
//    message, a question or another notice shown before does not count;
//  - or our program is not in a game: our user was told why (a message, a notice, a question
//    or a result since the game was last whole) after something broke, or a user's own doing
//    ended it (Close Connection, a No to "try again?", our program started again); the
//    hand-shake of a new game is looked at only at a settling point;
//  - our program never refuses the plain program's packages;
//  - our user is asked to connect again only after a connection broke;
//  - our program says that the plain program was started again only after it was;
//  - a chat line of the plain program shows once on our side, also when the plain client
//    sends it again at every comeback (its lines are all different);
//  - the client from another address makes at most three connections in any minute of the
//    test clock, and our user is told of it once at most.
//
// What the pairing of two of our programs checks and this one cannot:
//  - A move that a broken connection swallowed stays lost: a plain server never sends a
//    move again, and a plain client sends again only the package whose send failed (on
//    TCP a send into a dead connection usually succeeds). So after a cut the boards may
//    wait for a move that never comes, with neither side able to move; the game is then
//    not whole, and our program must show that the boards may differ until they are known
//    to agree again (a new game begun on both).
//  - Neither hello is checked: a plain server sends none to a client that comes back, and
//    the plain program has no notice of its own to take back.
//  - Only our user's questions are checked: the plain program asks its user only when a
//    connect fails, and it may go on asking while our program is off.
//  - The move list's colour on turn is not checked against the mover, as a plain program
//    that was started again begins its own move list.
//  - A notice that says the boards may differ is allowed while they agree: it says "may".
//
// Time is the test's own, as in the pairing of two of our programs: our program reads a
// clock (TestClock) that each round moves on by a millisecond, and every wait of the test
// counts rounds; the plain programs have no timers.
//
// A failure prints the seed, the events that led to it and their lines. KC_NET_PLAIN_SEED=<n>
// runs one seed, KC_NET_PLAIN_SEEDS=<count> runs seeds from KC_NET_PLAIN_FIRST_SEED (1 unless
// set), each with KC_NET_EVENTS events (60 unless set); KC_NET_PLAIN_REPLAY=<file> replays a
// kept run. KC_NET_TRACE=1 prints the events of a run that passes too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "EventTape.h"
#include "InterleavingSupport.h"
#include "LoopbackDelivery.h"
#include "NetProgram.h"
#include "PlainKeptRuns.h"
#include "PlainPeer.h"
#include "TestClock.h"

namespace {

using namespace interleave;
using Clock = std::chrono::steady_clock;

// Why a game may have stopped since it was last whole.
enum Cause : unsigned
{
    kUserClosed = 1,   // Close Connection on either side
    kAnsweredNo = 2,   // a user said No to connecting again
    kBroke = 4,        // a connection was cut, the plain program killed, ours not read
    kOursStarted = 8,  // our program was killed and started again
};

// The client from another address, and how often it may connect in a minute of the test
// clock.
constexpr const char* kStrangerAddress = "127.0.0.2";
constexpr size_t kStrangerConnectsPerMinute = 3;
constexpr long long kMinuteMs = 60000;

// Our end of a connection from the client at the other address.
bool FromStranger(int fd)
{
    in_addr stranger{};
    ::inet_pton(AF_INET, kStrangerAddress, &stranger);
    sockaddr_in a{};
    socklen_t len = sizeof a;
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 && a.sin_family == AF_INET &&
           a.sin_addr.s_addr == stranger.s_addr;
}

// A listening socket (not a connection).
bool IsListener(int fd)
{
    int nOn = 0;
    socklen_t len = sizeof nOn;
    return ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &nOn, &len) == 0 && nOn != 0;
}

// One of fds is the other end of the connection fd.
bool OtherEndAmong(int fd, const std::vector<int>& fds)
{
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0)
        return false;
    for (int other : fds) {
        sockaddr_in peer{};
        len = sizeof peer;
        if (::getpeername(other, reinterpret_cast<sockaddr*>(&peer), &len) == 0 && peer.sin_port == local.sin_port &&
            peer.sin_addr.s_addr == local.sin_addr.s_addr)
            return true;
    }
    return false;
}

class PlainInterleaving
{
public:
    // Generates the seed's events, or replays the kept ones (one line an event, the first
    // the start).
    explicit PlainInterleaving(uint32_t nSeed, const std::string& strKept = "")
        : m_nSeed(nSeed), m_tape(strKept.empty() ? EventTape(nSeed) : EventTape(nSeed, strKept))
    {
    }
    // Our program goes first, with nobody left to call back: its closing runs no box.
    ~PlainInterleaving() { EndOurs(); }
    PlainInterleaving(const PlainInterleaving&) = delete;
    PlainInterleaving& operator=(const PlainInterleaving&) = delete;

    // Runs nEvents events after the start (replaying: the kept ones); empty when every check
    // held, else what failed.
    std::string Run(int nEvents);
    // What happened, then the events as lines that replay them.
    std::string Trace() const
    {
        std::ostringstream out;
        for (size_t i = 0; i < m_trace.size(); ++i)
            out << "  " << i << ": " << m_trace[i] << "\n";
        out << "the run as kept (KC_NET_PLAIN_REPLAY=<a file with these lines>):\nseed " << m_nSeed << "\n";
        for (const std::string& strLine : m_script)
            out << strLine << "\n";
        if (!m_tape.Mismatch().empty())
            out << "the kept events do not fit any more: " << m_tape.Mismatch() << "\n";
        return out.str();
    }
    const std::string& Mismatch() const { return m_tape.Mismatch(); }

private:
    // A draw that the event's line does not show.
    int Rnd(int n) { return m_tape.Draw(n); }
    bool OursWord() { return m_tape.Of({"ours", "plain"}) == "ours"; }
    bool ResetWord() { return m_tape.Of({"shut", "reset"}) == "reset"; }
    int ColourWord() { return m_tape.Of({"white", "black"}) == "black" ? 1 : 0; }
    void Log(std::string strWhat)
    {
        std::replace(strWhat.begin(), strWhat.end(), '\n', ' ');
        std::string strLine = "[";
        strLine += std::to_string(m_clock.Ms());
        strLine += " ms] ";
        strLine += strWhat;
        m_trace.push_back(std::move(strLine));
    }
    const char* OurRole() const { return m_bOursServe ? "our server" : "our client"; }
    const char* PlainRole() const { return m_bOursServe ? "plain client" : "plain server"; }
    std::string State();

    // ---- the programs ----
    void StartOurs();
    void EndOurs();
    void StartPlain();
    bool OursOff() const { return m_pOurs->Net().Session().GetRole() == NetSession::Role::None; }
    bool PlainOff() const { return m_bPlainOff; }
    bool AnswerOurs(NetProgram& p);
    bool AnswerPlain(const std::string& strQuestion);

    // ---- pumping ----
    std::vector<int> Fds() const;
    void Deliver();
    void PollOurs();
    void Round();
    void PollStranger();
    bool RoundsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    bool Quiet(bool bSettled);
    bool Settle();
    std::string AfterEvent(const std::string& strAfter, int nRounds);
    void WhileModal(const std::string& strWhat);

    // ---- events ----
    std::string Start();
    void OneEvent();
    void MoveEvent();
    bool MovesOfBoth(std::vector<std::array<int, 4>>& ours, std::vector<std::array<int, 4>>& plain);
    bool PlayMove(bool bOurs, const std::array<int, 4>& m, bool bWait);
    void PlayOn();
    void PollEvent();
    bool CutEvent(bool bOurs, bool bReset);
    void KillPlain();
    void RestartOurs();
    void BusyEvent();
    void CloseEvent();
    void NewGameEvent();
    void ChatEvent();
    void CutWordsEvent();
    void NothingEvent();
    struct Kind;
    static const Kind kKinds[];
    void ConnectEvent();
    // The breaks at hard moments.
    void SwallowEvent();
    bool PollPlainAlone(const std::function<bool()>& done);
    bool PlainNotices();
    void PlainNewGameWhileDown();
    void KillOurs();
    void LateComeback();
    void StrangerEvent();
    void StopStranger(const std::string& strWhy);
    void MoveBehindNewGame();
    // A hand-shake broken at a chosen package.
    void HandShakeEvent();
    void StartAnew();
    void CutHandShake(int nConnectionsBefore);

    // ---- the invariants ----
    std::string Check(bool bSettled);
    std::string Whole();
    std::string Agree();
    bool ShowsMayDiffer() const;
    std::string ChatShownTwice();
    size_t ToldOfStranger() const;

    uint32_t m_nSeed;
    EventTape m_tape;       // the events' choices
    std::mt19937 m_inner;   // which program a round polls first (seeded anew by every event)
    TestClock m_clock;      // made before our program, gone after it
    std::vector<std::string> m_trace;
    std::vector<std::string> m_script;  // the events' lines
    int m_nChatLines = 0;
    ScratchFolder m_folder;
    bool m_bOursServe = true;
    std::unique_ptr<NetProgram> m_pOurs;
    std::unique_ptr<PlainPeer> m_pPlain;
    bool m_bPlainOff = false;  // the plain program's user closed, or gave up connecting
    bool m_bPlainHeld = false;   // the rounds leave the plain program alone (its connect is slow)
    uint16_t m_nPort = 0;
    const std::string m_strAddress = HuntAddress();  // the server's, on loopback
    int m_nModalDepth = 0;
    int m_nQuestions = 0;
    int m_nYesInRow = 0;
    int m_nPlainYesInRow = 0;

    // Our program's board busy, or our program not polled, until a time of the test clock.
    bool m_bHold = false;
    bool m_bStall = false;
    NetGame::Clock::time_point m_holdUntil;

    // What the last whole game left: the causes since, and what our user was told by then.
    unsigned m_causes = 0;
    size_t m_nTold = 0;
    bool m_bMayAsk = false;
    std::string m_strAskedWithoutCause;
    size_t m_nChecked = 0;  // our messages looked at for refusals
    // The plain program started again since the game was last whole, each start allowing our
    // program one notice that says so; our notices looked at for it.
    int m_nPlainStarts = 0;
    size_t m_nNoticesChecked = 0;

    // The plain client from another address, polled in every round while our server holds
    // a game: when each of its connections stood (test clock), and what our user had been
    // told of it before it came.
    std::unique_ptr<PlainPeer> m_pStranger;
    std::deque<long long> m_strangerConnects;
    size_t m_nToldOfStrangerBefore = 0;
    std::string m_strStrangerFault;
    bool m_bStrangerCame = false;  // since our program started: what it was told is counted
};

// ---- the programs ---------------------------------------------------------------------------

void PlainInterleaving::StartOurs()
{
    m_pOurs = std::make_unique<NetProgram>(m_folder.Sub("ours"), "Ours", m_clock.Reader());
    m_pOurs->m_strAddress = m_strAddress;
    m_pOurs->Net().SetHandShakeTimes(kHelloFirst, kHandShakeLimit);
    m_pOurs->Net().SetGreetReturned(kGreetReturned);
    m_pOurs->m_fnAnswer = [this](NetProgram& p) { return AnswerOurs(p); };
    m_pOurs->m_fnWhileModal = [this](NetProgram&, const std::string& strWhat) { WhileModal(strWhat); };
    m_pOurs->m_fnLinkChanged = [this](NetProgram&, NetLink link) {
        Log(std::string("    ") + OurRole() + ": " + LinkName(link));
    };
    if (m_bOursServe) {
        m_pOurs->Scene().m_nPlayerColor = ColourWord();
        Log(std::string("our server starts as ") + (m_pOurs->Scene().m_nPlayerColor ? "black" : "white"));
        if (!m_pOurs->Serve(m_nPort))
            Log("our server cannot listen");
        if (m_pOurs->Net().Session().ListenPort())
            m_nPort = m_pOurs->Net().Session().ListenPort();
    } else {
        Log("our client starts");
        m_pOurs->Join(m_nPort);
    }
}

// Nobody is left to call back: the program's closing runs no box.
void PlainInterleaving::EndOurs()
{
    if (!m_pOurs)
        return;
    m_pOurs->m_fnAnswer = nullptr;
    m_pOurs->m_fnWhileModal = nullptr;
    m_pOurs->m_fnLinkChanged = nullptr;
    m_pOurs.reset();
}

void PlainInterleaving::StartPlain()
{
    if (m_pPlain)
        ++m_nPlainStarts;
    m_pPlain.reset();  // a killed process: its sockets close, nothing is said
    m_bPlainOff = false;
    m_pPlain = std::make_unique<PlainPeer>(ColourWord(), "Plain");
    m_pPlain->SetServerAddress(m_strAddress);
    m_pPlain->m_fnAnswer = [this](const std::string&, const std::string& strQuestion) {
        return AnswerPlain(strQuestion);
    };
    if (!m_bOursServe) {
        Log(std::string("plain server starts as ") + (m_pPlain->m_nPlayerColor ? "black" : "white"));
        const uint16_t nPort = m_pPlain->Serve(m_nPort);
        if (!nPort)
            Log("plain server cannot listen");
        else
            m_nPort = nPort;
    } else {
        Log("plain client starts");
        m_pPlain->Join(m_nPort);
    }
}

bool PlainInterleaving::AnswerOurs(NetProgram& p)
{
    if (!m_bMayAsk && !PlainOff() && m_strAskedWithoutCause.empty())
        m_strAskedWithoutCause = std::string(OurRole()) + " was asked \"" + p.m_asked.back() +
                                 "\" although no connection broke";
    // Yes mostly, but a user gives up after a few tries.
    std::mt19937 question(m_nSeed * 104729u + uint32_t(++m_nQuestions));
    const bool bYes = m_nYesInRow < 2 && question() % 100 < 75;
    m_nYesInRow = bYes ? m_nYesInRow + 1 : 0;
    Log(std::string("  ") + OurRole() + " answers " + (bYes ? "Yes" : "No"));
    if (!bYes)
        m_causes |= kAnsweredNo;
    return bYes;
}

bool PlainInterleaving::AnswerPlain(const std::string& strQuestion)
{
    std::mt19937 question(m_nSeed * 7919u + uint32_t(++m_nQuestions));
    const bool bYes = m_nPlainYesInRow < 3 && question() % 100 < 80;
    m_nPlainYesInRow = bYes ? m_nPlainYesInRow + 1 : 0;
    Log(std::string("  ") + PlainRole() + " is asked \"" + strQuestion + "\": " + (bYes ? "Yes" : "No"));
    if (!bYes) {
        m_causes |= kAnsweredNo;
        m_bMayAsk = true;
        m_bPlainOff = true;
    }
    return bYes;
}

// ---- pumping ----------------------------------------------------------------------------------

std::vector<int> PlainInterleaving::Fds() const
{
    std::vector<int> fds = m_pOurs->Net().Session().Fds();
    if (m_pPlain)
        fds.push_back(m_pPlain->ConnectionFd());
    if (m_pStranger)
        fds.push_back(m_pStranger->ConnectionFd());
    return fds;
}

void PlainInterleaving::Deliver()
{
    if (!WaitDelivered(Fds()))
        Log("bytes written over loopback did not arrive within seconds");
}

void PlainInterleaving::PollOurs()
{
    Deliver();
    if (m_bHold) {
        if (m_clock.Now() >= m_holdUntil) {
            m_pOurs->Scene().m_Board.m_bReplaying = 0;
            m_bHold = false;
        } else if (m_bStall) {
            return;
        }
    }
    m_pOurs->Net().Poll();
}

void PlainInterleaving::Round()
{
    m_clock.Advance(kRoundStep);
    const bool bPlainFirst = m_inner() % 2;
    for (int i = 0; i < 2; ++i) {
        if ((i == 0) != bPlainFirst)
            PollOurs();
        else if (m_pPlain && !m_bPlainHeld) {
            Deliver();
            m_pPlain->Poll();
        }
    }
    PollStranger();
}

// The client from another address goes on while our server holds a game; it gives up when
// the game is over (a new game on our server would take it for the opponent).
void PlainInterleaving::PollStranger()
{
    if (!m_pStranger)
        return;
    if (!m_bOursServe || !IsGameLink(m_pOurs->Net().Link())) {
        StopStranger("our server holds no game any more");
        return;
    }
    const int nBefore = m_pStranger->m_nConnections;
    Deliver();
    m_pStranger->Poll();
    for (int n = nBefore; n < m_pStranger->m_nConnections; ++n) {
        const long long nNow = m_clock.Ms();
        m_strangerConnects.push_back(nNow);
        while (m_strangerConnects.front() <= nNow - kMinuteMs)
            m_strangerConnects.pop_front();
        Log("    the client from " + std::string(kStrangerAddress) + " is connected (" +
            std::to_string(m_pStranger->m_nConnections) + ")");
        if (m_strangerConnects.size() > kStrangerConnectsPerMinute) {
            if (m_strStrangerFault.empty())
                m_strStrangerFault = "the client from " + std::string(kStrangerAddress) + " that " + OurRole() +
                                     " turned away made " + std::to_string(m_strangerConnects.size()) +
                                     " connections within a minute";
            StopStranger("too many connections");
            return;
        }
    }
}

bool PlainInterleaving::RoundsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    for (auto n = limit / kRoundStep; n > 0; --n) {
        if (done())
            return true;
        Round();
    }
    return done();
}

// Nothing in flight: no byte or connection on its way, nothing held unhandled. With
// bSettled, also no hand-shake owed and no connect of ours under way.
bool PlainInterleaving::Quiet(bool bSettled)
{
    if (m_bHold)
        return false;
    Deliver();
    const NetLink link = m_pOurs->Net().Link();
    if (bSettled && (OwesHandShake(link) || link == NetLink::Connecting || link == NetLink::Rejoining))
        return false;
    if (m_pOurs->Net().HoldsEvents())
        return false;
    // A connection that failed under a game is noticed at our program's next poll.
    if ((link == NetLink::Hosting || link == NetLink::Playing) && !m_pOurs->Net().HasConnection())
        return false;
    // What the client from another address sends, and its connections waiting at the
    // listener once the plain client's connection is taken, may wait for ever.
    const std::vector<int> ours = m_pOurs->Net().Session().Fds();
    const bool bPlainTaken = OtherEndAmong(m_pPlain->ConnectionFd(), ours);
    for (int fd : ours) {
        if (m_pStranger && (FromStranger(fd) || (IsListener(fd) && bPlainTaken)))
            continue;
        if (Readable(fd))
            return false;
    }
    return !InFlight(Fds()) && m_pPlain->Idle();
}

// Rounds until three in a row find nothing to do, within kSettleLimit of the test clock.
bool PlainInterleaving::Settle()
{
    const auto hang = Clock::now() + kHang;
    int nQuiet = 0;
    for (auto n = kSettleLimit / kRoundStep; n > 0 && Clock::now() < hang; --n) {
        Round();
        if (m_pPlain->Dialing()) {
            // A connect whose first segment found the listener's queue full completes when
            // the system sends it again, a real second later: the test clock does not count.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++n;
        }
        nQuiet = Quiet(true) ? nQuiet + 1 : 0;
        if (nQuiet >= 3 && m_pPlain->AwaitsColour()) {
            // No colour comes for the hello that the plain client answered last (our program
            // took it for a comeback's): its user plays the colour it has.
            Log(std::string("  ") + PlainRole() + "'s user waits no longer for a colour");
            m_pPlain->StopAwaitingColour();
            nQuiet = 0;
        }
        if (nQuiet >= 3)
            return true;
    }
    return false;
}

// What follows an event: "settle" settles and checks; "quiet" runs rounds until nothing is in
// flight (a short bound) and checks there; "flight" runs nRounds rounds at most (none: the
// next event comes at once), so that the next event may come while packages are on their
// way, and checks if nothing is in flight by then. The hand-shake of a new game (our side
// not in a game) is checked only when settled.
std::string PlainInterleaving::AfterEvent(const std::string& strAfter, int nRounds)
{
    if (strAfter == "settle") {
        const bool bSettled = Settle();
        Log("-- settled: " + State());
        if (!bSettled)
            return "the programs did not settle within " + std::to_string(kSettleLimit.count()) +
                   " ms of the test clock (or a minute of real time)";
        return Check(true);
    }
    // At least one round first: what our program does at its next poll (a reconnection after
    // a send that failed, say) is its answer to the event, not a state it shows.
    if (strAfter == "quiet")
        nRounds = int(kQuietLimit / kRoundStep);
    bool bQuiet = false;
    for (int n = 0; n < nRounds && !bQuiet; ++n) {
        Round();
        bQuiet = Quiet(false);
    }
    if (!bQuiet)
        return "";
    const NetLink link = m_pOurs->Net().Link();
    if (!IsGameLink(link) && (OwesHandShake(link) || link == NetLink::Connecting))
        return "";
    if (m_pPlain->AwaitsColour())
        return "";  // the plain user waits for the colour: checked once it comes or is given up
    Log("-- quiet: " + State());
    return Check(false);
}

// A box of ours is open: its loop polls our program (a poll inside a poll returns at once),
// and the plain program goes on.
void PlainInterleaving::WhileModal(const std::string& strWhat)
{
    Log(std::string("  ") + OurRole() + " shows " + strWhat.substr(0, 60));
    if (m_nModalDepth >= 2)
        return;
    ++m_nModalDepth;
    std::mt19937 box(m_nSeed * 31337u + uint32_t(m_trace.size()));
    const int nRounds = 2 + int(box() % 20);
    for (int i = 0; i < nRounds; ++i)
        Round();
    --m_nModalDepth;
}

// ---- events -----------------------------------------------------------------------------------

// Our move or the plain program's, by a side that may move (our program: in the network game
// only).
void PlainInterleaving::MoveEvent()
{
    std::vector<std::array<int, 4>> ours, plain;
    if (!MovesOfBoth(ours, plain)) {
        Log("move: nobody may move");
        return;
    }
    const bool bOurs = ours.empty() ? m_tape.Of({"plain"}) == "ours"
                       : plain.empty() ? m_tape.Of({"ours"}) == "ours"
                                       : OursWord();
    const auto m = m_tape.Move(bOurs ? ours : plain);
    if (!m) {
        Log("move: (the kept move is not legal now)");
        return;
    }
    if (!ours.empty() && !plain.empty())
        Log("move (both could move):");
    PlayMove(bOurs, *m, false);
}

// The moves each side may play now (our program: in the network game only); false when
// neither may move.
bool PlainInterleaving::MovesOfBoth(std::vector<std::array<int, 4>>& ours, std::vector<std::array<int, 4>>& plain)
{
    if (m_pOurs->Scene().m_bNetGame)
        ours = m_pOurs->LegalMoves();
    if (m_pPlain->MayMove())
        plain = m_pPlain->LegalMoves();
    return !ours.empty() || !plain.empty();
}

// With bWait, the rounds until the other side has read the move; false when it was not read.
bool PlainInterleaving::PlayMove(bool bOurs, const std::array<int, 4>& m, bool bWait)
{
    Log(std::string(bOurs ? OurRole() : PlainRole()) + " plays " + Sq(m[0], m[1]) + "-" + Sq(m[2], m[3]));
    const size_t nOther = bOurs ? m_pPlain->Lines().size() : m_pOurs->Lines().size();
    if (bOurs)
        m_pOurs->Play(m);
    else
        m_pPlain->Play(m);
    if (!bWait)
        return true;
    return RoundsUntil(
        [&] { return (bOurs ? m_pPlain->Lines().size() : m_pOurs->Lines().size()) != nOther; }, kPlyWait);
}

void PlainInterleaving::PlayOn()
{
    // Moves one after the other, each read by the other side, towards the end of the game.
    const int nPlies = m_tape.Number(10, 129);
    Log("play on up to " + std::to_string(nPlies) + " plies");
    for (int n = 0; n < nPlies; ++n) {
        std::vector<std::array<int, 4>> ours, plain;
        if (!MovesOfBoth(ours, plain)) {
            Log("  nobody may move");
            return;
        }
        const bool bOurs = plain.empty() || (!ours.empty() && Rnd(2) == 0);
        const auto& moves = bOurs ? ours : plain;
        if (!PlayMove(bOurs, moves[size_t(Rnd(int(moves.size())))], true))
            return;
    }
}

void PlainInterleaving::PollEvent()
{
    const std::string strWho = m_tape.Of({"ours", "plain", "both"});
    const int nRounds = m_tape.Number(1, 3);
    Log("poll " + strWho + " " + std::to_string(nRounds) + "x");
    for (int i = 0; i < nRounds; ++i) {
        m_clock.Advance(kRoundStep);
        if (strWho != "plain")
            PollOurs();
        if (strWho != "ours") {
            Deliver();
            m_pPlain->Poll();
        }
    }
}

// False when no connection was cut.
bool PlainInterleaving::CutEvent(bool bOurs, bool bReset)
{
    Deliver();
    const int fd = bOurs ? m_pOurs->ConnectionFd() : m_pPlain->ConnectionFd();
    int nUnread = 0;
    if (fd >= 0)
        ::ioctl(fd, FIONREAD, &nUnread);
    Log(std::string(bReset ? "reset " : "shut down ") + (bOurs ? OurRole() : PlainRole()) + "'s connection" +
        (fd < 0 ? " (none)" : ", " + std::to_string(nUnread) + " bytes unread"));
    if (fd < 0)
        return false;
    m_causes |= kBroke;
    m_bMayAsk = true;
    if (bReset)
        CutSocket(fd, true);
    else
        ::shutdown(fd, SHUT_RDWR);
    return true;
}

void PlainInterleaving::CutWordsEvent()
{
    const bool bOurs = OursWord();
    CutEvent(bOurs, ResetWord());
}

void PlainInterleaving::NothingEvent()
{
    Log("nothing happens");
}

void PlainInterleaving::KillPlain()
{
    Log(std::string("kill ") + PlainRole() + " and start it again");
    Deliver();
    m_causes |= kBroke;
    m_bMayAsk = true;
    StartPlain();
}

// Our program is killed and started again in its role on the same port. The system closes a
// killed process's sockets (a reset where unread bytes wait); nothing is said. A killed
// program saves no settings either, but they hold nothing that counts here.
void PlainInterleaving::RestartOurs()
{
    StopStranger("our server is killed");
    const int fd = m_pOurs->ConnectionFd();
    int nUnread = 0;
    if (fd >= 0)
        ::ioctl(fd, FIONREAD, &nUnread);
    CutSocket(fd, nUnread > 0);
    EndOurs();
    m_causes |= kOursStarted;
    m_bMayAsk = true;
    m_nTold = 0;
    m_nChecked = 0;
    m_nNoticesChecked = 0;
    m_bStrangerCame = false;
    StartOurs();
}

void PlainInterleaving::BusyEvent()
{
    const bool bStall = m_tape.Of({"stall", "board"}) == "stall";
    const int nMs = m_tape.Number(50, 50 + int(kHandShakeLimit.count()) + 199);
    if (m_bHold) {
        Log("busy: (our program is busy already)");
        return;
    }
    Log(std::string(OurRole()) + (bStall ? " is not polled" : "'s board is busy") + " for " + std::to_string(nMs) +
        " ms");
    m_bHold = true;
    m_bStall = bStall;
    m_holdUntil = m_clock.Now() + std::chrono::milliseconds(nMs);
    if (!bStall)
        m_pOurs->Scene().m_Board.m_bReplaying = 1;
}

void PlainInterleaving::CloseEvent()
{
    const bool bOurs = OursWord();
    Log(std::string(bOurs ? OurRole() : PlainRole()) + " closes the connection");
    if (!bOurs && !m_pPlain->IsNetGame()) {
        // Its window does not answer while it connects, and the command acts only in a game.
        Log("  (the plain program is not in a game: nothing happens)");
        return;
    }
    m_causes |= kUserClosed;
    m_bMayAsk = true;
    if (bOurs) {
        m_pOurs->CloseConnection();
    } else {
        m_pPlain->Close();
        m_bPlainOff = true;
    }
}

void PlainInterleaving::ConnectEvent()
{
    // The users connect again, the server first.
    const bool bPlainFirst = !m_bOursServe;
    for (int i = 0; i < 2; ++i) {
        if ((i == 0) == bPlainFirst) {
            if (PlainOff()) {
                Log(std::string(PlainRole()) + " connects again (a new start)");
                // The program it was goes away: a connection to it, if any stood, breaks.
                m_bMayAsk = true;
                StartPlain();
                return;
            }
        } else if (OursOff()) {
            Log(std::string(OurRole()) + " connects again");
            if (m_bOursServe) {
                if (!m_pOurs->Serve(m_nPort))
                    Log("our server cannot listen");
            } else {
                m_pOurs->Join(m_nPort);
            }
            return;
        }
    }
}

// ---- breaks at hard moments --------------------------------------------------------------------

// One side sends a move (when it may move), a New Game or a chat line, and the receiver's
// connection is reset before it has read it: the reset discards what waited unread.
void PlainInterleaving::SwallowEvent()
{
    const bool bOursSend = OursWord();
    std::string strWhat = m_tape.Of({"move", "chat", "new-game"});
    Deliver();
    if (m_pOurs->ConnectionFd() < 0 || m_pPlain->ConnectionFd() < 0) {
        Log("a package lost unread: (no connection both ways)");
        return;
    }
    const std::string strWho = bOursSend ? OurRole() : PlainRole();
    std::vector<std::array<int, 4>> moves;
    if (bOursSend && m_pOurs->Scene().m_bNetGame)
        moves = m_pOurs->LegalMoves();
    else if (!bOursSend && m_pPlain->MayMove())
        moves = m_pPlain->LegalMoves();
    const auto m = strWhat == "move" ? m_tape.Move(moves) : std::nullopt;
    if (strWhat == "move" && !m)
        strWhat = "new-game";
    if (m) {
        Log("a package lost unread: " + strWho + " plays " + Sq((*m)[0], (*m)[1]) + "-" + Sq((*m)[2], (*m)[3]));
        if (bOursSend)
            m_pOurs->Play(*m);
        else
            m_pPlain->Play(*m);
    } else if (strWhat == "chat") {
        const std::string strLine = "line " + std::to_string(++m_nChatLines);
        Log("a package lost unread: " + strWho + " chats \"" + strLine + "\"");
        if (bOursSend)
            m_pOurs->Chat(strLine);
        else
            m_pPlain->Chat(strLine);
    } else {
        Log("a package lost unread: " + strWho + " chooses New Game");
        bOursSend ? m_pOurs->NewGame() : m_pPlain->NewGame();
    }
    CutEvent(!bOursSend, true);
}

// A few rounds that poll the plain program alone, until done.
bool PlainInterleaving::PollPlainAlone(const std::function<bool()>& done)
{
    for (int i = 0; i < 20 && !done(); ++i) {
        m_clock.Advance(kRoundStep);
        Deliver();
        m_pPlain->Poll();
    }
    return done();
}

// The plain program alone, until it has noticed that its connection broke (a plain server
// listens again with its game on, a plain client connects again). False when it did not.
bool PlainInterleaving::PlainNotices()
{
    const auto failures = [this] { return m_pPlain->m_nReadFailures + m_pPlain->m_nSendFailures; };
    const int nBefore = failures();
    return PollPlainAlone([&] { return failures() != nBefore; });
}

// The connection breaks, the plain program notices it alone, and its user chooses New Game:
// a plain server sends nothing while no connection stands; a plain client's window answers
// only once its reconnection has returned, so its New Game goes on the new connection.
void PlainInterleaving::PlainNewGameWhileDown()
{
    const bool bOurs = OursWord();
    const bool bReset = ResetWord();
    Log("the plain user's New Game while the connection is down:");
    if (!m_pPlain->IsNetGame() || m_pPlain->ConnectionFd() < 0 || !CutEvent(bOurs, bReset)) {
        Log("  (no game connection of the plain program is cut)");
        return;
    }
    if (!PlainNotices())
        Log("  the plain program has not noticed the break");
    if (!PollPlainAlone([this] { return !m_pPlain->Dialing(); })) {
        Log("  the plain client is still connecting: its window does not answer");
        return;
    }
    Log(std::string("  ") + PlainRole() + (m_pPlain->IsConnected() ? " (connected again)" : " (no connection)") +
        " chooses New Game");
    m_pPlain->NewGame();
}

// Our program is killed and started again. Behind a plain client, that client first keeps a
// package pending: our end of the connection is reset or closed, and the plain client sends
// until a send fails (a move when it may, else chat lines). The next connection breaks too
// once the new hand-shake is done, always after a send failed, else now and then ("again"):
// its comeback brings the old pending package again.
void PlainInterleaving::KillOurs()
{
    const bool bReset = m_tape.Of({"reset", "close"}) == "reset";
    Log(std::string("kill ") + OurRole() + " and start it again");
    Deliver();
    bool bPending = false;
    if (m_bOursServe && m_pOurs->ConnectionFd() >= 0 && m_pPlain->ConnectionFd() >= 0 && m_pPlain->IsNetGame()) {
        Log(std::string("  ") + (bReset ? "reset" : "close") +
            " our server's end; the plain client sends until a send fails");
        CutSocket(m_pOurs->ConnectionFd(), bReset);
        // After a reset the first send fails; after an end the first goes into the void and
        // the second fails: a move, when the plain client may move, is the one that fails.
        const int nFailed = m_pPlain->m_nSendFailures;
        for (int i = 0; i < 3 && m_pPlain->m_nSendFailures == nFailed && m_pPlain->IsNetGame(); ++i) {
            Deliver();
            const bool bMove = i == (bReset ? 0 : 1) && m_pPlain->MayMove();
            const auto moves = bMove ? m_pPlain->LegalMoves() : std::vector<std::array<int, 4>>{};
            if (!moves.empty()) {
                const auto m = moves[size_t(Rnd(int(moves.size())))];
                Log("  plain client plays " + Sq(m[0], m[1]) + "-" + Sq(m[2], m[3]));
                m_pPlain->Play(m);
            } else {
                const std::string strLine = "line " + std::to_string(++m_nChatLines);
                Log("  plain client chats \"" + strLine + "\"");
                m_pPlain->Chat(strLine);
            }
        }
        bPending = m_pPlain->m_nSendFailures != nFailed;
        Log(bPending ? "  a send failed: the plain client keeps it pending" : "  no send failed");
    }
    RestartOurs();
    const bool bAgain = m_tape.Of({"again", "once"}) == "again";
    const bool bCutOurs = OursWord();
    const bool bCutReset = ResetWord();
    if (!m_bOursServe || !(bPending || bAgain))
        return;
    const bool bWhole = RoundsUntil([this] { return Whole().empty(); }, kSettleLimit / 4);
    Log(std::string("  ") + (bWhole ? "the new game is on" : "no game yet") + "; the next connection breaks too");
    CutEvent(bCutOurs, bCutReset);
}

// A plain client comes back after a break, and its first package comes later than our
// server's greeting (as when its first segment is lost and sent again): its connect is
// under way while only our program is polled, then it completes, sends its pending package
// and answers the greeting.
void PlainInterleaving::LateComeback()
{
    const bool bOurs = OursWord();
    const bool bReset = ResetWord();
    const auto slow = kGreetReturned + std::chrono::milliseconds(m_tape.Number(20, 319));
    Log("a comeback whose first package comes late:");
    if (!m_bOursServe || !m_pPlain->IsNetGame() || m_pPlain->ConnectionFd() < 0 || !CutEvent(bOurs, bReset)) {
        Log("  (no plain client in a game is cut)");
        return;
    }
    if (!PollPlainAlone([this] { return m_pPlain->Dialing(); })) {
        Log("  the plain client has not begun to connect again");
        return;
    }
    Log("  the plain client's connect takes " + std::to_string(slow.count()) + " ms");
    m_bPlainHeld = true;
    for (auto n = slow / kRoundStep; n > 0; --n)
        Round();
    m_bPlainHeld = false;
}
// A plain client from another address connects to our server during a game, and connects
// again whenever its connection ends; its user answers every question Yes.
void PlainInterleaving::StrangerEvent()
{
    const std::string strFrom = kStrangerAddress;
    if (!m_bOursServe || m_pStranger || !IsGameLink(m_pOurs->Net().Link())) {
        Log("a client from " + strFrom + ": (our server holds no game, or that client is there)");
        return;
    }
    auto pStranger = std::make_unique<PlainPeer>(0, "Stranger");
    pStranger->SetServerAddress(m_strAddress);
    pStranger->m_fnAnswer = [this, strFrom](const std::string&, const std::string& strQuestion) {
        Log("  the client from " + strFrom + " is asked \"" + strQuestion + "\": Yes");
        return true;
    };
    if (!pStranger->Join(m_nPort, strFrom)) {
        Log("a client from " + strFrom + ": (that address cannot be bound)");
        return;
    }
    Log("a plain client from " + strFrom + " connects to our server, and again whenever its connection ends");
    m_pStranger = std::move(pStranger);
    m_strangerConnects.clear();
    m_nToldOfStrangerBefore = ToldOfStranger();
    m_bStrangerCame = true;
}

void PlainInterleaving::StopStranger(const std::string& strWhy)
{
    if (!m_pStranger)
        return;
    Log(std::string("  the client from ") + kStrangerAddress + " goes away: " + strWhy);
    m_pStranger.reset();
}

// Our New Game while the plain program is on turn goes out as a new-game package with a
// hello behind it: the plain program handles the new game alone and moves at once if it
// may (white opens), before it reads the hello.
void PlainInterleaving::MoveBehindNewGame()
{
    const NetLink link = m_pOurs->Net().Link();
    if (!(link == NetLink::Hosting || link == NetLink::Playing) || m_pOurs->ConnectionFd() < 0 ||
        m_pPlain->ConnectionFd() < 0 || !m_pPlain->MayMove()) {
        Log("our New Game on the plain program's turn: (the plain program is not on turn in a game)");
        return;
    }
    Log(std::string(OurRole()) + " chooses New Game on the plain program's turn; the plain program reads the new "
                                 "game alone");
    m_pOurs->NewGame();
    for (int i = 0; i < 8; ++i) {
        const size_t nHandled = m_pPlain->m_handled.size();
        Deliver();
        m_pPlain->PollOne();
        if (m_pPlain->m_handled.size() == nHandled || m_pPlain->m_handled.back().nType == PKG_NEWGAME)
            break;
    }
    const auto m = m_tape.Move(m_pPlain->MayMove() ? m_pPlain->LegalMoves() : std::vector<std::array<int, 4>>{});
    if (!m) {
        Log("  the plain program may not move");
        return;
    }
    Log(std::string("  ") + PlainRole() + " plays " + Sq((*m)[0], (*m)[1]) + "-" + Sq((*m)[2], (*m)[3]) +
        " before it reads the hello");
    m_pPlain->Play(*m);
}

// ---- a hand-shake broken at a chosen package ------------------------------------------------------

// A hand-shake begins: the plain program is started again (a plain client greeted by our
// server in a game, a plain server greeting our client that comes back), ours is (a plain
// client comes back to a server not in a game, our client's hello to a plain server in a
// game), or both users start anew after our user closed (the first client's hand-shake).
// One connection is then cut at a chosen package of it.
void PlainInterleaving::HandShakeEvent()
{
    const std::string strBegin = m_tape.Of({"plain-restarts", "ours-restarts", "anew"});
    int nConnections = 0;
    if (strBegin == "plain-restarts") {
        KillPlain();
    } else if (strBegin == "ours-restarts") {
        Log(std::string("kill ") + OurRole() + " and start it again");
        nConnections = m_pPlain->m_nConnections;
        RestartOurs();
    } else {
        StartAnew();
    }
    CutHandShake(nConnections);
}

// Our user closes the connection, the plain program is closed, and both connect anew, the
// server first.
void PlainInterleaving::StartAnew()
{
    Log("both users start anew");
    m_causes |= kUserClosed;
    m_bMayAsk = true;
    if (!OursOff())
        m_pOurs->CloseConnection();
    Deliver();
    if (m_bOursServe) {
        if (!m_pOurs->Serve(m_nPort))
            Log("our server cannot listen");
        StartPlain();
    } else {
        StartPlain();
        m_pOurs->Join(m_nPort);
    }
}

// Until the plain program has a new connection (nConnectionsBefore made before), rounds that
// poll our program and let the plain program connect or accept; then the plain program reads
// the packages of that connection one by one, nRead of them (the greeting, a hello, a new
// game, the colour: whatever comes), and the connection of one side is cut: at once
// ("plain-read": what the plain program answered may wait unread by ours), or once ours has
// read on and something of its own has come to the plain program unread ("ours-answered").
void PlainInterleaving::CutHandShake(int nConnectionsBefore)
{
    const int nRead = m_tape.Number(0, 3);
    const bool bAnswered = m_tape.Of({"plain-read", "ours-answered"}) == "ours-answered";
    const bool bOurs = OursWord();
    const bool bReset = ResetWord();
    const auto step = [this] {
        m_clock.Advance(kRoundStep);
        PollOurs();
        Deliver();
        m_pPlain->PollUpTo(0);
    };
    const auto until = [&](const std::function<bool()>& done) {
        for (auto n = kSettleLimit / 4 / kRoundStep; n > 0 && !done(); --n)
            step();
        return done();
    };
    if (!until([&] { return m_pPlain->m_nConnections > nConnectionsBefore && m_pPlain->IsConnected(); })) {
        Log("  (no connection of the plain program stands: nothing is cut)");
        return;
    }
    const int nConnection = m_pPlain->m_nConnections;
    const auto same = [&] { return m_pPlain->m_nConnections == nConnection && m_pPlain->IsConnected(); };
    const auto waiting = [&] { return m_pPlain->PackageWaiting() || !same(); };
    int nDone = 0;
    for (; nDone < nRead && until(waiting) && same(); ++nDone) {
        const size_t nHandled = m_pPlain->m_handled.size();
        m_pPlain->PollOne();
        if (m_pPlain->m_handled.size() != nHandled)
            Log(std::string("  ") + PlainRole() + " reads a package of type " +
                std::to_string(m_pPlain->m_handled.back().nType));
    }
    if (bAnswered && same() && !until(waiting))
        Log(std::string("  nothing more of ") + OurRole() + " comes");
    if (!same()) {
        Log("  (the connection broke by itself)");
        return;
    }
    Log("  the hand-shake is cut after " + std::to_string(nDone) + " packages read by the " + PlainRole() +
        (bAnswered ? ", and " + std::string(OurRole()) + "'s answer came" : ""));
    CutEvent(bOurs, bReset);
}

void PlainInterleaving::NewGameEvent()
{
    const bool bOurs = OursWord();
    Log(std::string(bOurs ? OurRole() : PlainRole()) + " chooses New Game");
    if (!bOurs && m_pPlain->Dialing())
        Log("  (the plain client's window does not answer while it connects)");
    else
        bOurs ? m_pOurs->NewGame() : m_pPlain->NewGame();
}

void PlainInterleaving::ChatEvent()
{
    const bool bOurs = OursWord();
    const std::string strLine = "line " + std::to_string(++m_nChatLines);
    Log(std::string(bOurs ? OurRole() : PlainRole()) + " chats \"" + strLine + "\"");
    if (bOurs)
        m_pOurs->Chat(strLine);
    else
        m_pPlain->Chat(strLine);
}

// The events, each with its weight (per mille, about) and what it does.
struct PlainInterleaving::Kind
{
    const char* pszName;
    int nWeight;
    void (PlainInterleaving::*fnEvent)();
};
const PlainInterleaving::Kind PlainInterleaving::kKinds[] = {
    {"move", 250, &PlainInterleaving::MoveEvent},
    {"play-on", 25, &PlainInterleaving::PlayOn},
    {"new-game", 60, &PlainInterleaving::NewGameEvent},
    {"chat", 40, &PlainInterleaving::ChatEvent},
    {"poll", 150, &PlainInterleaving::PollEvent},
    {"cut", 90, &PlainInterleaving::CutWordsEvent},
    {"kill-plain", 35, &PlainInterleaving::KillPlain},
    {"busy", 35, &PlainInterleaving::BusyEvent},
    {"close", 10, &PlainInterleaving::CloseEvent},
    {"nothing", 100, &PlainInterleaving::NothingEvent},
    // breaks at hard moments
    {"swallow", 30, &PlainInterleaving::SwallowEvent},
    {"plain-new-game-while-down", 20, &PlainInterleaving::PlainNewGameWhileDown},
    {"kill-ours", 20, &PlainInterleaving::KillOurs},
    {"late-comeback", 20, &PlainInterleaving::LateComeback},
    {"stranger", 10, &PlainInterleaving::StrangerEvent},
    {"move-behind-new-game", 20, &PlainInterleaving::MoveBehindNewGame},
    {"hand-shake", 80, &PlainInterleaving::HandShakeEvent},
};

// While a user is off, the users connect again most of the time.
void PlainInterleaving::OneEvent()
{
    std::vector<std::pair<const char*, int>> weights{{"connect", OursOff() || PlainOff() ? 2300 : 0}};
    for (const Kind& k : kKinds)
        weights.emplace_back(k.pszName, k.nWeight);
    const std::string strKind = m_tape.Weighted(weights);
    if (strKind == "connect") {
        ConnectEvent();
        return;
    }
    for (const Kind& k : kKinds) {
        if (strKind == k.pszName)
            (this->*k.fnEvent)();
    }
}

// The first event: the roles and colours, and whether the first hand-shake is cut.
std::string PlainInterleaving::Start()
{
    m_bOursServe = m_tape.Of({"ours-serve", "plain-serves"}) == "ours-serve";
    if (m_bOursServe) {
        StartOurs();
        if (!m_pOurs->Net().IsListening())
            return "our server cannot listen";
        StartPlain();
    } else {
        StartPlain();
        if (!m_nPort)
            return "the plain server cannot listen";
        StartOurs();
    }
    if (m_tape.Weighted({{"whole", 3}, {"cut", 1}}) == "cut")
        CutHandShake(0);
    return "";
}

std::string PlainInterleaving::Run(int nEvents)
{
    if (m_tape.Replaying())
        nEvents = int(m_tape.KeptEvents()) - 1;
    for (int i = 0; i <= nEvents; ++i) {
        m_tape.Begin(size_t(i));
        m_inner = m_tape.Stream(0);
        const size_t nLine = m_trace.size();
        Log("");
        const std::string strAfter = i == 0 ? "" : m_tape.Weighted({{"quiet", 5}, {"flight", 3}, {"settle", 2}});
        const int nRounds = strAfter == "flight" ? m_tape.Number(0, 3) : 0;
        std::string strFailure = i == 0 ? Start() : "";
        if (i > 0)
            OneEvent();
        m_script.push_back(m_tape.Line());
        m_trace[nLine] += "event " + std::to_string(i) + ": " + m_tape.Line();
        if (i == 0 && strFailure.empty()) {
            const bool bSettled = Settle();
            Log("-- settled: " + State());
            strFailure = !bSettled ? "the first hand-shake did not settle" : Check(true);
        } else if (strFailure.empty()) {
            strFailure = AfterEvent(strAfter, nRounds);
        }
        if (!strFailure.empty())
            return "after event " + std::to_string(i) + ": " + strFailure;
    }
    if (!Settle())
        return "the programs did not settle at the end";
    Log("-- settled: " + State());
    const std::string strFailure = Check(true);
    return strFailure.empty() ? "" : "at the end: " + strFailure;
}

// ---- the invariants -----------------------------------------------------------------------------

std::string PlainInterleaving::State()
{
    const CScene& s = m_pOurs->Scene();
    std::ostringstream out;
    out << OurRole() << " " << LinkName(m_pOurs->Net().Link()) << (m_pOurs->Net().HasConnection() ? "+conn" : "")
        << " " << (s.m_nPlayerColor ? "black" : "white") << " lines " << m_pOurs->Lines().size()
        << (s.m_bWaitOpponent ? " waiting" : "") << (s.m_bGameRunning ? " running" : "")
        << (s.m_Board.m_bGameOver ? " over" : "") << " may " << !m_pOurs->LegalMoves().empty() << " told "
        << m_pOurs->Told() << " | " << PlainRole() << (m_pPlain->IsNetGame() ? " net" : "")
        << (m_pPlain->IsConnected() ? "+conn" : "") << (m_bPlainOff ? " off" : "") << " "
        << (m_pPlain->Colour() ? "black" : "white") << " lines " << m_pPlain->Lines().size()
        << (m_pPlain->m_Board.m_bGameOver ? " over" : "") << " may " << m_pPlain->MayMove() << " unplayable "
        << m_pPlain->m_nUnplayable;
    const std::string& strNotice = m_pOurs->m_strNoticeShown;
    if (!strNotice.empty())
        out << " | notice \"" << strNotice.substr(0, std::min<size_t>(strNotice.find('\n'), 40)) << "\"";
    if (m_pStranger)
        out << " | the client from " << kStrangerAddress << ": " << m_pStranger->m_nConnections << " connections";
    return out.str();
}

// Empty when both are in one game on a connection, else how they differ.
std::string PlainInterleaving::Whole()
{
    const NetLink link = m_pOurs->Net().Link();
    if (!(link == NetLink::Hosting || link == NetLink::Playing) || !m_pOurs->Net().HasConnection())
        return std::string(OurRole()) + " is not playing on a connection (" + LinkName(link) + ")";
    if (!m_pPlain->IsConnected() || !m_pPlain->IsNetGame())
        return std::string("the ") + PlainRole() + " is not connected in a game";
    return Agree();
}

// Empty when both boards hold one game, connected or not: the boards and move lists equal,
// exactly one side to move (or the game over on both), and the colours opposite once the
// plain program is in a game (a plain client started again takes its colour in the
// hand-shake to come).
std::string PlainInterleaving::Agree()
{
    NetProgram& o = *m_pOurs;
    PlainPeer& p = *m_pPlain;
    if (!IsGameLink(o.Net().Link()))
        return std::string(OurRole()) + " is not in a game (" + LinkName(o.Net().Link()) + ")";
    if (p.IsNetGame() && o.Scene().m_nPlayerColor == p.Colour())
        return "both sides play the same colour";
    if (o.Figures() != p.Figures())
        return "the two boards differ";
    if (o.Lines() != p.Lines())
        return "the two move lists differ";
    const bool bOverO = o.Scene().m_Board.m_bGameOver != 0;
    const bool bOverP = p.m_Board.m_bGameOver != 0;
    if (bOverO != bOverP)
        return std::string("the game is over on ") + (bOverO ? OurRole() : PlainRole()) + " only";
    if (bOverO)
        return "";
    const bool bMayO = !o.LegalMoves().empty();
    const bool bMayP = p.MayMove();
    if (bMayO && bMayP)
        return "both sides may move";
    if (!bMayO && !bMayP)
        return "neither side may move";
    return "";
}

// At a settling point (bSettled) a game that is not whole needs the notice; between them,
// while a connection is away or owes its hand-shake, so does a game whose boards do not agree.
std::string PlainInterleaving::Check(bool bSettled)
{
    NetProgram& o = *m_pOurs;
    for (; m_nChecked < o.m_messages.size(); ++m_nChecked) {
        const std::string& m = o.m_messages[m_nChecked];
        if (m.find("refused") != std::string::npos || m.find("protocol") != std::string::npos)
            return std::string(OurRole()) + " refused the plain program: \"" + m + "\"";
    }
    if (!m_strAskedWithoutCause.empty())
        return m_strAskedWithoutCause;
    for (; m_nNoticesChecked < o.m_notices.size(); ++m_nNoticesChecked) {
        if (o.m_notices[m_nNoticesChecked] != nettext::kPeerStartedAgain)
            continue;
        if (m_nPlainStarts == 0)
            return std::string(OurRole()) + " said that the plain program was started again, but it was not";
        --m_nPlainStarts;
    }
    if (!m_strStrangerFault.empty())
        return m_strStrangerFault;
    if (m_bStrangerCame && ToldOfStranger() > m_nToldOfStrangerBefore + 1)
        return std::string(OurRole()) + "'s user was told " + std::to_string(ToldOfStranger() - m_nToldOfStrangerBefore) +
               " times of the client from " + kStrangerAddress;
    if (const std::string f = ChatShownTwice(); !f.empty())
        return f;
    const std::string strNotWhole = Whole();
    if (strNotWhole.empty()) {
        if (o.m_strNoticeShown == nettext::kConnectionLost)
            return std::string(OurRole()) + " still shows that the connection was lost";
        m_causes = 0;
        m_nPlainStarts = 0;
        m_nTold = o.Told();
        m_bMayAsk = false;
        m_nYesInRow = 0;
        m_nPlainYesInRow = 0;
        return "";
    }
    // In a game our program shows now that the boards may differ.
    if (IsGameLink(o.Net().Link())) {
        if (ShowsMayDiffer())
            return "";
        const std::string strApart = bSettled ? strNotWhole : Agree();
        if (strApart.empty())
            return "";
        const std::string strShown = o.m_strNoticeShown.substr(0, o.m_strNoticeShown.find('\n'));
        return strApart + ", and " + OurRole() + " shows no notice that the boards may differ" +
               (strShown.empty() ? "" : " (it shows \"" + strShown + "\")");
    }
    // Out of the game: a user ended it, or something broke and our user was told.
    if (m_causes & (kUserClosed | kAnsweredNo | kOursStarted))
        return "";
    if (!(m_causes & kBroke))
        return strNotWhole + " although nothing broke";
    if (o.Told() == m_nTold)
        return strNotWhole + " after a break, and " + OurRole() + "'s user was told nothing";
    return "";
}

bool PlainInterleaving::ShowsMayDiffer() const
{
    return SaysBoardsMayDiffer(m_pOurs->m_strNoticeShown);
}

// The plain program's chat lines are all different: one shown twice came again.
std::string PlainInterleaving::ChatShownTwice()
{
    std::vector<std::string> lines;
    for (const std::string& strLine : m_pOurs->m_chat) {
        if (strLine.rfind("Plain : line ", 0) == 0)
            lines.push_back(strLine);
    }
    std::sort(lines.begin(), lines.end());
    const auto twice = std::adjacent_find(lines.begin(), lines.end());
    if (twice == lines.end())
        return "";
    Log("  shown twice: \"" + *twice + "\"");
    return std::string(OurRole()) + " showed a chat line of the plain program twice";
}

// What our user was told or asked that names the client from the other address.
size_t PlainInterleaving::ToldOfStranger() const
{
    size_t n = 0;
    for (const std::vector<std::string>* pTold : {&m_pOurs->m_messages, &m_pOurs->m_notices, &m_pOurs->m_asked}) {
        n += size_t(std::count_if(pTold->begin(), pTold->end(), [](const std::string& strText) {
            return strText.find(kStrangerAddress) != std::string::npos;
        }));
    }
    return n;
}

// Replays a kept run: "seed <n>" (the first line that is not a comment), then the events'
// lines.
void ReplayKept(const std::string& strRun, const std::string& strWhat)
{
    SCOPED_TRACE(strWhat);
    std::istringstream in(strRun);
    std::string strLine;
    uint32_t nSeed = 0;
    while (std::getline(in, strLine)) {
        strLine = strLine.substr(0, strLine.find('#'));
        if (strLine.find_first_not_of(" \t") == std::string::npos)
            continue;
        ASSERT_EQ(std::sscanf(strLine.c_str(), " seed %u", &nSeed), 1) << "a kept run begins with its seed";
        break;
    }
    std::ostringstream events;
    events << in.rdbuf();
    PlainInterleaving run(nSeed, events.str());
    const std::string strFailure = run.Run(0);
    if (!run.Mismatch().empty())
        std::printf("the kept run of seed %u does not fit the program any more (%s): its note may not hold\n", nSeed,
                    run.Mismatch().c_str());
    if (std::getenv("KC_NET_TRACE") && strFailure.empty())
        std::printf("kept run of seed %u:\n%s", nSeed, run.Trace().c_str());
    EXPECT_EQ(strFailure, "") << "the kept run of seed " << nSeed << ":\n" << run.Trace();
}

// ---- the runs --------------------------------------------------------------------------------------

TEST(NetInterleavingPlain, FixedSeeds)
{
    for (uint32_t nSeed = 1; nSeed <= 8; ++nSeed)
        RunSeed<PlainInterleaving>(nSeed, EventsPerSeed(), "KC_NET_PLAIN_SEED");
}

// Seeds that found faults while a run drew all its events from one stream (the faults of
// issues 20 to 29: New Games and moves lost in breaks, colours not agreed, comebacks taken
// for programs started again and the other way round, pending packages played again, the
// client from another address). Their events were not kept, and they now run other events;
// they stay as seeds, with the events they ran.
struct OldSeed
{
    uint32_t nSeed;
    int nEvents;
};
constexpr OldSeed kSeedsOfTheOldEvents[] = {
    {1, 60}, {4, 60}, {20, 60}, {34, 60}, {83, 60}, {211, 60}, {259, 60}, {272, 60}, {375, 60}, {56, 60},
    {1395, 60}, {1820, 60}, {10114, 150}, {10330, 150}, {10483, 150}, {10732, 150}, {3478, 60}, {4715, 60},
    {11891, 150}, {12211, 150}, {12229, 150}, {207, 60}, {682, 60}, {277, 60}, {105, 60}, {46, 60}, {3512, 60},
    {3167, 60}, {24, 60}, {15, 60}, {42, 60}, {3, 60}, {6, 60}, {235, 60}, {19, 60}, {155, 60}, {114, 60},
    {156, 60}, {365, 60}, {566, 60}, {2212, 60}, {2248, 60}, {5601, 60}, {12285, 60}, {22030, 60}, {26411, 60},
    {24286, 60}, {26927, 60}, {1882, 150}, {542, 150}, {1258, 150}, {31350, 60}, {33457, 60}, {2163, 150},
};

TEST(NetInterleavingPlain, SeedsThatFailedBefore)
{
    for (const OldSeed& old : kSeedsOfTheOldEvents)
        RunSeed<PlainInterleaving>(old.nSeed, old.nEvents, "KC_NET_PLAIN_SEED");
}

// Every run that failed since the events were kept as lines: each replays its events, and its
// note says what went wrong then.
TEST(NetInterleavingPlain, KeptRuns)
{
    for (const KeptRun& kept : kPlainKeptRuns)
        ReplayKept(kept.pszRun, kept.pszWhat);
}

// KC_NET_PLAIN_SEED=<n> runs that seed; KC_NET_PLAIN_SEEDS=<count> runs count seeds from
// KC_NET_PLAIN_FIRST_SEED (default 1); KC_NET_PLAIN_REPLAY=<file> replays the run in the file
// (as a failure prints it: "seed <n>", then the events' lines).
TEST(NetInterleavingPlain, SeedsFromTheEnvironment)
{
    if (const char* pszFile = std::getenv("KC_NET_PLAIN_REPLAY")) {
        std::ifstream in(pszFile);
        ASSERT_TRUE(in) << "cannot read " << pszFile;
        std::ostringstream text;
        text << in.rdbuf();
        ReplayKept(text.str(), pszFile);
        return;
    }
    RunSeedsFromTheEnvironment<PlainInterleaving>("KC_NET_PLAIN");
}

} // namespace
