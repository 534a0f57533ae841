// What a side knows of its peer, without sockets: a table of named cases, and a seeded
// random run of two sides whose packages cross in every order and whose connection breaks
// now and then (a program of this kind on both ends, or one of them a plain program that
// numbers nothing, resets on a new game, answers a hello and sends nothing again but the
// package whose send failed). After every settling point both boards are in one game with
// the same moves, or the side of this kind knows that they may differ (and says so).
//
// KC_PEER_GAMES_SEEDS=<count> runs that many seeds more (from KC_PEER_GAMES_FIRST_SEED).
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "net/PeerGames.h"

namespace {

using Out = std::vector<PeerOut>;

// ---- Named cases ----------------------------------------------------------------------------

CPkg Move(int nFromX, int nFromY, int nToX, int nToY)
{
    CPkg pkg;
    pkg.m_byData[0] = uint8_t(nFromX);
    pkg.m_byData[1] = uint8_t(nFromY);
    pkg.m_byData[2] = uint8_t(nToX);
    pkg.m_byData[3] = uint8_t(nToY);
    return pkg;
}

CPkg Line(const char* pszText)
{
    CPkg pkg = TypedPackage(PKG_CHAT);
    pkg.m_strText = pszText;
    return pkg;
}

// A plain peer in a game since a hand-shake; this side plays white unless bPeerOpens. As the
// server, the game is the plain client's first (Fresh).
PeerGames PlainGame(bool bPeerOpens = false, bool bServer = false)
{
    PeerGames g;
    g.NewConnection();
    g.Begin(PeerKind::Plain, bServer);
    g.BoardBegins(bPeerOpens);
    return g;
}

// This side's move and the peer's answer; with bWaiting, this side's next move, whose answer
// is owed.
void Exchange(PeerGames& g, bool bWaiting = false)
{
    g.OwnMove(Move(2, 2, 3, 3));
    g.PeerMoved();
    if (bWaiting)
        g.OwnMove(Move(4, 2, 5, 3));
}

// The connection breaks and the peer is back: what goes again.
Out Comeback(PeerGames& g)
{
    g.NewConnection();
    return g.Resend();
}

const Out kResync{PeerOut::Colour, PeerOut::NewGame, PeerOut::Hello};
const Out kResyncMove{PeerOut::Colour, PeerOut::NewGame, PeerOut::Hello, PeerOut::LastMove};

TEST(PeerGames, ProgramsOfThisKindNumberTheirGames)
{
    PeerGames g;
    g.NewConnection();
    g.NoteOurKind();
    g.Begin(false);
    EXPECT_EQ(g.Kind(), PeerKind::Ours);
    EXPECT_EQ(g.OwnNewGame(false, true), (Out{PeerOut::Mark, PeerOut::NewGame}));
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
    const PeerGames::Step a = g.PeerNewGame(false);
    EXPECT_EQ(a.board, PlainBoard::StartOver);
    EXPECT_EQ(a.out, Out{PeerOut::Mark});
    EXPECT_EQ(g.Game(), 2u);
    EXPECT_TRUE(g.MoveCounts());
    // A new game begun here already is not begun twice.
    EXPECT_EQ(g.PeerNewGame(false).board, PlainBoard::Drop);
    // Its moves: played when they fit, refused when not, dropped from a game replaced; no
    // notice ever.
    EXPECT_EQ(g.PeerMove(true, false).board, PlainBoard::Play);
    EXPECT_EQ(g.PeerMove(false, false).board, PlainBoard::Refuse);
    EXPECT_EQ(g.Notice(), PlainNotice::None);
    // Without the hand-shake's new game the peer is a plain one.
    g.NewConnection();
    g.Begin(false);
    EXPECT_EQ(g.Kind(), PeerKind::Plain);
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
        g.Begin(PeerKind::Ours, false);
        for (int i = 0; i < c.nOwnNewGames; ++i)
            g.OwnNewGame(false, true);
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
    g.Begin(PeerKind::Ours, false);
    std::string why;
    EXPECT_TRUE(g.PeerMark(0, why));
    EXPECT_TRUE(g.PeerMark(1, why));
    g.PeerNewGame(false);       // game 1
    g.OwnNewGame(false, true);  // 2
    g.OwnNewGame(false, true);  // 3
    EXPECT_TRUE(g.PeerMark(2, why)) << why;  // the answer to 2, after 3 began
    EXPECT_FALSE(g.MoveCounts());
    EXPECT_TRUE(g.PeerMark(3, why)) << why;
    EXPECT_TRUE(g.MoveCounts());
    g.Resend();
    EXPECT_TRUE(g.PeerMark(7, why)) << why;
}

TEST(PeerGames, NumbersGoOnPastTwoToTheThirtyTwo)
{
    // Numbers are compared as distances modulo 2^32: half of them lie ahead, half behind.
    PeerGames g;
    g.Begin(PeerKind::Ours, false);
    std::string why;
    g.Resend();
    ASSERT_TRUE(g.PeerMark(0x7FFFFFFFu, why)) << why;  // after a comeback: anywhere ahead
    EXPECT_EQ(g.PeerNewGame(false).board, PlainBoard::StartOver);
    g.OwnNewGame(false, true);
    EXPECT_EQ(g.Game(), 0x80000000u);
    ASSERT_TRUE(g.PeerMark(0x80000000u, why)) << why;
    g.Resend();
    ASSERT_TRUE(g.PeerMark(0xFFFFFFFFu, why)) << why;
    EXPECT_EQ(g.PeerNewGame(false).board, PlainBoard::StartOver);
    ASSERT_TRUE(g.PeerMark(0, why)) << why;  // the game after 2^32 - 1
    EXPECT_EQ(g.PeerNewGame(false).board, PlainBoard::StartOver);
    EXPECT_EQ(g.Game(), 0u);
    g.OwnNewGame(false, true);
    EXPECT_EQ(g.Game(), 1u);
    EXPECT_FALSE(g.PeerMark(0xFFFFFFFFu, why));  // back
}

// ---- The plain peer's table ---------------------------------------------------------------------

// Every state with every input has its row, and the rows keep what the notice promises: only
// the answer to a hello behind this side's new game (or a new hand-shake) leads out of a
// state whose boards may differ; a break always leaves the user told; where the boards may
// differ a new game goes with the colour and a hello; a move is refused only in a game both
// know.
TEST(PeerGames, EveryCellOfThePlainTableIsDecided)
{
    auto doubtful = [](PlainState s) {
        return s == PlainState::Rejoined || s == PlainState::Resetting || s == PlainState::Unsure ||
               s == PlainState::Crossed;
    };
    for (int i = 0; i < kPlainInputs; ++i) {
        for (int s = 0; s < kPlainStates; ++s) {
            const PlainState from = PlainState(s);
            const PlainInput input = PlainInput(i);
            const PlainRow& row = FindPlainRow(from, input);
            SCOPED_TRACE(std::string(PlainStateName(from)) + " x " + PlainInputName(input));
            ASSERT_EQ(row.from, from);
            ASSERT_EQ(row.input, input);
            const Out out(row.out, row.out + row.nOut);
            if (doubtful(from) && !doubtful(row.to)) {
                EXPECT_TRUE(input == PlainInput::AnswerLast || input == PlainInput::HandShake ||
                            input == PlainInput::HandShakeClient);
            }
            if (input == PlainInput::Break) {
                EXPECT_NE(NoticeOf(row.to), PlainNotice::None);
            }
            const bool bNewGame = std::find(out.begin(), out.end(), PeerOut::NewGame) != out.end();
            if (bNewGame && (doubtful(from) || doubtful(row.to))) {
                EXPECT_EQ(Out(out.begin(), out.begin() + 3), kResync);
            }
            if (row.board == PlainBoard::Refuse) {
                EXPECT_TRUE(from == PlainState::Same || from == PlainState::FirstGame);
            }
            if (NoticeOf(row.to) == PlainNotice::ConnectionLost || NoticeOf(row.to) == PlainNotice::Keep) {
                // The notice waits for an answer: one is owed, or goes at the comeback.
                EXPECT_TRUE(bNewGame || row.to == from || input == PlainInput::OwnNewGameAway ||
                            input == PlainInput::Break || input == PlainInput::PeerNewGameOld);
            }
        }
    }
}

// The cells a newcomer asks for most, through the class that asks the table.
TEST(PeerGames, APlainPeersInputsInTheirStates)
{
    struct Case
    {
        const char* pszName;
        std::function<void(PeerGames&)> before;  // from a plain game where this side opens
        std::function<Out(PeerGames&)> input;
        Out out;
        PlainState state;
        bool bMovesCount;
    };
    const Case cases[] = {
        {"New Game, the peer may have a move on the way: a hello follows",
         [](PeerGames& g) { g.OwnMove(Move(2, 2, 3, 3)); }, [](PeerGames& g) { return g.OwnNewGame(false, true); },
         {PeerOut::NewGame, PeerOut::Hello}, PlainState::Same, false},
        {"New Game, none of its moves can be on the way", [](PeerGames&) {},
         [](PeerGames& g) { return g.OwnNewGame(false, true); }, {PeerOut::NewGame}, PlainState::Same, true},
        {"New Game while the peer is away: it goes at the comeback", [](PeerGames&) {},
         [](PeerGames& g) { return g.OwnNewGame(false, false); }, {}, PlainState::Rejoined, false},
        {"... and goes with the colour and its hello",
         [](PeerGames& g) { g.OwnNewGame(false, false); }, Comeback, kResync, PlainState::Rejoined, false},
        {"comeback, nothing played: the game goes again from its start", [](PeerGames&) {}, Comeback, kResync,
         PlainState::Rejoined, false},
        {"comeback, the peer has no move: with this side's move behind the hello",
         [](PeerGames& g) { g.OwnMove(Move(2, 2, 3, 3)); }, Comeback, kResyncMove, PlainState::Rejoined, false},
        {"comeback, the peer has moved: this side's move goes again, the boards may differ",
         [](PeerGames& g) { Exchange(g, true); }, Comeback, {PeerOut::LastMove}, PlainState::Unsure, true},
        {"comeback, the peer has moved and nothing is owed", [](PeerGames& g) { Exchange(g); }, Comeback, {},
         PlainState::Unsure, true},
        {"comeback with this side's new game unanswered: again with its hello",
         [](PeerGames& g) {
             Exchange(g);
             g.OwnMove(Move(4, 2, 5, 3));
             g.OwnNewGame(false, true);
         },
         Comeback, kResync, PlainState::Rejoined, false},
        {"comeback, the peer came with its new game", [](PeerGames& g) { Exchange(g); },
         [](PeerGames& g) {
             g.NewConnection();
             g.BoardBegins(false);
             return g.Resend(true);
         },
         kResync, PlainState::Rejoined, false},
        {"the answer after a comeback is the evidence: the notice goes",
         [](PeerGames& g) { Comeback(g); },
         [](PeerGames& g) {
             EXPECT_TRUE(g.TakeHelloAnswer());
             return Out{};
         },
         {}, PlainState::Same, true},
        {"New Game where the boards may differ: the colour first, the notice stays until the answer",
         [](PeerGames& g) {
             Exchange(g);
             Comeback(g);
         },
         [](PeerGames& g) { return g.OwnNewGame(false, true); }, kResync, PlainState::Resetting, false},
        {"the peer's New Game where the boards may differ is answered with one of this side's",
         [](PeerGames& g) {
             Exchange(g);
             Comeback(g);
         },
         [](PeerGames& g) {
             EXPECT_EQ(g.PeerNewGame(false).board, PlainBoard::StartOver);
             return g.PeerNewGame(false).out;  // a second one before the answer is old
         },
         {}, PlainState::Resetting, false},
        {"the peer's New Game while this side's move is on the way: one more with a hello",
         [](PeerGames& g) { g.OwnMove(Move(2, 2, 3, 3)); },
         [](PeerGames& g) { return g.PeerNewGame(false).out; }, {PeerOut::NewGame, PeerOut::Hello},
         PlainState::Same, false},
        {"... or this side's new game sent without a hello", [](PeerGames& g) { g.OwnNewGame(false, true); },
         [](PeerGames& g) { return g.PeerNewGame(false).out; }, {PeerOut::NewGame, PeerOut::Hello},
         PlainState::Same, false},
        {"the peer's New Game with nothing of this side's on the way", [](PeerGames& g) { Exchange(g); },
         [](PeerGames& g) { return g.PeerNewGame(false).out; }, {}, PlainState::Same, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PeerGames g = PlainGame();
        c.before(g);
        EXPECT_EQ(c.input(g), c.out);
        EXPECT_EQ(g.State(), c.state);
        EXPECT_EQ(g.MoveCounts(), c.bMovesCount);
    }
}

TEST(PeerGames, APlainPeersMovesInTheirStates)
{
    struct Case
    {
        const char* pszName;
        std::function<void(PeerGames&)> before;  // from a plain game where the peer opens
        bool bFits;
        bool bMayOpen;
        PlainBoard board;
        PlainState state;
    };
    const Case cases[] = {
        {"a move that fits a game both know is played", [](PeerGames&) {}, true, true, PlainBoard::Play,
         PlainState::Same},
        {"one that does not fit is refused", [](PeerGames&) {}, false, true, PlainBoard::Refuse, PlainState::Same},
        {"before the answer, a move that cannot open the new game is old",
         [](PeerGames& g) { g.OwnNewGame(true, true); }, true, false, PlainBoard::Drop, PlainState::Same},
        {"before the answer, one that may open it begins it once more",
         [](PeerGames& g) { g.OwnNewGame(true, true); }, true, true, PlainBoard::StartOver, PlainState::Same},
        {"the third in a row is let be: the boards may differ",
         [](PeerGames& g) {
             g.OwnNewGame(true, true);
             g.PeerMove(true, true);
             g.PeerMove(true, true);
         },
         true, true, PlainBoard::Drop, PlainState::Crossed},
        {"after a break a move that fits changes nothing",
         [](PeerGames& g) {
             g.PeerMoved();
             g.NewConnection();
             g.Resend();
         },
         true, false, PlainBoard::Play, PlainState::Unsure},
        {"after a break one that does not fit begins anew, told",
         [](PeerGames& g) {
             g.PeerMoved();
             g.NewConnection();
             g.Resend();
         },
         false, false, PlainBoard::BeginAgain, PlainState::Resetting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PeerGames g = PlainGame(true);
        c.before(g);
        EXPECT_EQ(g.PeerMove(c.bFits, c.bMayOpen).board, c.board);
        EXPECT_EQ(g.State(), c.state);
    }
    // The answers that come after the third crossing say nothing of that move; the user's New
    // Game counts anew.
    PeerGames g = PlainGame(true);
    g.OwnNewGame(true, true);
    for (int i = 0; i < 3; ++i)
        g.PeerMove(true, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(g.TakeHelloAnswer());
    EXPECT_EQ(g.Notice(), PlainNotice::Crossed);
    EXPECT_EQ(g.OwnNewGame(true, true), kResync);
    EXPECT_EQ(g.PeerMove(true, true).board, PlainBoard::StartOver);
    EXPECT_TRUE(g.TakeHelloAnswer());
    EXPECT_TRUE(g.TakeHelloAnswer());
    EXPECT_EQ(g.Notice(), PlainNotice::None);
}

TEST(PeerGames, APlainClientsFirstGameForgivesItsOldGame)
{
    // A plain client that came back to this program started again may play its old game in
    // its first game: a move that does not fit, or a hello that answers nothing, begins anew.
    PeerGames g = PlainGame(false, true);
    EXPECT_EQ(g.State(), PlainState::Fresh);
    EXPECT_EQ(g.PeerMove(false, false).board, PlainBoard::BeginAgain);
    // After its first move a move that does not fit is refused, but its hello that answers
    // nothing still shows it was behind.
    PeerGames h = PlainGame(false, true);
    EXPECT_EQ(h.PeerMove(true, false).board, PlainBoard::Play);
    EXPECT_EQ(h.State(), PlainState::FirstGame);
    EXPECT_EQ(h.PeerMove(false, false).board, PlainBoard::Refuse);
    const PeerGames::Step step = h.HelloUnasked();
    EXPECT_EQ(step.board, PlainBoard::StartOver);
    EXPECT_EQ(step.out, (Out{PeerOut::NewGame, PeerOut::Hello}));
    // After the next new game, or as a client, a hello that answers nothing changes nothing.
    EXPECT_EQ(h.HelloUnasked().board, PlainBoard::Drop);
    PeerGames client = PlainGame(false, false);
    EXPECT_EQ(client.State(), PlainState::Same);
    EXPECT_EQ(client.PeerMove(false, false).board, PlainBoard::Refuse);
    // Its colour may be lost with the hand-shake: a comeback sends it again, with the game.
    PeerGames cut = PlainGame(false, true);
    cut.OwnMove(Move(2, 2, 3, 3));
    cut.NewConnection();
    EXPECT_EQ(cut.Resend(), kResyncMove);
}

TEST(PeerGames, APlainClientsComebackPackageIsTakenOnce)
{
    struct Case
    {
        const char* pszName;
        CPkg first;
        ComebackTake take;
    };
    const Case cases[] = {
        {"the no-move package", CPkg(), ComebackTake::Drop},
        {"a move", Move(5, 5, 4, 4), ComebackTake::Play},
        {"a chat line", Line("Plain : hi"), ComebackTake::Show},
        {"a new game", TypedPackage(PKG_NEWGAME), ComebackTake::NewGame},
        {"its answer to a hello", TypedPackage(PKG_HELLO), ComebackTake::Answer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PeerGames g = PlainGame();
        g.OwnMove(Move(2, 2, 3, 3));
        g.NewConnection();
        EXPECT_FALSE(g.NotePackage(c.first));
        EXPECT_EQ(g.ClientBackWith(c.first), c.take);
        // The same package first on the next connection is the old one sent again.
        g.NewConnection();
        EXPECT_TRUE(g.NotePackage(c.first));
        EXPECT_EQ(g.ClientBackWith(c.first), ComebackTake::Drop);
    }
    // Only the first package of a connection is its pending one.
    PeerGames g = PlainGame();
    g.NewConnection();
    g.NotePackage(Move(5, 5, 4, 4));
    EXPECT_FALSE(g.NotePackage(Move(5, 5, 4, 4)));
    // It outlives a hand-shake: a client that comes back to a program started again sends it
    // first, before its hello, and again after the game began.
    PeerGames fresh;
    fresh.NewConnection();
    fresh.NotePackage(Move(2, 2, 3, 3));
    fresh.NotePackage(TypedPackage(PKG_HELLO));
    fresh.Begin(true);
    fresh.BoardBegins(false);
    fresh.NewConnection();
    EXPECT_TRUE(fresh.NotePackage(Move(2, 2, 3, 3)));
    EXPECT_EQ(fresh.ClientBackWith(Move(2, 2, 3, 3)), ComebackTake::Drop);
    // A fresh connect's hello that answers the greeting is no pending package: the one kept
    // stays, and comes back as the old one after the next break.
    fresh.NewConnection();
    EXPECT_FALSE(fresh.NotePackage(TypedPackage(PKG_HELLO), true));
    fresh.Begin(true);
    fresh.NewConnection();
    EXPECT_TRUE(fresh.NotePackage(Move(2, 2, 3, 3)));
    // ... but that hello may have been a comeback's pending one too.
    fresh.NewConnection();
    EXPECT_FALSE(fresh.NotePackage(TypedPackage(PKG_HELLO), true));
    fresh.NewConnection();
    EXPECT_TRUE(fresh.NotePackage(TypedPackage(PKG_HELLO)));
    // A move while this side's new game may be unread there belongs to either game: the new
    // game goes again instead.
    PeerGames unread = PlainGame();
    unread.OwnNewGame(false, true);
    unread.NewConnection();
    unread.NotePackage(Move(5, 5, 4, 4));
    EXPECT_EQ(unread.ClientBackWith(Move(5, 5, 4, 4)), ComebackTake::Play);
    PeerGames owed = PlainGame();
    owed.OwnMove(Move(2, 2, 3, 3));
    owed.OwnNewGame(false, true);  // with a hello
    owed.NewConnection();
    owed.NotePackage(Move(5, 5, 4, 4));
    EXPECT_EQ(owed.ClientBackWith(Move(5, 5, 4, 4)), ComebackTake::Drop);
}

TEST(PeerGames, AGreetingsAnswerIsNoRestartAndBoundsNoGame)
{
    // A plain client that came back said nothing for a while and was greeted; then its
    // comeback package came, and its hello answers the greeting.
    PeerGames g = PlainGame();
    Exchange(g, true);
    g.NewConnection();
    g.Greeted();
    EXPECT_TRUE(g.MoveCounts());  // its moves belong to the game on the board
    EXPECT_EQ(g.Resend(), Out{PeerOut::LastMove});
    EXPECT_TRUE(g.TakeHelloAnswer());
    EXPECT_FALSE(g.TakeHelloAnswer());
    EXPECT_EQ(g.State(), PlainState::Unsure);  // the greeting's answer shows nothing of the game
    // Behind a new game's hello the greeting's answer comes first.
    PeerGames h = PlainGame();
    h.OwnMove(Move(2, 2, 3, 3));
    h.OwnNewGame(false, true);
    h.NewConnection();
    h.Greeted();
    EXPECT_EQ(h.Resend(), kResync);
    EXPECT_TRUE(h.TakeHelloAnswer());
    EXPECT_FALSE(h.MoveCounts());
    EXPECT_TRUE(h.TakeHelloAnswer());
    EXPECT_TRUE(h.MoveCounts());
    // A greeting on a connection that was replaced is answered there or never.
    h.Greeted();
    h.NewConnection();
    EXPECT_FALSE(h.TakeHelloAnswer());
}

TEST(PeerGames, AHelloFirstAfterTheGreetingMayBeTheClientsPendingOne)
{
    struct Case
    {
        const char* pszName;
        std::function<void(PeerGames&)> before;  // the connection before, in a plain game
        bool bMayBePending;
    };
    const CPkg hello = TypedPackage(PKG_HELLO);
    const Case cases[] = {
        {"nothing owed, the last comeback began with a move: a program started again",
         [](PeerGames& g) { g.NotePackage(Move(5, 5, 4, 4)); }, false},
        {"its last comeback began with the same hello",
         [&](PeerGames& g) { g.NotePackage(hello); }, true},
        {"this side's hello was unanswered when the connection broke",
         [](PeerGames& g) {
             g.NotePackage(CPkg());
             g.OwnMove(Move(2, 2, 3, 3));
             g.OwnNewGame(false, true);  // the peer may move: with a hello
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        PeerGames g = PlainGame();
        c.before(g);
        g.NewConnection();
        g.Greeted();
        g.NotePackage(hello);
        EXPECT_EQ(g.FirstHelloMayBePending(), c.bMayBePending);
    }
}

TEST(PeerGames, AClientAsksAPlainServerItCameBackToForItsColour)
{
    // Behind what goes again: the colour that answers it shows a server started again.
    PeerGames g = PlainGame();
    Exchange(g, true);
    g.NewConnection();
    EXPECT_EQ(g.Resend(), Out{PeerOut::LastMove});
    EXPECT_EQ(g.AskServer(), Out{PeerOut::Hello});
    EXPECT_TRUE(g.MoveCounts());  // it bounds no game
    EXPECT_TRUE(g.TakeHelloAnswer());
    // A new game that goes again carries its hello already.
    PeerGames h = PlainGame();
    h.OwnNewGame(false, true);
    h.NewConnection();
    h.Resend();
    EXPECT_TRUE(h.AskServer().empty());
    PeerGames ours;
    ours.Begin(PeerKind::Ours, false);
    EXPECT_TRUE(ours.AskServer().empty());
}

TEST(PeerGames, HellosToAPlainServerStartedAgainAreAnsweredFirst)
{
    PeerGames g = PlainGame(true);
    g.OwnNewGame(true, true);  // with a hello: the peer was on turn
    g.CarryHellos();
    g.Begin(false);
    g.TakeCarriedHellos();
    EXPECT_FALSE(g.MoveCounts());
    EXPECT_TRUE(g.TakeHelloAnswer());
    EXPECT_TRUE(g.MoveCounts());
    // A new connection: nothing sent before it is answered on it.
    g.OwnNewGame(true, true);
    g.CarryHellos();
    g.NewConnection();
    g.Begin(false);
    g.TakeCarriedHellos();
    EXPECT_TRUE(g.MoveCounts());
}

// ---- Two sides whose packages cross ---------------------------------------------------------

// A package between the two sides: a move (nWhat: the move's own name), a new game, a mark
// (nWhat: the number it carries), a hello or the answer to it, or the no-move package a
// plain client comes back with when no send of its failed.
struct Packet
{
    enum Kind
    {
        Move,
        NewGame,
        Mark,
        Hello,
        Answer,
        NoMove,
    } kind;
    uint32_t nWhat;
    bool bWithNext = false;  // sent together with the next one: read together with it
};

// The package on the wire, as far as the peer's view looks at it.
CPkg Wire(const Packet& p)
{
    switch (p.kind) {
    case Packet::Move: return Move(int(p.nWhat % 100), int(p.nWhat / 100 % 100), int(p.nWhat / 10000 % 100), 0);
    case Packet::NewGame: return TypedPackage(PKG_NEWGAME);
    case Packet::Mark: return GameMarkPackage(p.nWhat);
    case Packet::Hello:
    case Packet::Answer: return TypedPackage(PKG_HELLO);
    case Packet::NoMove: break;
    }
    return CPkg();
}

uint32_t MoveName(const CPkg& pkg)
{
    return uint32_t(pkg.Data(0) + 100 * pkg.Data(1) + 10000 * pkg.Data(2));
}

struct Side
{
    bool bPlain = false;   // a plain program: no PeerGames, resets on a new game, answers a hello
    bool bWhite = false;
    bool bServer = false;
    PeerGames games;       // this side's view of the peer (not for a plain side)
    std::vector<uint32_t> board;  // the moves of the game on the board, by name
    uint32_t nLastReceived = 0;   // the last move taken (0: none)
    std::deque<Packet> out;       // sent, not read yet
    bool bPending = false;        // a plain client: a send failed
    Packet pending{Packet::NoMove, 0};

    bool MayMove() const { return (board.size() % 2 == 0) == bWhite; }
};

// Two sides, one of them (A) always a program of this kind, the other (B) of this kind or a
// plain program; their packages cross in every order, and the connection between them
// breaks now and then: what was on its way is lost (a plain client keeps the package whose
// send failed and sends it first on every connection after), the users may play or begin a
// new game while it is down (a plain client's user cannot: its reconnection holds its
// window), and the client comes back. A plain program may move between a new game and the
// hello read behind it. At every settling point both boards hold the same game, or A's view
// says that they may differ (a plain peer only); A never refuses a move of B's.
class Crossing
{
public:
    Crossing(uint32_t nSeed, bool bPlainPeer) : m_random(nSeed)
    {
        m_a.bWhite = m_random() % 2;
        m_b.bWhite = !m_a.bWhite;
        m_a.bServer = m_random() % 2;
        m_b.bServer = !m_a.bServer;
        m_b.bPlain = bPlainPeer;
        m_a.games.Begin(bPlainPeer ? PeerKind::Plain : PeerKind::Ours, m_a.bServer);
        m_b.games.Begin(PeerKind::Ours, m_b.bServer);
        for (Side* s : {&m_a, &m_b})
            StartOver(*s);
    }

    std::string Run(int nEvents)
    {
        for (int i = 0; i < nEvents; ++i) {
            switch (m_random() % 10) {
            case 0: NewGame(Pick()); break;
            case 1:
            case 2: Move(Pick()); break;
            case 3:
            case 4:
            case 5: Deliver(Pick()); break;
            case 6:
                if (m_random() % 3 == 0)
                    m_bConnected ? Break() : ComeBack();
                break;
            default:
                if (!Settle())
                    return Fail("the two sides did not settle");
                if (m_a.board != m_b.board && m_a.games.Notice() == PlainNotice::None)
                    return Fail("the boards differ: " + std::to_string(m_a.board.size()) + " moves against " +
                                std::to_string(m_b.board.size()) + ", and A's user is not told");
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
    bool Chance(int nPercent) { return int(m_random() % 100) < nPercent; }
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
        s.nLastReceived = 0;
        if (!s.bPlain)
            s.games.BoardBegins(!s.bWhite);
    }

    void Send(Side& s, Packet p)
    {
        if (m_bConnected)
            s.out.push_back(p);
    }

    void SendAll(Side& s, const std::vector<PeerOut>& what)
    {
        for (PeerOut w : what) {
            switch (w) {
            case PeerOut::Mark: Send(s, {Packet::Mark, s.games.Game()}); break;
            case PeerOut::Colour: break;  // the sides' colours never change here
            case PeerOut::NewGame: Send(s, {Packet::NewGame, 0}); break;
            case PeerOut::Hello:
                if (!s.out.empty())
                    s.out.back().bWithNext = true;
                Send(s, {Packet::Hello, 0});
                break;
            case PeerOut::LastMove:
                if (s.games.OwnMoveOwed())
                    Send(s, {Packet::Move, MoveName(s.games.LastSent())});
                break;
            }
        }
    }

    // A plain client's user cannot act while its reconnection holds its window.
    bool MayAct(const Side& s) const { return m_bConnected || !s.bPlain || s.bServer; }

    void NewGame(Side& s)
    {
        if (!MayAct(s))
            return;
        m_trace.push_back(std::string(Name(s)) + " new game" + (m_bConnected ? "" : " while down"));
        s.board.clear();
        s.nLastReceived = 0;
        if (s.bPlain)
            Send(s, {Packet::NewGame, 0});
        else
            SendAll(s, s.games.OwnNewGame(!s.bWhite, m_bConnected));
    }

    void Move(Side& s)
    {
        if (!s.MayMove() || !MayAct(s))
            return;
        const uint32_t nMove = ++m_nMoveNames;
        m_trace.push_back(std::string(Name(s)) + " plays move " + std::to_string(nMove) + " after " +
                          std::to_string(s.board.size()) + (m_bConnected ? "" : " while down"));
        s.board.push_back(nMove);
        const Packet p{Packet::Move, nMove};
        if (!s.bPlain)
            s.games.OwnMove(Wire(p));
        Send(s, p);
    }

    void Break()
    {
        m_bConnected = false;
        for (Side* s : {&m_a, &m_b}) {
            m_trace.push_back(std::string("break: ") + std::to_string(s->out.size()) + " of " + Name(*s) + " lost");
            // A plain client's last send may have failed: it keeps that package.
            if (s->bPlain && !s->bServer && !s->out.empty() && Chance(50)) {
                s->pending = s->out.back();
                s->pending.bWithNext = false;
                s->bPending = true;
            }
            s->out.clear();
        }
    }

    void ComeBack()
    {
        m_trace.push_back("the client comes back");
        m_bConnected = true;
        m_bReadNext = false;
        for (Side* s : {&m_a, &m_b}) {
            if (!s->bPlain)
                s->games.NewConnection();
        }
        Side& b = m_b;
        if (b.bPlain && !b.bServer) {
            // The plain client's package whose send failed goes first, before it reads anything.
            const Packet first = b.bPending ? b.pending : Packet{Packet::NoMove, 0};
            TakeComeback(first);
        } else if (b.bPlain) {
            SendAll(m_a, m_a.games.Resend());
        } else {
            SendAll(m_a, m_a.games.Resend());
            SendAll(m_b, m_b.games.Resend());
        }
    }

    void TakeComeback(const Packet& first)
    {
        static const char* const kKinds[] = {"move", "new game", "mark", "hello", "answer", "no move"};
        m_trace.push_back(std::string("A takes the comeback package: ") + kKinds[first.kind] + " " +
                          std::to_string(first.nWhat));
        m_a.games.NotePackage(Wire(first));
        bool bNewGame = false;
        switch (m_a.games.ClientBackWith(Wire(first))) {
        case ComebackTake::Drop:
        case ComebackTake::Show: break;
        case ComebackTake::Play:
            // Its move played on a board that went on without what the connection lost.
            if (!TakeMove(m_a, first.nWhat))
                return;
            break;
        case ComebackTake::Answer: m_a.games.TakeHelloAnswer(); break;
        case ComebackTake::NewGame:
            StartOver(m_a);
            bNewGame = true;
            break;
        }
        SendAll(m_a, m_a.games.Resend(bNewGame));
    }

    // A move of the peer's on a side of this kind, as its view of the peer says. False when
    // the side began anew (or would refuse it).
    bool TakeMove(Side& to, uint32_t nMove)
    {
        if (to.games.MoveCounts() && nMove == to.nLastReceived)
            return true;  // sent again: taken already
        // Any move of the peer's fits while it is the peer's turn here.
        const bool bFits = !to.MayMove();
        const PeerGames::Step step = to.games.PeerMove(bFits, bFits && to.board.empty() && !to.bWhite);
        switch (step.board) {
        case PlainBoard::Play:
            to.board.push_back(nMove);
            to.nLastReceived = nMove;
            to.games.PeerMoved();
            return true;
        case PlainBoard::Stays:
        case PlainBoard::Drop: return true;
        case PlainBoard::StartOver:
        case PlainBoard::BeginAgain:
            m_trace.push_back(std::string(Name(to)) + " begins again: " +
                              (step.board == PlainBoard::StartOver ? "the move may open the new game"
                                                                   : "the move does not fit"));
            StartOver(to);
            SendAll(to, step.out);
            return false;
        case PlainBoard::Refuse: break;
        }
        m_strFault = std::string(Name(to)) + " would refuse a move out of turn";
        return false;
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
        // other; a plain program may move between the two.
        if (p.bWithNext)
            m_bReadNext = true;
        static const char* const kKinds[] = {"move", "new game", "mark", "hello", "answer", "no move"};
        m_trace.push_back(std::string(Name(to)) + " reads " + kKinds[p.kind] + " " + std::to_string(p.nWhat));
        if (to.bPlain) {
            switch (p.kind) {
            case Packet::Move:
                if (p.nWhat != to.nLastReceived) {  // played as it comes
                    to.board.push_back(p.nWhat);
                    to.nLastReceived = p.nWhat;
                }
                break;
            case Packet::NewGame:
                StartOver(to);
                if (p.bWithNext && Chance(30)) {
                    m_trace.push_back(std::string(Name(to)) + " moves before it reads the hello");
                    Move(to);
                }
                break;
            case Packet::Hello:
                to.nLastReceived = 0;
                Send(to, {Packet::Answer, 0});
                break;
            default: break;
            }
            return;
        }
        if (to.bServer)
            to.games.NotePackage(Wire(p));
        switch (p.kind) {
        case Packet::Move: TakeMove(to, p.nWhat); break;
        case Packet::NewGame: {
            const PeerGames::Step step = to.games.PeerNewGame(!to.bWhite);
            if (step.board == PlainBoard::StartOver)
                StartOver(to);
            SendAll(to, step.out);
            break;
        }
        case Packet::Mark: {
            std::string why;
            if (!to.games.PeerMark(p.nWhat, why))
                m_strFault = std::string(Name(to)) + " refused a number: " + why;
            break;
        }
        case Packet::Answer: to.games.TakeHelloAnswer(); break;
        case Packet::Hello:
        case Packet::NoMove: break;
        }
    }

    bool Settle()
    {
        if (!m_bConnected)
            ComeBack();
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
    bool m_bConnected = true;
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
