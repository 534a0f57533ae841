// A game saved and opened again goes back and forth exactly as the game that was saved:
// after every Undo, Redo, Go to Start, Go to End, replay, Start Game and new move, both
// show the same position, side to move, current line, move list, running and game-over
// marks, so that both take and refuse the same clicks and commands.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "SceneTestSupport.h"

namespace {

// What a game shows, as far as the history decides it.
struct Shown
{
    FiguresImage board;  // position, captured figures, history steps, move list
    int lastMove[4];
    int nCurrentMove;
    int nMoveCount;
    int nHistoryPos;
    int bGameOver;
    int bGameOverParked;
    int bGameRunning;
};

Shown Look(CScene& s)
{
    Shown v{s.CaptureBoard(), {}, s.m_nCurrentMove, s.m_Board.m_nMoveCount, s.m_Board.m_nHistoryPos,
            s.m_Board.m_bGameOver, s.m_Board.m_bGameOverParked, s.m_bGameRunning};
    for (int k = 0; k < 4; ++k)
        v.lastMove[k] = s.m_Board.m_nLastMove[k];
    return v;
}

std::string Describe(const Shown& v)
{
    std::ostringstream out;
    out << "step " << v.nHistoryPos << " of " << v.board.history.size() << ", line count " << v.nMoveCount
        << ", to move " << v.nCurrentMove << ", over " << v.bGameOver << ", parked " << v.bGameOverParked
        << ", running " << v.bGameRunning
        << ", last move " << v.lastMove[0] << v.lastMove[1] << v.lastMove[2] << v.lastMove[3] << ", "
        << v.board.figures.size() << " figures, lines:";
    for (const FiguresLine& line : v.board.moves)
        out << " [" << line.text << "]";
    return out.str();
}

// False (with a failure) when the two games show different things.
bool SameShown(CScene& original, CScene& reopened, const std::string& where)
{
    const Shown a = Look(original);
    const Shown b = Look(reopened);
    const bool same = a.board == b.board && std::equal(a.lastMove, a.lastMove + 4, b.lastMove) &&
                      a.nCurrentMove == b.nCurrentMove && a.nMoveCount == b.nMoveCount &&
                      a.nHistoryPos == b.nHistoryPos && a.bGameOver == b.bGameOver &&
                      a.bGameOverParked == b.bGameOverParked && a.bGameRunning == b.bGameRunning;
    if (!same)
        ADD_FAILURE() << where << "\n  saved game:    " << Describe(a) << "\n  reopened game: " << Describe(b);
    return same;
}

// Plays a random legal move of the side to move (and the computer's reply); false when
// no move could be played.
bool PlayRandomMove(CScene& s, std::mt19937& rng)
{
    CBoard& board = s.m_Board;
    struct Move
    {
        int fromX, fromY, toX, toY;
    };
    std::vector<Move> moves;
    for (int i = 0; i < board.m_arrFigures.GetCount(); ++i) {
        const Figure* f = board.m_arrFigures.GetAt(i);
        if (f->m_nColor != s.m_nCurrentMove)
            continue;
        if (!board.m_bSelected || board.m_pSelFigure != f)
            ClickSquare(s, f->m_nX, f->m_nY);
        if (!board.m_bSelected || board.m_pSelFigure != f)
            continue;
        for (int k = 0; k < board.m_arrPossibleMoves.GetSize(); ++k)
            moves.push_back({f->m_nX, f->m_nY, board.m_arrPossibleMoves[k].x, board.m_arrPossibleMoves[k].y});
    }
    if (moves.empty())
        return false;
    const Move m = moves[rng() % moves.size()];
    const int nLines = s.m_MoveTable.GetCount();
    if (!board.m_bSelected || board.m_nSelX != m.fromX || board.m_nSelY != m.fromY)
        ClickSquare(s, m.fromX, m.fromY);
    ClickSquare(s, m.toX, m.toY);
    return s.m_MoveTable.GetCount() > nLines;
}

enum class Step
{
    Undo,
    Redo,
    GoToStart,
    GoToEnd,
    Replay,
    StartGame,
    NewMove,
};

const char* Name(Step step)
{
    switch (step) {
    case Step::Undo: return "Undo";
    case Step::Redo: return "Redo";
    case Step::GoToStart: return "Go to Start";
    case Step::GoToEnd: return "Go to End";
    case Step::Replay: return "Play";
    case Step::StartGame: return "Start Game";
    case Step::NewMove: return "a new move";
    }
    return "?";
}

void Apply(CScene& s, Step step)
{
    switch (step) {
    case Step::Undo: s.Undo(); break;
    case Step::Redo: s.Redo(); break;
    case Step::GoToStart: s.m_Board.GoToStart(); break;
    case Step::GoToEnd: s.m_Board.GoToEnd(); break;
    case Step::Replay: s.m_Board.Replay(); break;
    case Step::StartGame: s.StartGame(); break;
    case Step::NewMove: PlayAnyMove(s); break;
    }
}

// Start Game is refused by every game but one against the computer with the player on
// black that has not started (or has ended): a new move before it must be refused alike.
const Step kSequence[] = {Step::Undo,      Step::Undo,    Step::Redo,    Step::GoToStart, Step::Redo,
                          Step::GoToEnd,   Step::Undo,    Step::NewMove, Step::StartGame, Step::NewMove,
                          Step::Undo,      Step::Undo,    Step::Redo,    Step::GoToEnd,   Step::Replay,
                          Step::GoToStart, Step::NewMove, Step::Undo,    Step::GoToEnd,   Step::NewMove};

// Two controllers, each in a program folder of its own: the game is played in the first,
// saved, and opened in the second.
class ReopenedGame : public ::testing::Test
{
public:
    ScratchDir m_dirA;
    ScratchDir m_dirB;

