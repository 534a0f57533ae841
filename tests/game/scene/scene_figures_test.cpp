// The "Figures" value of a saved game: exact bytes, reading back, cut and hostile texts,
// and the checks that decide whether a file's board is accepted.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "SceneTestSupport.h"
#include "game/FiguresValue.h"

namespace {

std::string Records(const std::vector<FiguresRecord>& records)
{
    std::string s;
    for (const FiguresRecord& r : records)
        s += std::to_string(r.type) + " " + std::to_string(r.color) + " " + std::to_string(r.x) + " " +
             std::to_string(r.y) + " ";
    return s;
}

FiguresImage NewGameImage()
{
    FiguresImage image;
    image.figures = NewGameRecords();
    FiguresStep& step = image.history.emplace_back();
    for (int& n : step.lastMove)
        n = -1;
    step.figures = image.figures;
    return image;
}

// The text store hands the reader the value with trailing blanks and TABs cut.
std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n'))
        s.pop_back();
    return s;
}

}  // namespace

TEST(FiguresValue, NewGameIsWrittenExactly)
{
    const std::string records = Records(NewGameRecords());
    const std::string expected = "24 " + records + "0 0 1 -1 -1 -1 -1 24 " + records + "0 0 0 \n";
    EXPECT_EQ(WriteFiguresValue(NewGameImage()), expected);
    EXPECT_EQ(expected.substr(0, 12), "24 1 0 0 0 1");
}

TEST(FiguresValue, MoveListFieldsAreTabSeparated)
{
    FiguresImage image;
    image.moves.push_back({"C3 - D4", 2, 2, 3, 3});
    image.moves.push_back({"F6 - E5", 5, 5, 4, 4});
    EXPECT_EQ(WriteFiguresValue(image), "0 0 0 0 2 C3 - D4\t2\t2\t3\t3\tF6 - E5\t5\t5\t4\t4\t\n");

    // A TAB or line end in a text would split the line or the file: written as blanks.
    image.moves = {{"a\tb\nc\rd", 1, 2, 3, 4}};
    EXPECT_EQ(WriteFiguresValue(image), "0 0 0 0 1 a b c d\t1\t2\t3\t4\t\n");
}

TEST(FiguresValue, CapturedListsStandInTheirOrders)
{
    FiguresImage image;
    image.figures = {{2, 0, 1, 1}};
    image.deletedBlack = {{1, 1, 3, 3}};
    image.deletedWhite = {{2, 0, 4, 4}};
    FiguresStep step;
    step.lastMove[0] = 2, step.lastMove[1] = 2, step.lastMove[2] = 4, step.lastMove[3] = 4;
    step.figures = image.figures;
    step.deletedWhite = {{2, 0, 0, 0}};
    step.deletedBlack = {{1, 1, 0, 0}};
    image.history.push_back(step);
    // Position: black's captured before white's; in the step: white's before black's.
    EXPECT_EQ(WriteFiguresValue(image), "1 2 0 1 1 1 1 1 3 3 1 2 0 4 4 1 2 2 4 4 1 2 0 1 1 1 2 0 0 0 1 1 1 0 0 0 \n");
}

TEST(FiguresValue, ReadsBackWhatItWrites)
{
    FiguresImage image = NewGameImage();
    image.deletedBlack = {{2, 1, 5, 5}, {1, 1, 0, 0}};
    image.history.push_back(image.history[0]);
    image.history[1].lastMove[0] = 2;
    image.history[1].deletedBlack = {{1, 1, 0, 0}};
    image.moves = {{"C3 - D4", 2, 2, 3, 3}, {"  blanks  inside", -1, 70000, 0, 7}, {"", 0, 0, 0, 0}};
    const std::string text = WriteFiguresValue(image);
    EXPECT_EQ(ReadFiguresValue(text.c_str()), image);
    EXPECT_EQ(ReadFiguresValue(Trimmed(text).c_str()), image);
    // Nothing is left over after the last line, with or without the line end.
    for (const std::string& t : {text, Trimmed(text), Trimmed(WriteFiguresValue(NewGameImage()))}) {
        bool bLeftOver = true;
        ReadFiguresValue(t.c_str(), t.size(), &bLeftOver);
        EXPECT_FALSE(bLeftOver) << t;
    }
}

TEST(FiguresValue, EmptyMoveListEndsRightAfterItsCount)
{
    const FiguresImage image = NewGameImage();
    const std::string text = Trimmed(WriteFiguresValue(image));
    ASSERT_EQ(text.back(), '0');
    EXPECT_EQ(ReadFiguresValue(text.c_str()), image);
}

TEST(FiguresValue, CutTextKeepsWhatIsThere)
{
    FiguresImage image = NewGameImage();
    image.history.push_back(image.history[0]);
    image.history[1].lastMove[0] = 2;
    image.moves = {{"C3 - D4", 2, 2, 3, 3}};
    const std::string text = WriteFiguresValue(image);

    // Cut in the middle of the second step's figure list, after 5 of its records and one
    // number of the sixth.
    const std::string head = "24 " + Records(NewGameRecords()) + "0 0 2 -1 -1 -1 -1 24 " +
                             Records(NewGameRecords()) + "0 0 2 -1 -1 -1 24 ";
    const std::vector<FiguresRecord> all = NewGameRecords();
    const std::string cut = head + Records({all.begin(), all.begin() + 5}) + "1";
    ASSERT_EQ(text.compare(0, cut.size(), cut), 0);

    const FiguresImage read = ReadFiguresValue(cut.c_str());
    EXPECT_EQ(read.figures, image.figures);
    ASSERT_EQ(read.history.size(), 2u);
    EXPECT_EQ(read.history[0], image.history[0]);
    ASSERT_EQ(read.history[1].figures.size(), 6u);  // the sixth has its first number only
    EXPECT_EQ(read.history[1].figures[5], (FiguresRecord{1, 0, 0, 0}));
    EXPECT_TRUE(read.history[1].deletedWhite.empty());
    EXPECT_TRUE(read.moves.empty());

    // Every prefix reads without trouble and never holds more than the text gives.
    for (size_t n = 0; n <= text.size(); ++n) {
        const FiguresImage part = ReadFiguresValue(text.substr(0, n).c_str());
        EXPECT_LE(part.figures.size(), 24u);
        EXPECT_LE(part.history.size(), 2u);
        EXPECT_LE(part.moves.size(), 1u);
    }
}

