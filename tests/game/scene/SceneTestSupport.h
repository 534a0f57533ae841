// Test support for the game controller: a scratch program folder, recording stand-ins
// for the user interface and the drawing side, a hand-driven clock, and clicks on squares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/CScene.h"
#include "game/SceneSeams.h"
#include "sound/RecordingSoundBackend.h"

// A scratch folder, removed with everything in it afterwards.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Dir() const { return m_path; }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

std::string ReadWholeFile(const std::string& path);

// The rules library built beside the tests.
std::filesystem::path EnginePath();

class RecordingUi : public ISceneUi
{
public:
    void ShowMessage(const std::string& strText) override { m_messages.push_back(strText); }
    void ShowResult(const std::string& strText) override;
    void SetTitle(const std::string& strTitle) override { m_titles.push_back(strTitle); }
    void Redraw() override { ++m_nRedraws; }

    std::vector<std::string> m_messages;
    std::vector<std::string> m_results;
    std::vector<std::string> m_titles;
    int m_nRedraws = 0;
    // The sound calls already made when each result was shown.
    const RecordingSoundBackend* m_pSound = nullptr;
    std::vector<std::vector<std::string>> m_soundsAtResult;
    // The scene's game-over mark as each result was shown.
    const CScene* m_pScene = nullptr;
    std::vector<int> m_gameOverAtResult;
};

class RecordingGraphics : public ISceneGraphics
{
public:
    void ResetCamera() override { m_calls.push_back("ResetCamera"); }
    int InitGL() override
    {
        m_calls.push_back("InitGL");
        return 1;
    }
    void CreateClockFont() override { m_calls.push_back("CreateClockFont"); }
    void DeleteClockFont() override { m_calls.push_back("DeleteClockFont"); }
    void SetWhiteView() override { m_calls.push_back("SetWhiteView"); }
    void SetBlackView() override { m_calls.push_back("SetBlackView"); }
    void ApplyCamera() override { m_calls.push_back("ApplyCamera"); }
    void Render() override { m_calls.push_back("Render"); }
    void SelectSky(int n) override { m_calls.push_back("SelectSky " + std::to_string(n)); }
    bool SetBackgroundImage(const std::string& strPath) override
    {
        m_calls.push_back("SetBackgroundImage " + strPath);
        return m_bPictureLoads;
    }
    void AnimateMove(Figure*, Figure*, int nToX, int nToY) override
    {
        m_calls.push_back("AnimateMove " + std::to_string(nToX) + " " + std::to_string(nToY));
    }

    std::vector<std::string> m_calls;
    bool m_bPictureLoads = true;
};

// One controller in a scratch program folder, with recording seams and a clock the test
// moves by hand. The settings file is the folder's KreloCheckers.INI.
struct SceneRig
{
    explicit SceneRig(const std::filesystem::path& programDir, bool bWithGraphics = false);

    // Builds the scene (and runs Init when asked); destroys an earlier one first, which
    // writes its settings file.
    CScene& Make(bool bInit = true);
    void Destroy() { m_pScene.reset(); }
    CScene& operator*() { return *m_pScene; }
    CScene* operator->() { return m_pScene.get(); }

    std::filesystem::path m_programDir;
    std::filesystem::path m_enginePath;
    RecordingUi m_ui;
    RecordingGraphics m_graphics;
    bool m_bWithGraphics;
    RecordingSoundBackend m_sound;
    uint32_t m_nNowMs = 100000;
    std::vector<int> m_randoms;  // handed out in turn by the random source; empty: the scene's own
    std::unique_ptr<CScene> m_pScene;
};

// The text with its first from replaced by to (a test failure when there is no from).
std::string Replace(std::string text, const std::string& from, const std::string& to);
// The value as the text store hands it to its reader: trailing blanks, TABs (and here the
// line end) cut.
std::string Trimmed(std::string s);

// The text with the first number of the key's line (as written: "\nKey=value\n") made bad,
// and the rest of its value kept: "Camera Position=bad 8.000000 8.000000".
std::string WithFirstNumber(const std::string& text, const std::string& key, const std::string& bad);

// Texts that are no whole number for an integer setting: the value of "Game Level=xyz".
extern const std::vector<std::string> kNotWholeNumbers;
// Texts that are no decimal number for a float setting: the value of "YAngle=1.5abc".
extern const std::vector<std::string> kNotNumbers;

// The seeds of a seeded random test: a fixed few, or 1 to N when KC_SEEDS=N is set.
std::vector<uint32_t> TestSeeds();

// The 27 settings of a scene as the text store writes them (through a file in dir).
std::string SettingsText(CScene& scene, const ScratchDir& dir);

// What a refused file must leave of the game in place: the board with its steps and move
// list, the step shown and its last move, the side to move and every other setting,
// whether the game runs or is over, the clocks, the game's file and the window title.
struct GameInPlace
{
    FiguresImage board;
    std::string settings;
    std::vector<int> state;  // step shown, move count, last move, running, over, parked, clock running
    int toMove = 0;          // the side to move (among the settings too, named on its own)
    std::vector<int> clocks;  // white's and black's hours, minutes, seconds
    std::string gameFile;
    std::vector<std::string> titles;
};
GameInPlace TakeGameInPlace(CScene& scene, const SceneRig& rig, const ScratchDir& dir);
// The parts of the game in place that differ, named; empty when none does.
std::string GameInPlaceChanges(const GameInPlace& before, const GameInPlace& after);

// A click inside square (x, y) through the board's own picking, the eye straight above.
void ClickSquare(CScene& scene, int x, int y);
// "C3" -> (2, 2).
void ClickSquare(CScene& scene, const char* pszSquare);
void PlayMove(CScene& scene, const char* pszFrom, const char* pszTo);

// A figure of a test position: type 1 man, 2 king; colour 0 white, 1 black; "C3".
struct TestFigure
{
    int nType;
    int nColor;
    const char* pszSquare;
};
// Puts the figures on the board as a game's only position (no captured figures, an empty
// move list), through the controller's own loading of a board.
void SetPosition(CScene& scene, const std::vector<TestFigure>& figures);

// The figure records of a new game, in the board's order.
std::vector<FiguresRecord> NewGameRecords();

// Plays the first legal move of the side to move; false when there is none.
bool PlayAnyMove(CScene& scene);
