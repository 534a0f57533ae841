// Saved games whose "Figures" value was damaged after the program wrote it: refused with a
// message that names the file and the key while the game in place stays as it was, or,
// where the damage leaves a value the program can stand by (cut off in its history), opened
// with what it holds, the position shown as the history's last step and the user told of
// the cut. A file cut before its value holds no game and is refused. Seeded random damage
// tests stand beside the named cases: their seeds are printed, KC_SEEDS=N runs seeds 1 to N
// instead of the fixed few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "foundation/NumberText.h"

namespace {

constexpr const char* kKey = "\nFigures=";

// The "Figures" value of a saved game's text, without its line end.
std::string ValueOf(const std::string& file)
{
    const size_t at = file.find(kKey) + std::strlen(kKey);
    return file.substr(at, file.find('\n', at) - at);
}

// The file with the value of its "Figures" line replaced, and the line end after it.
std::string WithValue(const std::string& file, const std::string& value, const std::string& lineEnd = "\n")
{
    const size_t at = file.find(kKey) + std::strlen(kKey);
    return file.substr(0, at) + value + lineEnd + file.substr(file.find('\n', at) + 1);
}

// ---- random damage ------------------------------------------------------------------

struct Span
{
    size_t at;
    size_t size;
};

// The number words a value begins with, up to the first line of its move list.
std::vector<Span> NumberWords(const std::string& value)
{
    std::vector<Span> words;
    for (size_t at = 0; at < value.size();) {
        const size_t end = std::min(value.find(' ', at), value.size());
        int32_t n = 0;
        if (numtext::ReadWholeInt(value.data() + at, end - at, &n) != numtext::WholeInt::Number)
            break;
        words.push_back({at, end - at});
        at = end + 1;
    }
    return words;
}

// The four number fields of every move-list line: those after each line's text.
std::vector<Span> LineNumbers(const std::string& value, const std::vector<Span>& words)
{
    std::vector<Span> fields;
    size_t at = words.back().at + words.back().size + 1;  // the first line's text
    for (int field = 0; at < value.size(); ++field) {
        const size_t end = std::min(value.find('\t', at), value.size());
        if (field % 5 != 0)
            fields.push_back({at, end - at});
        at = end + 1;
    }
    return fields;
}

// Which of the number words are counts, by the structure of the saved image.
std::vector<size_t> CountWords(const FiguresImage& image)
{
    std::vector<size_t> counts;
    size_t word = 0;
    auto list = [&](size_t records) {
        counts.push_back(word);
        word += 1 + 4 * records;
    };
    list(image.figures.size());
    list(image.deletedBlack.size());
    list(image.deletedWhite.size());
    counts.push_back(word++);
    for (const FiguresStep& step : image.history) {
        word += 4;
        list(step.figures.size());
        list(step.deletedWhite.size());
        list(step.deletedBlack.size());
    }
    counts.push_back(word);  // the move-list count
    return counts;
}

// One random damage of a value the program wrote; what tells what was done, lineEnd what
// follows the value in the file (the program writes a line feed, a damage may leave none).
std::string Damage(const std::string& value, const FiguresImage& image, std::mt19937& rng, std::string& what,
                   std::string& lineEnd)
{
    lineEnd = "\n";
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const std::vector<Span> words = NumberWords(value);
    const std::vector<Span> fields = LineNumbers(value, words);
    std::string v = value;
    switch (pick(9)) {
    case 0: {
        static const char* const kJunk[] = {"x", "12x", "", "-", "1.5", "\x01\xfe", "99999999999",
                                            "0x1F", "+-1", "\x80", "seven", "3\x7f"};
        const bool bLine = !fields.empty() && pick(4) == 0;
        const Span w = bLine ? fields[pick(fields.size())] : words[pick(words.size())];
        const char* pszJunk = kJunk[pick(std::size(kJunk))];
        v.replace(w.at, w.size, pszJunk);
        what = "the word at " + std::to_string(w.at) + " made \"" + pszJunk + "\"";
        break;
    }
    case 1: {
        const std::vector<size_t> counts = CountWords(image);
        const Span w = words[counts[pick(counts.size())]];
        const int64_t old = std::stoll(value.substr(w.at, w.size));
        const int64_t changes[] = {1, 2, 7, 700000, -1, INT32_MAX - old};
        const int64_t now = old + changes[pick(std::size(changes))];
        v.replace(w.at, w.size, std::to_string(now));
        what = "the count at " + std::to_string(w.at) + " made " + std::to_string(now);
        break;
    }
    case 2: {
        const Span w = words[pick(words.size())];
        v.erase(w.at, w.size + 1);
        what = "the word at " + std::to_string(w.at) + " deleted";
        break;
    }
    case 3: {
        const Span w = words[pick(words.size())];
        const std::string word = std::to_string(static_cast<int>(pick(30)) - 5) + " ";
        v.insert(w.at, word);
        what = "\"" + word + "\" put in at " + std::to_string(w.at);
        break;
    }
    case 4: {
        const size_t at = pick(v.size());
        char c = '\n';
        while (c == '\n' || c == '\r' || c == '\0')
            c = static_cast<char>(pick(256));
        v[at] = c;
        what = "byte " + std::to_string(at) + " made " + std::to_string(static_cast<unsigned char>(c));
        break;
    }
    case 5: {
        const size_t at = pick(v.size());
        v.resize(at);
        what = "cut at " + std::to_string(at);
        break;
    }
    case 6: {
        const size_t at = pick(words.size()) == 0 ? 0 : words[pick(words.size())].at;
        v.insert(at, " ");
        what = "a blank put in at " + std::to_string(at);
        break;
    }
    case 7: {
        // The file ends right after a word of the value (a number, or a word of a move-list
        // line), with no line end.
        std::vector<size_t> ends;
        for (size_t at = 1; at <= value.size(); ++at)
            if (value[at - 1] != ' ' && value[at - 1] != '\t' && (at == value.size() || value[at] == ' ' || value[at] == '\t'))
                ends.push_back(at);
        v.resize(ends[pick(ends.size())]);
        lineEnd = "";
        what = "the file cut after the word that ends at " + std::to_string(v.size());
        break;
    }
    default:
        lineEnd = "";
        what = "the final line feed removed";
        break;
    }
    return v;
}

// The position of a board as a history step holds it: captured figures without squares,
// and no last move.
FiguresStep PositionOf(const FiguresImage& image)
{
    FiguresStep step;
    for (int32_t& n : step.lastMove)
        n = -1;
    step.figures = image.figures;
    for (auto [from, to] : {std::pair{&image.deletedWhite, &step.deletedWhite},
                            std::pair{&image.deletedBlack, &step.deletedBlack}})
        for (const FiguresRecord& r : *from)
            to->push_back({r.type, r.color, 0, 0});
    return step;
}

// Whether a step holds the board's position, whatever its last move; its captured figures
// count by type and colour alone, as a step keeps no capture squares.
bool HoldsPosition(FiguresStep step, const FiguresImage& image)
{
    for (int32_t& n : step.lastMove)
        n = -1;
    for (std::vector<FiguresRecord>* captured : {&step.deletedWhite, &step.deletedBlack})
        for (FiguresRecord& r : *captured)
            r.x = r.y = 0;
    return step == PositionOf(image);
}

// The board as the file gave it: without the step that opening adds for a position that no
// step of the file holds.
FiguresImage WithoutAddedPosition(FiguresImage image)
{
    const size_t n = image.history.size();
    if (n > 1 && image.history.back() == PositionOf(image) &&
        std::none_of(image.history.begin(), image.history.end() - 1,
                     [&](const FiguresStep& step) { return HoldsPosition(step, image); }))
        image.history.pop_back();
    return image;
}

// What the user is told of a game file cut at byte at, before the key "Figures" is whole,
// and given a line end after the cut or not.
std::string CutBeforeTheValueMessage(const std::string& path, const std::string& file, size_t at, bool bLineEnd)
{
    const std::string refused = "The game \"" + path + "\" cannot be opened: ";
    if (at == 0 && !bLineEnd)
        return refused + "the file is empty.";
    if (at < file.find("[Settings]") + std::strlen("[Settings]"))
        return "The file \"" + path + "\" holds no saved game.";
    if (at < file.find("\n[Board]\n") + std::strlen("\n[Board]"))
        return refused + "it holds no section \"Board\".";
    return refused + "its section \"Board\" holds no value of \"Figures\".";
}

// What the user is told of a game opened from a cut history.
std::string CutNote(const std::string& path, size_t nSteps)
{
    return "The history of the game \"" + path + "\" was cut after " + std::to_string(nSteps) +
           (nSteps == 1 ? " step" : " steps") + " and its move list is lost; the position is whole.";
}

// The offset in a value of the first word of history step k (k = the number of steps: the
// move-list count), from the structure of the image the value was written from.
size_t StepAt(const std::string& value, const FiguresImage& image, size_t k)
{
    size_t word = 3 + 4 * (image.figures.size() + image.deletedBlack.size() + image.deletedWhite.size()) + 1;
    for (size_t i = 0; i < k; ++i) {
        const FiguresStep& step = image.history[i];
        word += 4 + 3 + 4 * (step.figures.size() + step.deletedWhite.size() + step.deletedBlack.size());
    }
    size_t at = 0;
    for (size_t i = 0; i < word; ++i)
        at = value.find(' ', at) + 1;
    return at;
}

// Whether a board opened from a cut of saved's value holds what the cut kept: the whole
// position, the first whole steps (one at least), and the whole move list with every step
// or none.
bool IsCutOf(const FiguresImage& l, const FiguresImage& saved)
{
    if (l.figures != saved.figures || l.deletedBlack != saved.deletedBlack || l.deletedWhite != saved.deletedWhite)
        return false;
    const size_t n = l.history.size();
    if (n == 0 || n > saved.history.size() || !std::equal(l.history.begin(), l.history.end(), saved.history.begin()))
        return false;
    return l.moves.empty() || (n == saved.history.size() && l.moves == saved.moves);
}

// A saved game, the board it holds and the step it showed.
struct SavedGame
{
    std::string name;
    std::string file;
    FiguresImage board;
    int nShown;
};

class DamagedFigures : public ::testing::Test
{
protected:
    // Six moves between two players: seven history steps and six move-list lines.
    std::string SixMoveGame()
    {
        ScratchDir dir;
        dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=1\n");
        SceneRig rig(dir.Dir());
        CScene& s = rig.Make();
        for (const char* move : {"C3D4", "F6E5", "D4F6", "G7E5", "G3F4", "E5G3"}) {
            const std::string m = move;
            PlayMove(s, m.substr(0, 2).c_str(), m.substr(2).c_str());
        }
        EXPECT_EQ(s.m_MoveTable.GetCount(), 6);
        EXPECT_EQ(s.m_Board.m_arrHistory.GetCount(), 7);
        const std::string path = dir.Path("six-moves.chr");
        EXPECT_TRUE(s.SaveGame(path.c_str()));
        m_saved = s.CaptureBoard();
        return ReadWholeFile(path);
    }

