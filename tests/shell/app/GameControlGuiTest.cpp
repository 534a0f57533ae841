// Game control through the window's commands, as a player drives it: the players and the
// colour chosen in any order around New Game, Start Game, moves, a finished game, the
// history commands and Save As / Open. Named sequences, and a seeded random walk over the
// commands the window enables, with the game's invariants checked after every command.
// Save As and Open go through the controller's SaveGame and OpenGame, what their file
// dialogs call, under the commands' enabling rules; everything else is the view's own
// command or a click handed to the view.
//
// The random walk runs a few fixed seeds and every seed that ever failed;
// KC_GAME_CONTROL_SEEDS=<n> runs seeds 1 to n instead, with KC_GAME_CONTROL_STEPS=<n>
// commands each (60 unless set).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "GuiTest.h"
#include "game/CScene.h"
#include "platform/sound/RecordingSoundBackend.h"
#include "shell/app/CommandIds.h"
#include "shell/view/VexilView.h"

namespace fs = std::filesystem;

namespace {

using Records = std::vector<std::array<int, 4>>;

Records RecordsOf(const CArr<FigureRecord>& records)
{
    Records out;
    for (int i = 0; i < records.GetSize(); ++i)
        out.push_back({records[i].m_nType, records[i].m_nColor, records[i].m_nX, records[i].m_nY});
    return out;
}

Records RecordsOf(const CPtrArr<Figure>& figures, bool bSquares = true)
{
    Records out;
    for (int i = 0; i < figures.GetCount(); ++i) {
        const Figure* f = figures.GetAt(i);
        out.push_back({f->m_nType, f->m_nColor, bSquares ? f->m_nX : 0, bSquares ? f->m_nY : 0});
    }
    return out;
}

Records Sorted(Records r)
{
    std::sort(r.begin(), r.end());
    return r;
}

// Everything of a game that a save and a reopening must keep.
struct GameImage
{
    struct Step {
        Records figures, deletedWhite, deletedBlack;
        std::array<int, 4> lastMove{};
        int lines = 0;
        int side = 0;
        bool operator==(const Step&) const = default;
    };
    int mode = 0, colour = 0, side = 0, shown = 0, lines = 0, over = 0, parked = 0;
    std::vector<Step> steps;
    std::vector<std::string> moveList;
    Records figures;
    bool operator==(const GameImage&) const = default;
};

GameImage ImageOf(const CScene& s)
{
    const CBoard& b = s.m_Board;
    GameImage g;
    g.mode = s.m_nPlayerMode;
    g.colour = s.m_nPlayerColor;
    g.side = s.m_nCurrentMove;
    g.shown = b.m_nHistoryPos;
    g.lines = b.m_nMoveCount;
    g.over = b.m_bGameOver;
    g.parked = b.m_bGameOverParked;
    for (int i = 0; i < b.m_arrHistory.GetCount(); ++i) {
        const HistorySnapshot* p = b.m_arrHistory.GetAt(i);
        g.steps.push_back({RecordsOf(p->m_arrFigures), RecordsOf(p->m_arrDeletedWhite), RecordsOf(p->m_arrDeletedBlack),
                           {p->m_nLastMove[0], p->m_nLastMove[1], p->m_nLastMove[2], p->m_nLastMove[3]},
                           p->m_nMoveCount, p->m_nCurrentMove});
    }
    for (int i = 0; i < s.m_MoveTable.GetCount(); ++i) {
        const MoveListEntry* e = s.m_MoveTable.GetLine(i);
        std::ostringstream line;
        line << e->text.c_str() << " " << e->fromX << e->fromY << e->toX << e->toY;
        g.moveList.push_back(line.str());
    }
    g.figures = RecordsOf(b.m_arrFigures);
    return g;
}

std::string Describe(const GameImage& g)
{
    std::ostringstream out;
    out << "mode " << g.mode << " colour " << g.colour << " side " << g.side << " shown " << g.shown << " lines "
        << g.lines << " over " << g.over << " parked " << g.parked << " figures " << g.figures.size()
        << " moves " << g.moveList.size() << "; steps (lines/side/figures):";
    for (const GameImage::Step& step : g.steps)
        out << " " << step.lines << "/" << step.side << "/" << step.figures.size();
    return out.str();
}

void PrintTo(const GameImage& g, std::ostream* os)
{
    *os << Describe(g);
}

// A step's position with one move-list line played on it through the rules library: the
// figure on the line's from square moves, the longest capture chain ending on its to
// square (the first of equals) removes its figures, and a man is crowned by the chain or
// on the far row. Returns an explanation when the line is no legal move of nMover.
std::string PlayLine(const EngineEntryPoints& engine, Records& figures, Records& deletedWhite,
                     Records& deletedBlack, const MoveListEntry& line, int nMover)
{
    CPtrArr<Figure> board;
    Figure* mover = nullptr;
    for (const auto& r : figures) {
        Figure* f = board.AddNew();
        *f = Figure{r[0], r[1], r[2], r[3]};
        if (r[2] == line.fromX && r[3] == line.fromY)
            mover = f;
    }
    if (!mover)
        return "no figure stands on the from square of " + std::string(line.text.c_str());
    if (mover->m_nColor != nMover)
        return "line " + std::string(line.text.c_str()) + " moves the wrong colour";
    std::vector<XYMove> moves(kXYMoveBufferSize);
    int count = 0;
    engine.pfnGetAllMovesForSelFigure(&board, mover, moves.data(), &count);
    const XYMove* best = nullptr;
    int bestTaken = -1;
    for (int i = 0; i < count; ++i) {
        if (moves[i].m_ptTo.x != line.toX || moves[i].m_ptTo.y != line.toY)
            continue;
        int taken = 0;
        while (taken < kXYMoveMaxCaptured && moves[i].m_ptCaptured[taken].x != -1)
            ++taken;
        if (taken > bestTaken) {
            bestTaken = taken;
            best = &moves[i];
        }
    }
    if (!best)
        return "line " + std::string(line.text.c_str()) + " is no legal move";
    int type = mover->m_nType;
    if ((bestTaken > 0 && (best->m_bChangeDamka & 0xFF)) || line.toY == (nMover == 0 ? 7 : 0))
        type = 2;
    Records next;
    for (const auto& r : figures) {
        bool captured = false;
        for (int k = 0; k < bestTaken; ++k)
            captured = captured || (r[2] == best->m_ptCaptured[k].x && r[3] == best->m_ptCaptured[k].y);
        if (captured)
            (r[1] == 0 ? deletedWhite : deletedBlack).push_back({r[0], r[1], 0, 0});
        else if (r[2] == line.fromX && r[3] == line.fromY)
            next.push_back({type, r[1], line.toX, line.toY});
        else
            next.push_back(r);
    }
    figures = next;
    return "";
}

// The game's invariants; the first that fails, or "".
std::string CheckGame(const CScene& s)
{
    const CBoard& b = s.m_Board;
    const int nSteps = b.m_arrHistory.GetCount();
    const int nLines = s.m_MoveTable.GetCount();
    const bool onePlayer = s.IsOnePlayer() != 0;
    if (nSteps == 0) {
        // Only a game against the computer with the player on black, before it opens.
        if (!onePlayer || s.m_nPlayerColor != 1 || nLines != 0 || s.m_bGameRunning || s.m_nCurrentMove != 1)
            return "an empty history outside a game that waits for Start Game";
        return "";
    }
    if (b.m_nHistoryPos < 0 || b.m_nHistoryPos >= nSteps)
        return "the step shown is outside the history";

    // The board equals the step shown.
    const HistorySnapshot& shown = *b.m_arrHistory.GetAt(b.m_nHistoryPos);
    if (RecordsOf(b.m_arrFigures) != RecordsOf(shown.m_arrFigures) ||
        RecordsOf(b.m_arrDeletedWhite, false) != RecordsOf(shown.m_arrDeletedWhite) ||
        RecordsOf(b.m_arrDeletedBlack, false) != RecordsOf(shown.m_arrDeletedBlack))
        return "the board is not the step shown";
    if (!b.m_bSelected && !std::equal(b.m_nLastMove, b.m_nLastMove + 4, shown.m_nLastMove))
        return "the last move drawn is not the step's";
    if (b.m_nMoveCount != shown.m_nMoveCount)
        return "the lines shown are not the step's";

    // Step 0 is the start of the game: no line, or the computer's opening move for a player
    // on black.
    const int nFirst = b.m_arrHistory.GetAt(0)->m_nMoveCount;
    const bool opensForBlack = onePlayer && s.m_nPlayerColor == 1;
    if (nFirst != (opensForBlack ? 1 : 0) && !(opensForBlack && nSteps == 1 && nLines == 0))
        return "step 0 holds " + std::to_string(nFirst) + " lines";

    // Each step is the one before with its lines played; white opens and the colours
    // alternate line by line.
    for (int i = 1; i < nSteps; ++i) {
        const HistorySnapshot& prev = *b.m_arrHistory.GetAt(i - 1);
        const HistorySnapshot& step = *b.m_arrHistory.GetAt(i);
        const int nAdded = step.m_nMoveCount - prev.m_nMoveCount;
        if (nAdded != 1 && !(onePlayer && nAdded == 2))
            return "step " + std::to_string(i) + " adds " + std::to_string(nAdded) + " lines";
        if (step.m_nMoveCount > nLines)
            return "step " + std::to_string(i) + " has more lines than the move list";
        Records figures = RecordsOf(prev.m_arrFigures);
        Records deletedWhite = RecordsOf(prev.m_arrDeletedWhite);
        Records deletedBlack = RecordsOf(prev.m_arrDeletedBlack);
        for (int k = prev.m_nMoveCount; k < step.m_nMoveCount; ++k) {
            const std::string why =
                PlayLine(s.m_Engine, figures, deletedWhite, deletedBlack, *s.m_MoveTable.GetLine(k), k % 2);
            if (!why.empty())
                return "step " + std::to_string(i) + ": " + why;
        }
        if (Sorted(figures) != Sorted(RecordsOf(step.m_arrFigures)) ||
            Sorted(deletedWhite) != Sorted(RecordsOf(step.m_arrDeletedWhite)) ||
            Sorted(deletedBlack) != Sorted(RecordsOf(step.m_arrDeletedBlack)))
            return "step " + std::to_string(i) + " is not step " + std::to_string(i - 1) + " with its lines played";
        const MoveListEntry* last = s.m_MoveTable.GetLine(step.m_nMoveCount - 1);
        if (!std::equal(step.m_nLastMove, step.m_nLastMove + 4,
                        std::array<int, 4>{last->fromX, last->fromY, last->toX, last->toY}.begin()))
            return "step " + std::to_string(i) + " keeps another last move than its last line";
    }

    // The side to move agrees with the lines: against the computer it is the player's, on
    // the player's turn; between two players the colours alternate from white.
    if (!b.m_bGameOver) {
        const int nByLines = b.m_nMoveCount % 2;
        const bool waitsForOpening = opensForBlack && nFirst == 0;
        if (onePlayer && (s.m_nCurrentMove != s.m_nPlayerColor || (!waitsForOpening && nByLines != s.m_nPlayerColor)))
            return "against the computer the side to move is " + std::to_string(s.m_nCurrentMove) + " after " +
                   std::to_string(b.m_nMoveCount) + " lines";
        if (!onePlayer && s.m_nCurrentMove != nByLines)
            return "between two players the side to move is " + std::to_string(s.m_nCurrentMove) + " after " +
                   std::to_string(b.m_nMoveCount) + " lines";
    }
    return "";
}

// Saved games go to memory where there is a memory file system: a save syncs its file.
fs::path TempDir()
{
    std::random_device rd;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("kc-control-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

// "C3" -> (2, 2).
std::array<int, 2> Square(const char* name)
{
    return {name[0] - 'A', name[1] - '1'};
}

class GameControlTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_dir = TempDir();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A command as the window carries it: only when it is enabled. False when it is not.
    bool Command(int id)
    {
        if (!View()->IsCommandEnabled(id))
            return false;
        View()->RunCommand(id);
        return WaitUntilIdle();
    }

    // Two clicks through the view; true when the move list grew.
    bool Move(const char* from, const char* to)
    {
        const int lines = Scene().m_MoveTable.GetCount();
        const auto a = Square(from);
        const auto b = Square(to);
        ClickSquare(a[0], a[1], Click::Event);
        ClickSquare(b[0], b[1], Click::Event);
        EXPECT_TRUE(WaitUntilIdle());
        return Scene().m_MoveTable.GetCount() > lines;
    }

    // Save As to a new file, then the game as a second controller opens it from there.
    GameImage Reopened()
    {
        const std::string path = (m_dir / ("game" + std::to_string(++m_nSaves) + ".chr")).string();
        EXPECT_TRUE(View()->IsCommandEnabled(ID_FILE_SAVE_AS));
        EXPECT_TRUE(Scene().SaveGame(path.c_str()));
        RecordingSoundBackend sound;
        SceneEnv env;
        env.programDir = m_folder.Path();
        env.settingsPath = m_dir / "reader.ini";
        env.pSoundBackend = &sound;
        CScene reader(env);
        EXPECT_TRUE(reader.Init());
        EXPECT_TRUE(reader.OpenGame(path.c_str()));
        return ImageOf(reader);
    }

    // Opens a saved game of these figures alone (no step, no line), under the settings
    // of the game on the board, with white to move between two players.
    void OpenPosition(const Records& figures)
    {
        const fs::path path = m_dir / "position.chr";
        ASSERT_TRUE(Scene().SaveGame(path.c_str()));
        std::ifstream in(path);
        std::string text;
        std::string line;
        std::ostringstream value;
        value << figures.size() << " ";
        for (const auto& f : figures)
            value << f[0] << " " << f[1] << " " << f[2] << " " << f[3] << " ";
        value << "0 0 0 0";
        while (std::getline(in, line)) {
            if (line.rfind("Figures=", 0) == 0)
                line = "Figures=" + value.str();
            else if (line.rfind("Current Move=", 0) == 0)
                line = "Current Move=" + std::to_string(Scene().IsOnePlayer() ? Scene().m_nPlayerColor : 0);
            text += line + "\n";
        }
        in.close();
        std::ofstream(path) << text;
        ASSERT_TRUE(View()->IsCommandEnabled(ID_FILE_OPEN));
        ASSERT_TRUE(Scene().OpenGame(path.c_str()));
        View()->Redraw();
    }

    fs::path m_dir;
    int m_nSaves = 0;
};

// ---- Named sequences --------------------------------------------------------------------

constexpr int kLose = -1;  // white (the player) loses to the computer from a set position
constexpr int kMove = -2;

struct Action {
    int what;  // a command id, kLose or kMove
    const char* from = nullptr;
    const char* to = nullptr;
    bool taken = true;  // for a move: whether the board takes it
};

struct Sequence {
    const char* name;
    std::vector<Action> actions;
    int side;        // the side to move at the end
    int steps;       // history steps at the end
    int lines;       // move-list lines at the end
    bool undoToStart;  // Go to Start then shows the starting position with no line
};

void PrintTo(const Sequence& seq, std::ostream* os)
{
    *os << seq.name;
}

Action Cmd(int id)
{
    return {id};
}
Action Play(const char* from, const char* to, bool taken = true)
{
    return {kMove, from, to, taken};
}

const Sequence kSequences[] = {
    // White opens a game between two players, whichever colour was chosen before.
    {"BlackThenTwoPlayers",
     {Cmd(ID_SELECTGAMECOLOR_BLACK), Cmd(ID_SETTINGS_TWOPLAYERS), Play("B6", "C5", false), Play("C3", "D4"),
      Play("B6", "C5")},
     0, 3, 2, true},
    {"TwoPlayersThenBlack",
     {Cmd(ID_SETTINGS_TWOPLAYERS), Cmd(ID_SELECTGAMECOLOR_BLACK), Play("B6", "C5", false), Play("C3", "D4")},
     1, 2, 1, true},
    // The first turn enters the history when the colour changes after New Game.
    {"BlackNewGameWhite",
     {Cmd(ID_SELECTGAMECOLOR_BLACK), Cmd(ID_FILE_NEW), Cmd(ID_SELECTGAMECOLOR_WHITE), Play("C3", "D4")}, 0, 2, 2,
     true},
    {"BlackNewGameTwoPlayers",
     {Cmd(ID_SELECTGAMECOLOR_BLACK), Cmd(ID_FILE_NEW), Cmd(ID_SETTINGS_TWOPLAYERS), Play("B6", "C5", false),
      Play("C3", "D4")},
     1, 2, 1, true},
    // After a finished game another colour or the other players begin the next game.
    {"LostThenBlack", {Cmd(kLose), Cmd(ID_SELECTGAMECOLOR_BLACK)}, 1, 0, 0, false},
    {"LostThenBlackThenStartGame", {Cmd(kLose), Cmd(ID_SELECTGAMECOLOR_BLACK), Cmd(ID_ACTIONS_STARTGAME)}, 1, 1, 1,
     false},
    {"LostThenTwoPlayers", {Cmd(kLose), Cmd(ID_SETTINGS_TWOPLAYERS), Play("C3", "D4")}, 1, 2, 1, true},
    // The same colour again changes nothing: the finished game stays, with its history.
    {"LostThenWhiteAgain", {Cmd(kLose), Cmd(ID_SELECTGAMECOLOR_WHITE), Cmd(ID_EDIT_UNDO)}, 0, 2, 0, true},
};

class GameControlSequence : public GameControlTest, public testing::WithParamInterface<Sequence>
{
};

TEST_P(GameControlSequence, KeepsTheSideToMoveAndTheHistory)
{
    const Sequence& seq = GetParam();
    ASSERT_TRUE(Command(ID_SETTINGS_ANIMATION));  // off: the computer's replies come at once
    for (const Action& a : seq.actions) {
        if (a.what == kMove) {
            EXPECT_EQ(Move(a.from, a.to), a.taken) << a.from << " - " << a.to;
        } else if (a.what == kLose) {
            // A white man on A3 against a black king on D6 (and a man on H8): the king takes it.
            ASSERT_NO_FATAL_FAILURE(OpenPosition({{1, 0, 0, 2}, {2, 1, 3, 5}, {1, 1, 7, 7}}));
            ASSERT_TRUE(Move("A3", "B4"));
            ASSERT_EQ(Scene().m_Board.m_bGameOver, 1);
            EXPECT_EQ(m_dialogs->m_shown.size(), 1u);  // the result
        } else {
            EXPECT_TRUE(Command(a.what)) << "command " << a.what << " is not enabled";
        }
        EXPECT_EQ(CheckGame(Scene()), "") << Describe(ImageOf(Scene()));
    }
    CScene& s = Scene();
    EXPECT_EQ(s.m_nCurrentMove, seq.side);
    EXPECT_EQ(s.m_Board.m_arrHistory.GetCount(), seq.steps);
    EXPECT_EQ(s.m_Board.m_nMoveCount, seq.lines);
    EXPECT_EQ(Reopened(), ImageOf(s));
    if (seq.undoToStart) {
        ASSERT_TRUE(Command(ID_MOVES_GOTOSTART));
        EXPECT_EQ(s.m_Board.m_nHistoryPos, 0);
        EXPECT_EQ(s.m_Board.m_nMoveCount, 0);
        EXPECT_EQ(s.m_nCurrentMove, s.IsOnePlayer() ? s.m_nPlayerColor : 0);
        EXPECT_EQ(CheckGame(s), "");
        EXPECT_EQ(Reopened(), ImageOf(s));
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, GameControlSequence, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// ---- A seeded random walk -----------------------------------------------------------

// Commands the walk chooses from, with their weights; moves and clicks have their own.
struct Weighted {
    int id;
    int weight;
};
constexpr int kPlayMove = -10;   // two clicks that play a legal move of the side to move
constexpr int kClickAny = -11;   // a click on any square
constexpr int kSaveOpen = -12;   // Save As, then Open of that file
constexpr int kEndgame = -13;    // Open of a saved game with a few figures
const Weighted kWalk[] = {
    {kPlayMove, 24}, {kClickAny, 3}, {kSaveOpen, 2}, {kEndgame, 2},
    {ID_SETTINGS_ONEPLAYER, 2}, {ID_SETTINGS_TWOPLAYERS, 2}, {ID_SELECTGAMECOLOR_WHITE, 2},
    {ID_SELECTGAMECOLOR_BLACK, 2}, {ID_FILE_NEW, 1}, {ID_ACTIONS_STARTGAME, 3}, {ID_EDIT_UNDO, 5},
    {ID_MOVES_REDO, 3}, {ID_MOVES_REDO_KEY, 1}, {ID_MOVES_GOTOSTART, 2}, {ID_MOVES_GOTOEND, 2},
    {ID_MOVES_PLAY, 1}, {ID_FILE_SAVE, 1},
};

// The walks of the normal run: a few seeds, then every seed that ever failed, with the
// number of commands it took to fail.
struct WalkCase {
    unsigned seed;
    int steps;
};
constexpr WalkCase kWalks[] = {
    {1, 60}, {2, 60}, {3, 60},
    {137, 90},  // saved after Undo on a position that a later step repeats: reopened on that step
};

class GameControlWalk : public GameControlTest
{
protected:
    // Runs one walk from the window as the program starts; "" when every invariant held,
    // else the seed, the command and what went wrong.
    std::string Walk(unsigned seed, int nSteps)
    {
        std::mt19937 rng(seed);
        auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        int total = 0;
        for (const Weighted& w : kWalk)
            total += w.weight;
        // The computer's replies come at once; a small window with a plain scene draws its
        // frames quickly.
        for (int id : {ID_SETTINGS_ANIMATION, ID_SETTINGS_SKY, ID_SETTINGS_MIRROR, ID_SETTINGS_SHADOWS})
            if (!Command(id))
                return "the scene's settings cannot be changed";
        Frame()->Maximize(false);
        Frame()->SetClientSize(360, 300);
        Pump(100);
        std::string trail;
        for (int step = 0; step < nSteps; ++step) {
            int pick = below(total);
            int what = kWalk[0].id;
            for (const Weighted& w : kWalk) {
                if (pick < w.weight) {
                    what = w.id;
                    break;
                }
                pick -= w.weight;
            }
            std::string done;
            if (what == kPlayMove) {
                done = PlayRandomMove(below);
            } else if (what == kClickAny) {
                const int x = below(8), y = below(8);
                ClickSquare(x, y, Click::Event);
                done = "click " + std::to_string(x) + std::to_string(y);
            } else if (what == kSaveOpen) {
                if (!View()->IsCommandEnabled(ID_FILE_SAVE_AS) || !View()->IsCommandEnabled(ID_FILE_OPEN))
                    continue;
                const GameImage before = ImageOf(Scene());
                const std::string path = (m_dir / "walk.chr").string();
                if (!Scene().SaveGame(path.c_str()) || !Scene().OpenGame(path.c_str()))
                    return "seed " + std::to_string(seed) + ": Save As then Open failed";
                View()->Redraw();
                done = "save as, open";
                if (ImageOf(Scene()) != before)
                    return Failure(seed, step, trail + done, "the game opened is not the game saved: " +
                                                                 Describe(before));
            } else if (what == kEndgame) {
                if (!View()->IsCommandEnabled(ID_FILE_OPEN))
                    continue;
                OpenPosition(RandomEndgame(below));
                done = "open an endgame";
            } else if (what == ID_MOVES_PLAY) {
                if (!View()->IsCommandEnabled(ID_MOVES_PLAY))
                    continue;
                View()->RunCommand(ID_MOVES_PLAY);
                // Stopped at once or after its first step.
                Pump(below(2) * (CVexilView::kReplayMs + 20));
                View()->RunCommand(ID_STOP_THINKING);
                WaitUntilIdle();
                done = "play";
            } else {
                if (!Command(what))
                    continue;
                done = "command " + std::to_string(what);
            }
            if (::testing::Test::HasFatalFailure())
                return Failure(seed, step, trail + done, "a fatal failure");
            trail += done + "; ";
            if (trail.size() > 2000)
                trail.erase(0, trail.size() - 2000);
            const std::string why = CheckGame(Scene());
            if (!why.empty())
                return Failure(seed, step, trail, why);
            const GameImage reopened = Reopened();
            if (reopened != ImageOf(Scene()))
                return Failure(seed, step, trail, "the game reopens as " + Describe(reopened));
        }
        return "";
    }

    std::string Failure(unsigned seed, int step, const std::string& trail, const std::string& why)
    {
        return "seed " + std::to_string(seed) + ", command " + std::to_string(step) + ": " + why +
               "\n  game: " + Describe(ImageOf(Scene())) + "\n  commands: " + trail;
    }

    // Clicks a figure of the side to move, then one of its destinations when it has any.
    template <typename Below>
    std::string PlayRandomMove(Below& below)
    {
        CBoard& b = Scene().m_Board;
        std::vector<std::array<int, 2>> own;
        for (int i = 0; i < b.m_arrFigures.GetCount(); ++i) {
            const Figure* f = b.m_arrFigures.GetAt(i);
            if (f->m_nColor == Scene().m_nCurrentMove)
                own.push_back({f->m_nX, f->m_nY});
        }
        if (own.empty())
            return "no figure to move";
        std::string done = "move";
        for (int tries = 0; tries < 4; ++tries) {
            const auto from = own[below(static_cast<int>(own.size()))];
            ClickSquare(from[0], from[1], Click::Event);
            done += " " + std::to_string(from[0]) + std::to_string(from[1]);
            if (!b.m_bSelected || b.m_arrPossibleMoves.GetSize() == 0)
                continue;
            const XYPoint to = b.m_arrPossibleMoves[below(b.m_arrPossibleMoves.GetSize())];
            ClickSquare(to.x, to.y, Click::Event);
            WaitUntilIdle();
            return done + "-" + std::to_string(to.x) + std::to_string(to.y);
        }
        return done;
    }

    // Two to six figures on dark squares, both colours, men off their crowning rows.
    template <typename Below>
    Records RandomEndgame(Below& below)
    {
        Records figures;
        const int n = 2 + below(5);
        while (static_cast<int>(figures.size()) < n) {
            const int colour = figures.size() < 2 ? static_cast<int>(figures.size()) : below(2);
            const int type = below(4) == 0 ? 2 : 1;
            const int y = below(8);
            const int x = 2 * below(4) + (y % 2);
            if (type == 1 && y == (colour == 0 ? 7 : 0))
                continue;
            if (std::any_of(figures.begin(), figures.end(), [&](const auto& f) { return f[2] == x && f[3] == y; }))
                continue;
            figures.push_back({type, colour, x, y});
        }
        return figures;
    }
};

int EnvNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

TEST_F(GameControlWalk, RandomCommandsKeepTheGameWhole)
{
    std::vector<WalkCase> walks(std::begin(kWalks), std::end(kWalks));
    if (const int n = EnvNumber("KC_GAME_CONTROL_SEEDS", 0); n > 0) {
        walks.clear();
        for (int i = 1; i <= n; ++i)
            walks.push_back({static_cast<unsigned>(i), EnvNumber("KC_GAME_CONTROL_STEPS", 60)});
    }
    for (size_t i = 0; i < walks.size(); ++i) {
        if (i > 0) {
            // Every walk starts from the program as it starts.
            AppTest::TearDown();
            std::error_code ec;
            fs::remove(m_folder.SettingsFile(), ec);
            AppTest::SetUp();
        }
        const std::string failure = Walk(walks[i].seed, walks[i].steps);
        EXPECT_EQ(failure, "");
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

}  // namespace
