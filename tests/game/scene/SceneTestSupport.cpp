/*
 * Backs the scene tests with a scratch folder, a rig and the helpers the tests call. ScratchDir
 * makes a unique folder under the system temp path and removes it with its contents. SceneRig
 * builds a CScene whose clock, random source, sound, user interface and optional graphics all come
 * from the rig, so Make must run before any click or snapshot. Clicks enter through the board's
 * own picking, so they exercise the same path as a real click. TakeGameInPlace and
 * GameInPlaceChanges compare a snapshot taken before an action with one taken after it and name
 * each part that differs.
 */
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

#include "foundation/VectorMath.h"

namespace fs = std::filesystem;

ScratchDir::ScratchDir()
{
    std::string tmpl = (fs::temp_directory_path() / "kc-scene-XXXXXX").string();
    // mkdtemp rewrites the trailing six X in place, so the buffer must be writable and the
    // template must end in exactly six X.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_path, ec);
}

std::string ScratchDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::string p = Path(name);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // whole before its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::string ScratchDir::Read(const std::string& name) const
{
    return ReadWholeFile(Path(name));
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path EnginePath()
{
    return KC_ENGINE_PATH;
}

void RecordingUi::ShowResult(const std::string& strText)
{
    m_results.push_back(strText);
    // A copy of the sound calls made so far, so a test can check which sounds came before the
    // result; an empty list when no backend is attached.
    m_soundsAtResult.push_back(m_pSound ? m_pSound->m_arrCalls : std::vector<std::string>());
    // -1 marks a result shown while no scene was attached.
    m_gameOverAtResult.push_back(m_pScene ? m_pScene->m_Board.m_bGameOver : -1);
}

SceneRig::SceneRig(const fs::path& programDir, bool bWithGraphics)
    : m_programDir(programDir), m_enginePath(EnginePath()), m_bWithGraphics(bWithGraphics)
{
    m_ui.m_pSound = &m_sound;
}

CScene& SceneRig::Make(bool bInit)
{
    // The old scene is destroyed before the new one is built on the same folder, so the new scene
    // reads the settings the old one wrote.
    m_pScene.reset();
    SceneEnv env;
    env.programDir = m_programDir;
    env.enginePath = m_enginePath;
    // The lambda reads m_nNowMs at each call, so a test moves time by assigning it; the rig must
    // outlive the scene.
    env.clockMs = [this] { return m_nNowMs; };
    // With no queued numbers random15 stays unset and the scene uses its own source; otherwise
    // each call takes the front number.
    if (!m_randoms.empty()) {
        env.random15 = [this] {
            const int n = m_randoms.front();
            m_randoms.erase(m_randoms.begin());
            return n;
        };
    }
    env.pSoundBackend = &m_sound;
    env.pUi = &m_ui;
    env.pGraphics = m_bWithGraphics ? &m_graphics : nullptr;
    m_pScene = std::make_unique<CScene>(env);
    // Set before Init, so results shown during Init record this scene's game-over mark.
    m_ui.m_pScene = m_pScene.get();
    if (bInit)
        m_pScene->Init();
    return *m_pScene;
}

void ClickSquare(CScene& scene, int x, int y)
{
    // Off the square's diagonal: a point on the edge between its two triangles is in neither.
    Vec3 centre{float(x - 4) + 0.37f, float(y - 4) + 0.61f, 0.0f};
    TransformPoint4x4(&centre, &centre, scene.m_mtBoard);
    // The eye and the point share x and y, so the ray runs straight down through the square.
    const Vec3 eye{centre.x, centre.y, 10.0f};
    const Vec3 point{centre.x, centre.y, 5.0f};
    scene.m_Board.OnClick(point, eye);
}

void ClickSquare(CScene& scene, const char* pszSquare)
{
    ClickSquare(scene, pszSquare[0] - 'A', pszSquare[1] - '1');
}

void PlayMove(CScene& scene, const char* pszFrom, const char* pszTo)
{
    ClickSquare(scene, pszFrom);
    ClickSquare(scene, pszTo);
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // A missing from is recorded as a test failure and the text is returned unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string WithFirstNumber(const std::string& text, const std::string& key, const std::string& bad)
{
    // The leading line feed keeps a key from matching inside another key's name or value.
    const std::string head = "\n" + key + "=";
    const size_t at = text.find(head);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    const size_t valueAt = at + head.size();
    const size_t end = std::min(text.find('\n', valueAt), text.size());
    // For "Camera Position=1.0 8.0 8.0", firstEnd is the first blank, so only "1.0" is replaced; a
    // value with no blank is replaced whole.
    const size_t firstEnd = std::min(text.find(' ', valueAt), end);
    return text.substr(0, valueAt) + bad + text.substr(firstEnd);
}

std::string Trimmed(std::string s)
{
    // Unlike the store, line feeds are cut too.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n'))
        s.pop_back();
    return s;
}

const std::vector<std::string> kNotWholeNumbers = {
    "xyz", "3abc", "", " \t ", "+", "-", "1.5", "99999999999", "-2147483649", " 1x", "1 1", "0x1", "+-1",
    "\x01\x02\xfe\xff", "1\x7f",
};

const std::vector<std::string> kNotNumbers = {
    "x", "1.5abc", "1,5", "", " \t ", "+", ".5", "3.", "1e", "1.e5", "0x1", "--1", "INF", "infinity", "nan(1)",
    " x", "1 1", "1.5.5", "\x01\x02\xfe\xff", "1\x7f",
};

std::vector<uint32_t> TestSeeds()
{
    std::vector<uint32_t> seeds = {1, 2, 3, 4, 5, 6};
    // A value atoi cannot read gives 0 and keeps the six fixed seeds; KC_SEEDS=3 gives 1, 2, 3.
    if (const char* pszCount = std::getenv("KC_SEEDS"); pszCount && std::atoi(pszCount) > 0) {
        seeds.clear();
        for (int i = 1; i <= std::atoi(pszCount); ++i)
            seeds.push_back(static_cast<uint32_t>(i));
    }
    return seeds;
}

std::string SettingsText(CScene& scene, const ScratchDir& dir)
{
    CFileStorage store;
    // The store can only save to a path, so the text goes through a file that each call
    // overwrites.
    store.SetHeader(kSettingsHeader);
    BindSceneSettings(&store, scene);
    const std::string path = dir.Path("settings-snapshot.txt");
    store.Save(path.c_str());
    return ReadWholeFile(path);
}

GameInPlace TakeGameInPlace(CScene& scene, const SceneRig& rig, const ScratchDir& dir)
{
    const CBoard& b = scene.m_Board;
    GameInPlace g;
    g.board = scene.CaptureBoard();
    g.settings = SettingsText(scene, dir);
    // Same order as the fields named in GameInPlace::state.
    g.state = {b.m_nHistoryPos,  b.m_nMoveCount,   b.m_nLastMove[0],   b.m_nLastMove[1],       b.m_nLastMove[2],
               b.m_nLastMove[3], scene.m_bGameRunning, b.m_bGameOver, b.m_bGameOverParked, scene.IsClockRunning()};
    g.toMove = scene.m_nCurrentMove;
    for (const SceneClock* c : {&scene.m_stWhite, &scene.m_stBlack})
        g.clocks.insert(g.clocks.end(), {c->wHour, c->wMinute, c->wSecond});
    g.gameFile = scene.m_strGameFile.c_str();
    g.titles = rig.m_ui.m_titles;
    return g;
}

std::string GameInPlaceChanges(const GameInPlace& before, const GameInPlace& after)
{
    std::string changes;
    // Names are joined with ", " in the order checked, as in "the history, the clocks".
    auto note = [&](bool bSame, const char* what) {
        if (!bSame)
            changes += std::string(changes.empty() ? "" : ", ") + what;
    };
    note(before.board.figures == after.board.figures && before.board.deletedBlack == after.board.deletedBlack &&
             before.board.deletedWhite == after.board.deletedWhite,
         "the position");
    note(before.board.history == after.board.history, "the history");
    note(before.board.moves == after.board.moves, "the move list");
    note(before.settings == after.settings, "the settings");
    note(before.toMove == after.toMove, "the side to move");
    note(before.state == after.state, "the step shown, running or over");
    note(before.clocks == after.clocks, "the clocks");
    note(before.gameFile == after.gameFile, "the game's file");
    note(before.titles == after.titles, "the title");
    return changes;
}

void SetPosition(CScene& scene, const std::vector<TestFigure>& figures)
{
    FiguresImage image;
    for (const TestFigure& f : figures)
        image.figures.push_back({f.nType, f.nColor, f.pszSquare[0] - 'A', f.pszSquare[1] - '1'});
    scene.CommitBoard(image);
}

std::vector<FiguresRecord> NewGameRecords()
{
    // Rows 0 to 2 hold the first 12 records on squares where x + y is even; rows 5 to 7 hold the
    // other 12.
    static const int kSquares[24][2] = {
        {0, 0}, {2, 0}, {4, 0}, {6, 0}, {1, 1}, {3, 1}, {5, 1}, {7, 1}, {0, 2}, {2, 2}, {4, 2}, {6, 2},
        {1, 7}, {3, 7}, {5, 7}, {7, 7}, {0, 6}, {2, 6}, {4, 6}, {6, 6}, {1, 5}, {3, 5}, {5, 5}, {7, 5},
    };
    std::vector<FiguresRecord> records;
    for (int i = 0; i < 24; ++i)
        records.push_back({1, i < 12 ? 0 : 1, kSquares[i][0], kSquares[i][1]});
    return records;
}

bool PlayAnyMove(CScene& scene)
{
    CBoard& board = scene.m_Board;
    const int nToMove = scene.m_nCurrentMove;
    const int nLines = scene.m_MoveTable.GetCount();
    // Figures are tried in board order; the first one of the side to move that selects with a
    // possible move is used.
    for (int i = 0; i < board.m_arrFigures.GetCount(); ++i) {
        const Figure* f = board.m_arrFigures.GetAt(i);
        if (!f || f->m_nColor != nToMove)
            continue;
        ClickSquare(scene, f->m_nX, f->m_nY);
        if (board.m_bSelected && board.m_arrPossibleMoves.GetSize() > 0) {
            const XYPoint to = board.m_arrPossibleMoves[0];
            ClickSquare(scene, to.x, to.y);
            // Success is judged by the move table growing, so a second click that does not
            // complete a move returns false without trying other figures.
            return scene.m_MoveTable.GetCount() > nLines;
        }
    }
    return false;
}