    // The game in place: a game against the computer two turns in, its clocks running,
    // opened from a file of its own.
    CScene& GameInPlaceScene()
    {
        CScene& s = m_rig.Make();
        EXPECT_TRUE(PlayAnyMove(s));
        EXPECT_TRUE(PlayAnyMove(s));
        const std::string path = m_dir.Path("in-place.chr");
        EXPECT_TRUE(s.SaveGame(path.c_str()));
        EXPECT_TRUE(s.OpenGame(path.c_str()));
        SetClocks(s);
        return s;
    }

    // A game of the given mode (and the player's colour) with plies moves played, saved
    // after undos Undos; a player on black lets the computer open first.
    static SavedGame PlayedGame(const char* name, int nMode, int nPlies, int nUndos, int nColor = 0)
    {
        ScratchDir dir;
        dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=" + std::to_string(nMode) +
                                           "\nPlayer Color=" + std::to_string(nColor) + "\n");
        SceneRig rig(dir.Dir());
        CScene& s = rig.Make();
        s.StartGame();
        while (s.m_MoveTable.GetCount() < nPlies && !s.m_Board.m_bGameOver && PlayAnyMove(s)) {
        }
        for (int i = 0; i < nUndos; ++i)
            s.Undo();
        const std::string path = dir.Path("game.chr");
        EXPECT_TRUE(s.SaveGame(path.c_str()));
        return {name, ReadWholeFile(path), s.CaptureBoard(), s.m_Board.m_nHistoryPos};
    }