    // Saves the game played in `original`, opens it in a fresh controller and runs the
    // sequence on both.
    void SaveOpenAndCompare(CScene& original, const std::string& what)
    {
        const std::string path = m_dirA.Path("game.chr");
        ASSERT_TRUE(original.SaveGame(path.c_str())) << what;
        SceneRig rig(m_dirB.Dir());
        CScene& reopened = rig.Make();
        ASSERT_TRUE(reopened.OpenGame(path.c_str())) << what;
        if (!SameShown(original, reopened, what + ", opened"))
            return;
        int i = 0;
        for (Step step : kSequence) {
            Apply(original, step);
            Apply(reopened, step);
            if (!SameShown(original, reopened, what + ", after step " + std::to_string(++i) + " (" + Name(step) + ")"))
                return;
        }
    }

    // A controller in the first folder with the given player mode and colour.
    CScene& Original(SceneRig& rig, int nMode, int nColor)
    {
        m_dirA.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=" + std::to_string(nMode) +
                                              "\nPlayer Color=" + std::to_string(nColor) + "\n");
        return rig.Make();
    }
};

void Moves(CScene& s, int n)
{
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(PlayAnyMove(s)) << "move " << i;
}

// Two players: white takes black's last figure, which ends the game.
void TakeLastFigure(CScene& s)
{
    SetPosition(s, {{1, 0, "C3"}, {1, 1, "F6"}});
    PlayMove(s, "C3", "D4");
    PlayMove(s, "F6", "E5");
    PlayMove(s, "D4", "F6");
    ASSERT_EQ(s.m_Board.m_bGameOver, 1);
}

}  // namespace

