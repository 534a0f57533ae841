// Which game the peer's packages belong to, without sockets: a table of named cases, and a
// seeded random run of two sides whose packages cross in every order (a program of this
// kind on both ends, or one of them a plain program that numbers nothing, resets on a new
// game and answers a hello). After every settling point both boards are in one game with
// the same moves, and no move was ever taken into a game it was not played in.
//
// KC_PEER_GAMES_SEEDS=<count> runs that many seeds more (from KC_PEER_GAMES_FIRST_SEED).
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "net/PeerGames.h"

namespace {

using Out = std::vector<PeerOut>;

// ---- Named cases ----------------------------------------------------------------------------

TEST(PeerGames, ProgramsOfThisKindNumberTheirGames)
{
    PeerGames g;
    g.Begin(PeerKind::Ours);
    EXPECT_EQ(g.OwnNewGame(false), (Out{PeerOut::Mark, PeerOut::NewGame}));
    EXPECT_EQ(g.Game(), 1u);
    EXPECT_TRUE(g.NewGameOwed());
    EXPECT_FALSE(g.MoveCounts());  // the peer's moves until its answer were played in game 0
    std::string why;
    ASSERT_TRUE(g.PeerMark(1, why));
    EXPECT_FALSE(g.NewGameOwed());
    EXPECT_TRUE(g.MoveCounts());
    // The peer's new game: its number first, then the new game, answered with the number.
    ASSERT_TRUE(g.PeerMark(2, why));
    EXPECT_FALSE(g.MoveCounts());
    const PeerGames::Answer a = g.PeerNewGame(false);
    EXPECT_TRUE(a.bStartOver);
    EXPECT_EQ(a.out, Out{PeerOut::Mark});
    EXPECT_EQ(g.Game(), 2u);
    EXPECT_TRUE(g.MoveCounts());
    // A new game begun here already is not begun twice.
    EXPECT_FALSE(g.PeerNewGame(false).bStartOver);
}

TEST(PeerGames, ANumberNoProgramOfThisKindSendsIsRefused)
{
    struct Case
    {
        const char* pszName;
        std::vector<uint32_t> marks;  // the peer's numbers in order; the last one is refused
        int nOwnNewGames;             // this side's new games before them
    };
    const Case cases[] = {
        {"the number before the first game (2^32 - 1)", {4294967295u}, 0},
        {"two games ahead", {2}, 0},
        {"back after an answer", {1, 0}, 1},
        {"back after a later answer", {1, 2, 1}, 2},
        {"half the numbers ahead", {0x80000000u}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PeerGames g;
        g.Begin(PeerKind::Ours);
        for (int i = 0; i < c.nOwnNewGames; ++i)
            g.OwnNewGame(false);
        std::string why;
        for (size_t i = 0; i + 1 < c.marks.size(); ++i)
            ASSERT_TRUE(g.PeerMark(c.marks[i], why)) << why;
        EXPECT_FALSE(g.PeerMark(c.marks.back(), why));
        EXPECT_FALSE(why.empty());
    }
    // What a program of this kind may send is taken: the current game, the next one, an
    // answer to a new game since replaced, and after a comeback the number of a game whose
    // new games went with the connection.
    PeerGames g;
    g.Begin(PeerKind::Ours);
    std::string why;
    EXPECT_TRUE(g.PeerMark(0, why));
    EXPECT_TRUE(g.PeerMark(1, why));
    g.PeerNewGame(false);  // game 1
    g.OwnNewGame(false);          // 2
    g.OwnNewGame(false);          // 3
    EXPECT_TRUE(g.PeerMark(2, why)) << why;  // the answer to 2, after 3 began
    EXPECT_FALSE(g.MoveCounts());
    EXPECT_TRUE(g.PeerMark(3, why)) << why;
    EXPECT_TRUE(g.MoveCounts());
    g.Resend(false);
    EXPECT_TRUE(g.PeerMark(7, why)) << why;
}

TEST(PeerGames, NumbersGoOnPastTwoToTheThirtyTwo)
{
    // Numbers are compared as distances modulo 2^32: half of them lie ahead, half behind.
    PeerGames g;
    g.Begin(PeerKind::Ours);
    std::string why;
    g.Resend(false);
    ASSERT_TRUE(g.PeerMark(0x7FFFFFFFu, why)) << why;  // after a comeback: anywhere ahead
    EXPECT_TRUE(g.PeerNewGame(false).bStartOver);
    g.OwnNewGame(false);
    EXPECT_EQ(g.Game(), 0x80000000u);
    ASSERT_TRUE(g.PeerMark(0x80000000u, why)) << why;
    g.Resend(false);
    ASSERT_TRUE(g.PeerMark(0xFFFFFFFFu, why)) << why;
    EXPECT_TRUE(g.PeerNewGame(false).bStartOver);
    ASSERT_TRUE(g.PeerMark(0, why)) << why;  // the game after 2^32 - 1
    EXPECT_TRUE(g.PeerNewGame(false).bStartOver);
    EXPECT_EQ(g.Game(), 0u);
    g.OwnNewGame(false);
    EXPECT_EQ(g.Game(), 1u);
    EXPECT_FALSE(g.PeerMark(0xFFFFFFFFu, why));  // back
}

TEST(PeerGames, APlainPeersAnswerClosesTheCrossingOfANewGame)
{
    struct Case
    {
        const char* pszName;
        bool bPeerMayMove;
        Out out;
        bool bMovesCountAtOnce;
    };
    const Case cases[] = {
        {"the peer may have a move on the way: a hello follows", true, {PeerOut::NewGame, PeerOut::Hello}, false},
        {"none of its moves can be on the way", false, {PeerOut::NewGame}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PeerGames g;
        g.Begin(PeerKind::Plain);
        EXPECT_EQ(g.OwnNewGame(c.bPeerMayMove), c.out);
        EXPECT_EQ(g.MoveCounts(), c.bMovesCountAtOnce);
        // Its new game before the answer was sent before it read this side's.
        EXPECT_EQ(g.PeerNewGame(false).bStartOver, c.bMovesCountAtOnce);
        EXPECT_EQ(g.TakeHelloAnswer(), !c.bMovesCountAtOnce);
        EXPECT_TRUE(g.MoveCounts());
        EXPECT_FALSE(g.TakeHelloAnswer());  // any other hello is no answer
    }
    // No numbers ever go to a plain peer, and none from it change anything.
    PeerGames g;
    g.Begin(PeerKind::Plain);
    std::string why;
    EXPECT_TRUE(g.PeerMark(12345, why));
    EXPECT_TRUE(g.MoveCounts());
    EXPECT_EQ(g.Resend(true), Out{PeerOut::LastMove});
}

TEST(PeerGames, APlainPeersNewGameWhileThisSidesMoveIsOnTheWayIsBegunOnceMore)
{
    PeerGames g;
    g.Begin(PeerKind::Plain);
    // The move may land on the peer's new board, and the peer may answer it before it reads
    // the new game from here: a hello follows.
    PeerGames::Answer a = g.PeerNewGame(true);
    EXPECT_TRUE(a.bStartOver);
    EXPECT_EQ(a.out, (Out{PeerOut::NewGame, PeerOut::Hello}));
    EXPECT_FALSE(g.MoveCounts());
    ASSERT_TRUE(g.TakeHelloAnswer());
    a = g.PeerNewGame(false);
    EXPECT_TRUE(a.bStartOver);
    EXPECT_TRUE(a.out.empty());
}

TEST(PeerGames, AComebackSendsAgainWhatThePeerMayNotHaveRead)
{
    PeerGames ours;
    ours.Begin(PeerKind::Ours);
    EXPECT_EQ(ours.Resend(false), Out{PeerOut::Mark});
    ours.OwnNewGame(false);
    EXPECT_EQ(ours.Resend(true), (Out{PeerOut::Mark, PeerOut::NewGame, PeerOut::LastMove}));

    PeerGames plain;
    plain.Begin(PeerKind::Plain);
    EXPECT_TRUE(plain.Resend(false).empty());
    plain.OwnNewGame(true);
    plain.OwnNewGame(true);
    EXPECT_EQ(plain.HellosOwed(), 2);
    EXPECT_EQ(plain.Resend(false), (Out{PeerOut::NewGame, PeerOut::Hello}));
    EXPECT_EQ(plain.HellosOwed(), 1);
    // Hellos sent before a hand-shake with a plain server started again are answered too.
    PeerGames restarted;
    restarted.Begin(PeerKind::Plain);
    restarted.OweHellos(1);
    EXPECT_FALSE(restarted.MoveCounts());
    EXPECT_TRUE(restarted.TakeHelloAnswer());
    EXPECT_TRUE(restarted.MoveCounts());
    // A new game made while the peer was away goes when it is back.
    PeerGames away;
    away.Begin(PeerKind::Plain);
    away.OwnNewGame(false);
    away.NotDelivered();
    EXPECT_EQ(away.Resend(false), (Out{PeerOut::NewGame, PeerOut::Hello}));
}

// ---- Two sides whose packages cross ---------------------------------------------------------

// A package between the two sides: a move (nWhat: the move's own name), a new game, a mark
// (nWhat: the number it carries), a hello or the answer to it.
struct Packet
{
    enum Kind
    {
        Move,
        NewGame,
        Mark,
        Hello,
        Answer,
    } kind;
    uint32_t nWhat;
    bool bWithNext = false;  // sent together with the next one: read together with it
};

struct Side
{
    bool bPlain = false;  // a plain program: no PeerGames, resets on a new game, answers a hello
    bool bWhite = false;
    PeerGames games;      // this side's view of the peer (not for a plain side)
    std::vector<uint32_t> board;  // the moves of the game on the board, by name
    bool bUnread = false;  // a move or a new game went out since the peer's last move
    bool bPeerOnTurn = false;
    std::deque<Packet> out;  // sent, not read yet

    bool MayMove() const { return (board.size() % 2 == 0) == bWhite; }
};

class Crossing
{
public:
    Crossing(uint32_t nSeed, bool bPlainPeer) : m_random(nSeed)
    {
        m_a.bWhite = m_random() % 2;
        m_b.bWhite = !m_a.bWhite;
        m_b.bPlain = bPlainPeer;
        m_a.games.Begin(bPlainPeer ? PeerKind::Plain : PeerKind::Ours);
        m_b.games.Begin(PeerKind::Ours);
        for (Side* s : {&m_a, &m_b})
            StartOver(*s);
    }

    std::string Run(int nEvents)
    {
        for (int i = 0; i < nEvents; ++i) {
            switch (m_random() % 8) {
            case 0: NewGame(Pick()); break;
            case 1:
            case 2: Move(Pick()); break;
            case 3:
            case 4:
            case 5: Deliver(Pick()); break;
            default:
                if (!Settle())
                    return Fail("the two sides did not settle");
                if (m_b.board != m_a.board)
                    return Fail("the boards differ: " + std::to_string(m_a.board.size()) + " moves against " +
                                std::to_string(m_b.board.size()));
                break;
            }
            if (!m_strFault.empty())
                return Fail(m_strFault);
        }
        return "";
    }

private:
    Side& Pick() { return m_random() % 2 ? m_a : m_b; }
    Side& Other(Side& s) { return &s == &m_a ? m_b : m_a; }
    const char* Name(const Side& s) const { return &s == &m_a ? "A" : "B"; }
    std::string Fail(const std::string& strWhat) const
    {
        std::ostringstream out;
        out << strWhat << "\n";
        for (const std::string& line : m_trace)
            out << "  " << line << "\n";
        return out.str();
    }

    void StartOver(Side& s)
    {
        s.board.clear();
        s.bPeerOnTurn = !s.bWhite;
    }

    void Send(Side& s, Packet p)
    {
        s.out.push_back(p);
    }

    void SendAll(Side& s, const std::vector<PeerOut>& what)
    {
        for (PeerOut w : what) {
            switch (w) {
            case PeerOut::Mark: Send(s, {Packet::Mark, s.games.Game()}); break;
            case PeerOut::NewGame:
                s.bUnread = true;
                Send(s, {Packet::NewGame, 0});
                break;
            case PeerOut::Hello:
                if (!s.out.empty())
                    s.out.back().bWithNext = true;
                Send(s, {Packet::Hello, 0});
                break;
            case PeerOut::LastMove: break;  // no comebacks here
            }
        }
    }

    void NewGame(Side& s)
    {
        m_trace.push_back(std::string(Name(s)) + " new game");
        const bool bPeerMayMove = s.bPeerOnTurn;
        StartOver(s);
        if (s.bPlain)
            Send(s, {Packet::NewGame, 0});
        else
            SendAll(s, s.games.OwnNewGame(bPeerMayMove));
    }

    void Move(Side& s)
    {
        if (!s.MayMove())
            return;
        const uint32_t nMove = ++m_nMoveNames;
        m_trace.push_back(std::string(Name(s)) + " plays move " + std::to_string(nMove) + " after " +
                          std::to_string(s.board.size()));
        s.board.push_back(nMove);
        s.bUnread = true;
        s.bPeerOnTurn = true;
        Send(s, {Packet::Move, nMove});
    }

    void Deliver(Side& from)
    {
        do {
            m_bReadNext = false;
            ReadOne(from);
        } while (m_bReadNext && m_strFault.empty());
    }

    void ReadOne(Side& from)
    {
        if (from.out.empty())
            return;
        Side& to = Other(from);
        const Packet p = from.out.front();
        from.out.pop_front();
        // A new game and the hello sent with it arrive together and are read one after the
        // other, with nothing between.
        if (p.bWithNext)
            m_bReadNext = true;
        static const char* const kKinds[] = {"move", "new game", "mark", "hello", "answer"};
        m_trace.push_back(std::string(Name(to)) + " reads " + kKinds[p.kind] + " " + std::to_string(p.nWhat));
        if (to.bPlain) {
            switch (p.kind) {
            case Packet::Move: to.board.push_back(p.nWhat); break;  // played as it comes
            case Packet::NewGame: StartOver(to); break;
            case Packet::Hello: Send(to, {Packet::Answer, 0}); break;
            default: break;
            }
            return;
        }
        switch (p.kind) {
        case Packet::Move:
            if (!to.games.MoveCounts())
                return;
            if (to.MayMove())
                m_strFault = std::string(Name(to)) + " would refuse a move out of turn";
            to.board.push_back(p.nWhat);
            to.bPeerOnTurn = false;
            to.bUnread = false;
            break;
        case Packet::NewGame: {
            const PeerGames::Answer a = to.games.PeerNewGame(to.bUnread);
            if (a.bStartOver)
                StartOver(to);
            SendAll(to, a.out);
            break;
        }
        case Packet::Mark: {
            std::string why;
            if (!to.games.PeerMark(p.nWhat, why))
                m_strFault = std::string(Name(to)) + " refused a number: " + why;
            break;
        }
        case Packet::Answer: to.games.TakeHelloAnswer(); break;
        case Packet::Hello: break;
        }
    }

    bool Settle()
    {
        for (int i = 0; i < 10000 && (!m_a.out.empty() || !m_b.out.empty()); ++i) {
            Deliver(Pick());
            if (!m_strFault.empty())
                return true;
        }
        m_trace.push_back("-- settled");
        return m_a.out.empty() && m_b.out.empty();
    }

    std::mt19937 m_random;
    Side m_a, m_b;
    uint32_t m_nMoveNames = 0;
    bool m_bReadNext = false;
    std::string m_strFault;
    std::vector<std::string> m_trace;
};

void RunCrossings(uint32_t nFirst, uint32_t nCount)
{
    for (uint32_t nSeed = nFirst; nSeed < nFirst + nCount; ++nSeed) {
        for (bool bPlain : {false, true}) {
            Crossing run(nSeed, bPlain);
            const std::string strFailure = run.Run(200);
            ASSERT_EQ(strFailure, "") << "seed " << nSeed << (bPlain ? " with a plain peer" : "")
                                      << " (KC_PEER_GAMES_SEEDS=1 KC_PEER_GAMES_FIRST_SEED=" << nSeed << ")";
        }
    }
}

TEST(PeerGames, CrossingPackagesKeepBothBoardsInOneGame)
{
    RunCrossings(1, 200);
}

TEST(PeerGames, CrossingPackagesWithSeedsFromTheEnvironment)
{
    const char* pszCount = std::getenv("KC_PEER_GAMES_SEEDS");
    if (!pszCount)
        GTEST_SKIP() << "set KC_PEER_GAMES_SEEDS";
    const char* pszFirst = std::getenv("KC_PEER_GAMES_FIRST_SEED");
    RunCrossings(pszFirst ? uint32_t(std::strtoul(pszFirst, nullptr, 10)) : 1,
                 uint32_t(std::strtoul(pszCount, nullptr, 10)));
}

} // namespace