    static void SetClocks(CScene& s)
    {
        s.m_stWhite.wMinute = 3;
        s.m_stWhite.wSecond = 17;
        s.m_stBlack.wHour = 1;
        s.m_stBlack.wSecond = 59;
    }

    // The three games of the random tests.
    std::vector<SavedGame> RandomTestGames()
    {
        const std::string sixMoves = SixMoveGame();
        return {
            {"six moves between two players", sixMoves, m_saved, 6},
            PlayedGame("against the computer, twelve plies", 0, 12, 0),
            PlayedGame("two players, nine moves, saved after two Undos", 1, 9, 2),
        };
    }

    // The start of the message that refuses the file at path for its damaged value.
    static std::string DamagedValue(const std::string& path)
    {
        return "The game \"" + path + "\" cannot be opened: the value of \"Figures\" is damaged: ";
    }

    // After a refused open: the game in place as it was, and one more message, beginning
    // with start.
    void ExpectRefusal(CScene& s, const std::string& start, const GameInPlace& before, size_t nMessages,
                       const std::string& trace, const char* why = nullptr)
    {
        EXPECT_EQ(GameInPlaceChanges(before, TakeGameInPlace(s, m_rig, m_dir)), "") << trace;
        ASSERT_EQ(m_rig.m_ui.m_messages.size(), nMessages + 1) << trace;
        const std::string& message = m_rig.m_ui.m_messages.back();
        EXPECT_EQ(message.rfind(start, 0), 0u) << trace << ": " << message;
        if (why) {
            EXPECT_NE(message.find(why), std::string::npos) << trace << ": " << message;
        }
    }