TEST_F(ReopenedGame, TableOfGames)
{
    struct Case
    {
        const char* name;
        int nMode;
        int nColor;
        std::function<void(CScene&, ReopenedGame&)> play;
    };
    const Case cases[] = {
        {"one player as white", 0, 0, [](CScene& s, ReopenedGame&) { Moves(s, 3); }},
        {"one player as white, saved after Undo", 0, 0,
         [](CScene& s, ReopenedGame&) {
             Moves(s, 3);
             s.Undo();
         }},
        {"one player as black after Start Game", 0, 1,
         [](CScene& s, ReopenedGame&) {
             s.StartGame();
             Moves(s, 2);
         }},
        {"one player as black, saved before Start Game", 0, 1, [](CScene& s, ReopenedGame&) { s.NewGame(); }},
        {"one player as black, saved before Start Game, opened, started and played on", 0, 1,
         [](CScene& s, ReopenedGame& t) {
             s.NewGame();
             const std::string path = t.m_dirA.Path("before-start.chr");
             ASSERT_TRUE(s.SaveGame(path.c_str()));
             ASSERT_TRUE(s.OpenGame(path.c_str()));
             ASSERT_FALSE(PlayAnyMove(s));  // white moves first
             s.StartGame();
             ASSERT_EQ(s.m_MoveTable.GetCount(), 1);
             Moves(s, 2);
         }},
        {"one player, the human's move wins", 0, 0,
         [](CScene& s, ReopenedGame&) {
             SetPosition(s, {{1, 0, "C3"}, {1, 0, "G1"}, {1, 1, "D4"}});
             PlayMove(s, "C3", "E5");
             ASSERT_EQ(s.m_Board.m_bGameOver, 1);
         }},
        {"one player, the computer's reply wins", 0, 0,
         [](CScene& s, ReopenedGame&) {
             SetPosition(s, {{1, 0, "C3"}, {1, 1, "E5"}, {1, 1, "H8"}});
             PlayMove(s, "C3", "D4");
             ASSERT_EQ(s.m_Board.m_bGameOver, 1);
         }},
        {"two players", 1, 0, [](CScene& s, ReopenedGame&) { Moves(s, 5); }},
        {"two players, black's view", 1, 1, [](CScene& s, ReopenedGame&) { Moves(s, 4); }},
        {"two players, saved after two Undos", 1, 0,
         [](CScene& s, ReopenedGame&) {
             Moves(s, 5);
             s.Undo();
             s.Undo();
         }},
        {"two players, black to move first", 1, 0,
         [](CScene& s, ReopenedGame& t) {
             // A file whose position has black to move and no history step.
             const std::string path = t.m_dirA.Path("black-first.chr");
             ASSERT_TRUE(s.SaveGame(path.c_str()));
             std::string text = ReadWholeFile(path);
             text.replace(text.find("Current Move=0"), 14, "Current Move=1");
             FiguresImage image;
             image.figures = NewGameRecords();
             text.replace(text.find("\nFigures=") + 9, std::string::npos, WriteFiguresValue(image));
             t.m_dirA.Write("black-first.chr", text);
             ASSERT_TRUE(s.OpenGame(path.c_str()));
             ASSERT_EQ(s.m_nCurrentMove, 1);
             ASSERT_EQ(s.m_Board.m_arrHistory.GetCount(), 1);
             Moves(s, 3);
         }},
        {"two players, the last figure taken", 1, 0,
         [](CScene& s, ReopenedGame&) {
             TakeLastFigure(s);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_EQ(s.m_nCurrentMove, 0);
         }},
        {"two players, the last figure taken, saved after Undo", 1, 0,
         [](CScene& s, ReopenedGame&) {
             TakeLastFigure(s);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             s.Undo();
         }},
        {"two players, left without a move", 1, 0,
         [](CScene& s, ReopenedGame&) {
             SetPosition(s, {{1, 0, "B2"}, {1, 0, "C1"}, {1, 0, "G1"}, {1, 1, "A3"}});
             PlayMove(s, "G1", "H2");
             ASSERT_EQ(s.m_Board.m_bGameOver, 1);
             ASSERT_EQ(s.m_nCurrentMove, 1);
         }},
        {"two players, back to the first figures with black to move, saved after five Undos", 1, 0,
         [](CScene& s, ReopenedGame&) {
             // Step 5 holds step 0's figures; only the side to move tells them apart.
             SetPosition(s, {{2, 0, "A1"}, {2, 1, "H2"}});
             for (const char* move : {"A1C3", "H2G1", "C3B2", "G1H2", "B2A1"}) {
                 const std::string m = move;
                 PlayMove(s, m.substr(0, 2).c_str(), m.substr(2).c_str());
             }
             ASSERT_EQ(s.m_MoveTable.GetCount(), 5);
             for (int i = 0; i < 5; ++i)
                 s.Undo();
             ASSERT_EQ(s.m_Board.m_nHistoryPos, 0);
             ASSERT_EQ(s.m_nCurrentMove, 0);
         }},
        {"two players, back to the first figures with white to move, saved after four Undos", 1, 0,
         [](CScene& s, ReopenedGame& t) {
             // Step 4 holds step 0's figures and side to move: the file names the step shown.
             SetPosition(s, {{2, 0, "A1"}, {2, 1, "H2"}});
             for (const char* move : {"A1C3", "H2G1", "C3A1", "G1H2"}) {
                 const std::string m = move;
                 PlayMove(s, m.substr(0, 2).c_str(), m.substr(2).c_str());
             }
             ASSERT_EQ(s.m_MoveTable.GetCount(), 4);
             for (int i = 0; i < 4; ++i)
                 s.Undo();
             ASSERT_EQ(s.m_Board.m_nHistoryPos, 0);
             const std::string path = t.m_dirA.Path("repeated.chr");
             ASSERT_TRUE(s.SaveGame(path.c_str()));
             EXPECT_NE(ReadWholeFile(path).find("\nStep Shown=0\n"), std::string::npos);
             // Shown at the end, the game needs no step named.
             s.m_Board.GoToEnd();
             ASSERT_TRUE(s.SaveGame(path.c_str()));
             EXPECT_EQ(ReadWholeFile(path).find("Step Shown"), std::string::npos);
             s.m_Board.GoToStart();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRig rig(m_dirA.Dir());
        CScene& s = Original(rig, c.nMode, c.nColor);
        c.play(s, *this);
        if (HasFatalFailure())
            return;
        SaveOpenAndCompare(s, c.name);
    }
}

TEST_F(ReopenedGame, RandomGames)
{
    std::mt19937 rng(20240611);
    for (int g = 0; g < 24; ++g) {
        const int nMode = g % 2;
        const int nColor = (g / 2) % 2;
        const int nPlies = 5 + static_cast<int>(rng() % 36);
        const int nUndos = g % 3 == 2 ? 1 + static_cast<int>(rng() % 3) : 0;
        const std::string what = "game " + std::to_string(g) + (nMode == 0 ? ": one player as " : ": two players, ") +
                                 (nColor == 0 ? "white" : "black") + ", " + std::to_string(nPlies) + " plies, " +
                                 std::to_string(nUndos) + " undos";
        SCOPED_TRACE(what);
        SceneRig rig(m_dirA.Dir());
        CScene& s = Original(rig, nMode, nColor);
        if (nMode == 0 && nColor == 1)
            s.StartGame();
        while (s.m_MoveTable.GetCount() < nPlies && PlayRandomMove(s, rng)) {
        }
        for (int i = 0; i < nUndos; ++i)
            s.Undo();
        SaveOpenAndCompare(s, what);
    }
}