TEST(FiguresValue, CountsThatPromiseMoreThanTheText)
{
    struct Case
    {
        const char* text;
        size_t figures, history, moves;
    } cases[] = {
        {"", 0, 0, 0},
        {"2147483647 1 0 2 2", 1, 0, 0},
        {"99999999999999999999 1 0 2 2", 1, 0, 0},  // saturates
        {"-3 1 0 2 2", 0, 0, 0},
        {"0 0 0 1000000 -1 -1 -1 -1", 0, 1, 0},
        {"0 0 0 0 5 A\t1\t2", 0, 0, 1},
        {"x y z", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const FiguresImage image = ReadFiguresValue(c.text);
        EXPECT_EQ(image.figures.size(), c.figures) << c.text;
        EXPECT_EQ(image.history.size(), c.history) << c.text;
        EXPECT_EQ(image.moves.size(), c.moves) << c.text;
    }
    const FiguresImage image = ReadFiguresValue("0 0 0 0 1 A\t1\t2");
    EXPECT_EQ(image.moves[0], (FiguresLine{"A", 1, 2, 0, 0}));
}

TEST(FiguresValue, RandomImagesSurviveTheRoundTrip)
{
    std::mt19937 rng(5);
    auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto list = [&](std::vector<FiguresRecord>& out) {
        for (int i = num(0, 5); i > 0; --i)
            out.push_back({num(-9, 9), num(-2, 2), num(-100, 100), num(0, 7)});
    };
    for (int round = 0; round < 200; ++round) {
        FiguresImage image;
        list(image.figures);
        list(image.deletedBlack);
        list(image.deletedWhite);
        for (int i = num(0, 3); i > 0; --i) {
            FiguresStep& step = image.history.emplace_back();
            for (int& n : step.lastMove)
                n = num(-1, 7);
            list(step.figures);
            list(step.deletedWhite);
            list(step.deletedBlack);
        }
        for (int i = num(0, 3); i > 0; --i) {
            std::string text;
            for (int k = num(0, 8); k > 0; --k)
                text.push_back(static_cast<char>(num(' ', '~')));
            image.moves.push_back({text, num(-5, 9), num(0, 7), num(0, 7), num(-100000, 100000)});
        }
        const std::string written = Trimmed(WriteFiguresValue(image));
        ASSERT_EQ(ReadFiguresValue(written.c_str()), image) << written;
    }
}

TEST(FiguresValue, ChecksRefuseWhatNoGameCanHold)
{
    struct Case
    {
        const char* name;
        void (*spoil)(FiguresImage&);
    } cases[] = {
        {"type 3", [](FiguresImage& i) { i.figures[0].type = 3; }},
        {"type 0", [](FiguresImage& i) { i.figures[5].type = 0; }},
        {"colour 2", [](FiguresImage& i) { i.figures[0].color = 2; }},
        {"x 8", [](FiguresImage& i) { i.figures[3].x = 8; }},
        {"y -1", [](FiguresImage& i) { i.figures[0].y = -1; }},
        {"light square", [](FiguresImage& i) { i.figures[0].x = 1; }},
        {"two on a square", [](FiguresImage& i) { i.figures[1] = i.figures[0]; }},
        {"13 white", [](FiguresImage& i) {
             i.figures[12].color = 0;
         }},
        {"12 white and a captured one", [](FiguresImage& i) { i.deletedWhite.push_back({1, 0, 0, 0}); }},
        {"captured white of black colour", [](FiguresImage& i) { i.deletedWhite.push_back({1, 1, 0, 0}); }},
        {"captured of unknown type", [](FiguresImage& i) {
             i.figures.pop_back();
             i.deletedBlack.push_back({7, 1, 0, 0});
         }},
        {"step record", [](FiguresImage& i) { i.history[0].figures[4].type = 9; }},
        {"step square", [](FiguresImage& i) { i.history[0].figures[4].x = 100; }},
        {"step captured", [](FiguresImage& i) {
             i.history[0].figures.pop_back();
             i.history[0].deletedBlack.push_back({1, 0, 0, 0});
         }},
        {"step last move", [](FiguresImage& i) { i.history[0].lastMove[2] = 8; }},
    };
    ASSERT_EQ(CheckFiguresImage(NewGameImage()), "");
    for (const Case& c : cases) {
        FiguresImage image = NewGameImage();
        c.spoil(image);
        EXPECT_NE(CheckFiguresImage(image), "") << c.name;
    }

    // What real games hold passes: kings, captured figures, an empty board, no history.
    FiguresImage fine;
    fine.figures = {{2, 0, 7, 7}, {1, 1, 0, 0}};
    fine.deletedBlack.assign(11, {2, 1, 3, 4});
    fine.deletedWhite.assign(11, {1, 0, 0, 0});
    EXPECT_EQ(CheckFiguresImage(fine), "");
    EXPECT_EQ(CheckFiguresImage(FiguresImage()), "");
}