    void ExpectRefused(CScene& s, const std::string& name, const std::string& file, const char* why)
    {
        const std::string path = m_dir.Write("damaged.chr", file);
        const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
        const size_t nMessages = m_rig.m_ui.m_messages.size();
        EXPECT_FALSE(s.OpenGame(path.c_str())) << name;
        ExpectRefusal(s, DamagedValue(path), before, nMessages, name, why);
    }

    ScratchDir m_dir;
    SceneRig m_rig{m_dir.Dir()};
    FiguresImage m_saved;
};

}  // namespace

TEST_F(DamagedFigures, EachFormIsRefusedAndTheGameInPlaceStays)
{
    const std::string file = SixMoveGame();
    const std::string value = ValueOf(file);
    const std::string lines = " 6 C3 - D4\t";
    ASSERT_NE(value.find(" 7 -1 -1 -1 -1 "), std::string::npos) << value;
    ASSERT_NE(value.find(lines), std::string::npos) << value;
    CScene& s = GameInPlaceScene();

    const struct
    {
        const char* name;
        std::string value;
        const char* why;
    } cases[] = {
        // Counts larger than what follows.
        {"history count 9 of 7", Replace(value, " 7 -1 -1 -1 -1 ", " 9 -1 -1 -1 -1 "),
         "the history count 9 is larger than the 7 steps that follow"},
        {"history count 700000", Replace(value, " 7 -1 -1 -1 -1 ", " 700000 -1 -1 -1 -1 "),
         "the history count 700000 is larger than the 7 steps that follow"},
        // A count too small, too: not taken for a move-list count too large.
        {"history count 6 of 7", Replace(value, " 7 -1 -1 -1 -1 ", " 6 -1 -1 -1 -1 "),
         "the history count 6 is smaller than the 7 steps that follow"},
        {"history count 1 of 7", Replace(value, " 7 -1 -1 -1 -1 ", " 1 -1 -1 -1 -1 "),
         "the history count 1 is smaller than the 7 steps that follow"},
        // Cut where nothing sound is left.
        {"cut after the history count", value.substr(0, value.find(" 7 -1 -1 -1 -1 ") + 2),
         "the value ends before its first history step is whole"},
        {"cut inside the first step", value.substr(0, value.find(" 7 -1 -1 -1 -1 ") + 20),
         "the value ends before its first history step is whole"},
        {"cut inside the move list", value.substr(0, value.find(lines) + 8), "the value ends inside move-list line 1"},
        {"move-list count 9 of 6", Replace(value, lines, " 9 C3 - D4\t"),
         "the move-list count 9 is larger than the 6 lines that follow"},
        {"move-list count 2147483647", Replace(value, lines, " 2147483647 C3 - D4\t"),
         "the move-list count 2147483647 is larger than the 6 lines that follow"},
        {"a step's figure count beyond the board", Replace(value, " -1 -1 -1 -1 24 ", " -1 -1 -1 -1 700 "),
         "the figure count of history step 1 is out of range"},
        // Words where numbers belong.
        {"a word", "xyz", "the figure count is not a number (\"xyz\")"},
        {"printable words", "The quick brown fox jumps over the lazy dog", "the figure count is not a number"},
        {"binary bytes", "\x01\x02\x03\xfe\xff\x80\x7f\x1b", "the figure count is not a number"},
        {"trailing letters", Replace(value, " 7 -1 -1 -1 -1 ", " 7 -1 -1 -1 -1abc "),
         "the last move of history step 1 is not a number (\"-1abc\")"},
        {"a number beyond 32 bits", Replace(value, " 7 -1 -1 -1 -1 ", " 7 -1 -1 -1 -4294967297 "),
         "the last move of history step 1 is out of range"},
        {"a figure count out of range", "25" + value.substr(value.find(' ')),
         "the figure count is out of range (\"25\")"},
        // Nothing to read.
        {"empty", "", "the value is empty"},
        {"blanks", "   ", "the value is empty"},
        {"no figure", "0 0 0 0 0", "the position holds no figure"},
    };
    for (const auto& c : cases)
        ExpectRefused(s, c.name, WithValue(file, c.value), c.why);
    // Also when the value holds no "=" at all.
    ExpectRefused(s, "key alone", Replace(file, "Figures=" + value, "Figures"), "the figure count is not a number");

    // The game in place goes on, and the file as written opens.
    const int nLines = s.m_MoveTable.GetCount();
    ASSERT_TRUE(PlayAnyMove(s));
    EXPECT_GT(s.m_MoveTable.GetCount(), nLines);
    ASSERT_TRUE(s.OpenGame(m_dir.Write("whole.chr", file).c_str()));
    EXPECT_EQ(s.CaptureBoard(), m_saved);
}

TEST_F(DamagedFigures, AValueCutOffInItsHistoryOpensWithItsWholeSteps)
{
    const std::string file = SixMoveGame();
    const std::string value = ValueOf(file);
    CScene& s = GameInPlaceScene();

    // Cut inside the fifth step's figures, after its third record, and the file ends there
    // (no line end): the fifth step is dropped.
    const FiguresStep& fifth = m_saved.history[4];
    std::string stepText = " ";
    for (int n : fifth.lastMove)
        stepText += std::to_string(n) + " ";
    stepText += std::to_string(fifth.figures.size()) + " ";
    for (int i = 0; i < 3; ++i) {
        const FiguresRecord& r = fifth.figures[i];
        stepText += std::to_string(r.type) + " " + std::to_string(r.color) + " " + std::to_string(r.x) + " " +
                    std::to_string(r.y) + " ";
    }
    const size_t fifthAt = value.find(stepText);
    ASSERT_NE(fifthAt, std::string::npos) << stepText;
    ASSERT_EQ(value.rfind(stepText), fifthAt);
    const std::string cut = value.substr(0, fifthAt + stepText.size());

    ASSERT_TRUE(s.OpenGame(m_dir.Write("cut.chr", WithValue(file, cut, "")).c_str()));
    FiguresImage expected = m_saved;
    expected.history.resize(4);
    expected.history.push_back(PositionOf(m_saved));  // the position, which no kept step holds
    expected.moves.clear();
    EXPECT_EQ(s.CaptureBoard(), expected);
    EXPECT_EQ(s.m_Board.m_nHistoryPos, 4);
    EXPECT_EQ(s.m_Board.m_nMoveCount, 0);
    EXPECT_EQ(m_rig.m_ui.m_titles.back(), "Krelo Checkers - " + m_dir.Path("cut.chr"));
    EXPECT_TRUE(PlayAnyMove(s));

    // A game with no line yet whose history count promises more steps than follow reads
    // the step there: nothing but numbers follows, as after a cut.
    ScratchDir dir;
    SceneRig other(dir.Dir());
    CScene& n = other.Make();
    const std::string path = dir.Path("new.chr");
    ASSERT_TRUE(n.SaveGame(path.c_str()));
    const FiguresImage newGame = n.CaptureBoard();
    const std::string text = ReadWholeFile(path);
    const std::string larger = Replace(text, " 0 0 1 -1 -1 -1 -1 ", " 0 0 3 -1 -1 -1 -1 ");
    ASSERT_TRUE(s.OpenGame(m_dir.Write("count.chr", larger).c_str()));
    EXPECT_EQ(s.CaptureBoard(), newGame);
}

// A game opened from a history cut off anywhere after its first step keeps the position it
// shows within reach: the history is the whole steps the file gave and then the position
// (none is added where a kept step holds it, as in a game saved after Undo), a move and
// Undo, or Undo and Redo, come back to it, and a save reopens the same. The user is told
// once, naming the file, after how many steps the history was cut.
TEST_F(DamagedFigures, ACutHistoryEndsWithThePositionShown)
{
    const std::string sixMoves = SixMoveGame();
    const std::vector<SavedGame> games = {
        {"six moves between two players", sixMoves, m_saved, 6},
        PlayedGame("against the computer, eight plies", 0, 8, 0),
        PlayedGame("against the computer on black, nine plies", 0, 9, 0, 1),
        PlayedGame("two players, seven moves, saved after two Undos", 1, 7, 2),
    };
    CScene& s = GameInPlaceScene();
    for (const SavedGame& game : games) {
        const std::string value = ValueOf(game.file);
        const size_t nSaved = game.board.history.size();
        ASSERT_GE(nSaved, 5u) << game.name;
        // Cut inside a step, after its last move and figure count, keeping k whole steps;
        // with k the number of steps, cut before the move-list count.
        for (const size_t k : {size_t{1}, size_t{3}, nSaved - 1, nSaved}) {
            size_t at = StepAt(value, game.board, k);
            for (int word = 0; word < 5 && k < nSaved; ++word)
                at = value.find(' ', at) + 1;
            const std::string cut = value.substr(0, at);
            const std::string trace = game.name + ", " + std::to_string(k) + " steps kept";
            const std::string path = m_dir.Write("cut.chr", WithValue(game.file, cut));
            const size_t nMessages = m_rig.m_ui.m_messages.size();
            ASSERT_TRUE(s.OpenGame(path.c_str())) << trace << ": " << m_rig.m_ui.m_messages.back();
            ASSERT_EQ(m_rig.m_ui.m_messages.size(), nMessages + 1) << trace;
            EXPECT_EQ(m_rig.m_ui.m_messages.back(), CutNote(path, k)) << trace;

            const FiguresImage opened = s.CaptureBoard();
            const FiguresStep position = PositionOf(game.board);
            FiguresImage expected = game.board;
            expected.history.resize(k);
            expected.moves.clear();
            const bool bKept = static_cast<size_t>(game.nShown) < k;  // a kept step holds the position
            if (!bKept)
                expected.history.push_back(position);
            EXPECT_EQ(opened, expected) << trace;
            EXPECT_EQ(s.m_Board.m_nHistoryPos, bKept ? game.nShown : static_cast<int>(k)) << trace;
            EXPECT_EQ(s.m_bGameRunning, 1) << trace;
            const int nShown = s.m_Board.m_nHistoryPos;
            const int nToMove = s.m_nCurrentMove;

            // Undo and Redo come back to the position and its side to move.
            s.Undo();
            EXPECT_EQ(s.m_Board.m_nHistoryPos, nShown - 1) << trace;
            s.Redo();
            EXPECT_EQ(PositionOf(s.CaptureBoard()), position) << trace;
            EXPECT_EQ(s.m_Board.m_nHistoryPos, nShown) << trace;
            EXPECT_EQ(s.m_nCurrentMove, nToMove) << trace;

            // Saved and opened again: the same game, and nothing more to tell.
            const std::string again = m_dir.Path("again.chr");
            const FiguresImage shown = s.CaptureBoard();
            ASSERT_TRUE(s.SaveGame(again.c_str())) << trace;
            ASSERT_TRUE(s.OpenGame(again.c_str())) << trace;
            EXPECT_EQ(m_rig.m_ui.m_messages.size(), nMessages + 1) << trace;
            EXPECT_EQ(s.CaptureBoard(), shown) << trace;
            EXPECT_EQ(s.m_Board.m_nHistoryPos, nShown) << trace;
            EXPECT_EQ(s.m_nCurrentMove, nToMove) << trace;

            // A move from the position, then Undo: the position again.
            ASSERT_TRUE(PlayAnyMove(s)) << trace;
            EXPECT_NE(PositionOf(s.CaptureBoard()), position) << trace;
            s.Undo();
            EXPECT_EQ(PositionOf(s.CaptureBoard()), position) << trace;
            EXPECT_EQ(s.m_Board.m_nHistoryPos, nShown) << trace;
            EXPECT_EQ(s.m_nCurrentMove, nToMove) << trace;
        }
    }
}

// A step's captured figure whose square is not 0 (a step keeps none, so nothing reads it)
// still holds the position: the game opens as the value stands, with no step added.
TEST_F(DamagedFigures, AStepsCapturedFigureWithASquareStillHoldsThePosition)
{
    const std::string file = SixMoveGame();
    CScene& s = GameInPlaceScene();
    FiguresImage damaged = m_saved;
    ASSERT_FALSE(damaged.history.back().deletedWhite.empty());
    damaged.history.back().deletedWhite[0].x = 9;
    const size_t nMessages = m_rig.m_ui.m_messages.size();
    ASSERT_TRUE(s.OpenGame(m_dir.Write("squares.chr", WithValue(file, Trimmed(WriteFiguresValue(damaged)))).c_str()));
    EXPECT_EQ(m_rig.m_ui.m_messages.size(), nMessages);
    EXPECT_EQ(s.CaptureBoard(), damaged);
    EXPECT_EQ(s.m_Board.m_nHistoryPos, 6);
}

// Random damage to values the program wrote (a word made junk, a count changed, a word
// deleted or put in, a byte changed, a cut at any byte or after any word with no line end
// left, the final line feed removed, a blank put in): each is refused with the message and
// the game in place kept, or opens with just what was saved, with just what the damaged
// value says where it is still a sound value, or, where it is a cut of the value, with the
// whole steps the cut kept. An opened game's history ends with the position shown (a game
// saved after Undo may go forward from it), and a game that lost its move list to a cut
// tells so once.
TEST_F(DamagedFigures, RandomDamageIsRefusedOrOpensWithWhatTheValueHolds)
{
    const std::vector<SavedGame> games = RandomTestGames();
    CScene& s = GameInPlaceScene();
    int nRefused = 0;
    int nOpened = 0;
    for (const uint32_t seed : TestSeeds()) {
        std::printf("[ seed     ] %u\n", seed);
        std::mt19937 rng(seed);
        for (int round = 0; round < 30; ++round) {
            const SavedGame& game = games[round % games.size()];
            const std::string value = ValueOf(game.file);
            std::string what;
            std::string lineEnd;
            const std::string damaged = Damage(value, game.board, rng, what, lineEnd);
            const std::string trace =
                "seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", " + game.name + ": " + what;
            SetClocks(s);
            const std::string path = m_dir.Write("random.chr", WithValue(game.file, damaged, lineEnd));
            const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
            const size_t nMessages = m_rig.m_ui.m_messages.size();
            if (!s.OpenGame(path.c_str())) {
                ++nRefused;
                ExpectRefusal(s, DamagedValue(path), before, nMessages, trace);
                continue;
            }
            ++nOpened;
            const FiguresImage opened = s.CaptureBoard();
            const FiguresImage kept = WithoutAddedPosition(opened);
            const bool bSaved = opened == game.board;
            const bool bAsItStands = Trimmed(WriteFiguresValue(kept)) == Trimmed(damaged);
            const bool bCut = value.rfind(Trimmed(damaged), 0) == 0 && IsCutOf(kept, game.board);
            EXPECT_TRUE(bSaved || bAsItStands || bCut) << trace << "\nvalue: " << damaged;

            // The history ends with the position shown: the step shown holds it, and is the
            // last unless the game was saved after Undo.
            const int nPos = s.m_Board.m_nHistoryPos;
            ASSERT_TRUE(nPos >= 0 && nPos < static_cast<int>(opened.history.size())) << trace;
            EXPECT_TRUE(HoldsPosition(opened.history[static_cast<size_t>(nPos)], opened)) << trace;
            if (game.nShown + 1 == static_cast<int>(game.board.history.size())) {
                EXPECT_EQ(nPos + 1, static_cast<int>(opened.history.size())) << trace;
            }

            // A game that lost its move list was cut, and the user is told so once.
            const size_t nTold = m_rig.m_ui.m_messages.size() - nMessages;
            EXPECT_EQ(nTold, opened.moves.empty() && !game.board.moves.empty() ? 1u : 0u) << trace;
            if (nTold == 1) {
                EXPECT_EQ(m_rig.m_ui.m_messages.back(), CutNote(path, kept.history.size())) << trace;
            }
        }
    }
    std::printf("[ damage   ] %d refused, %d opened\n", nRefused, nOpened);
}

// A file cut anywhere before its "Figures" key is whole (half the cuts near the section
// "Board", where the settings end), with a line end after the cut or none: refused, the
// message naming the file and what the cut left out, and the game in place kept, its side
// to move and settings included; the cut file's settings must not pass into it.
TEST_F(DamagedFigures, RandomCutsBeforeTheValueAreRefused)
{
    const std::vector<SavedGame> games = RandomTestGames();
    CScene& s = GameInPlaceScene();
    for (const uint32_t seed : TestSeeds()) {
        std::printf("[ seed     ] %u\n", seed);
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
        for (int round = 0; round < 30; ++round) {
            const SavedGame& game = games[round % games.size()];
            const size_t board = game.file.find("\n[Board]\n");
            const size_t keyEnd = game.file.find(kKey) + std::strlen(kKey) - 1;  // at the "="
            ASSERT_EQ(keyEnd, board + std::strlen("\n[Board]\nFigures")) << game.name;
            const size_t at = pick(2) == 0 ? pick(keyEnd) : board - 1 + pick(keyEnd - board + 1);
            const bool bLineEnd = pick(2) == 0;
            const std::string trace = "seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", " +
                                      game.name + ": cut at " + std::to_string(at) + (bLineEnd ? " with" : " without") +
                                      " a line end";
            const std::string path = m_dir.Write("cut.chr", game.file.substr(0, at) + (bLineEnd ? "\n" : ""));
            const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
            const size_t nMessages = m_rig.m_ui.m_messages.size();
            EXPECT_FALSE(s.OpenGame(path.c_str())) << trace;
            ExpectRefusal(s, CutBeforeTheValueMessage(path, game.file, at, bLineEnd), before, nMessages, trace);
        }
    }
}
