// The "Figures" value of a saved game: exact bytes, reading back, cut and hostile texts,
// and the checks that decide whether a file's board is accepted.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "SceneTestSupport.h"
#include "game/FiguresValue.h"

namespace {

// Builds the record part of a value as the writer lays it out: type, colour, x and y of each
// record, each number followed by one blank, with no count in front. For {{1, 0, 3, 3}} it gives
// "1 0 3 3 "; callers put the count, such as "24 ", before it themselves.
std::string Records(const std::vector<FiguresRecord>& records)
{
    std::string s;
    for (const FiguresRecord& r : records)
        s += std::to_string(r.type) + " " + std::to_string(r.color) + " " + std::to_string(r.x) + " " +
             std::to_string(r.y) + " ";
    return s;
}

// The value of a game not yet moved: the starting position and one history step that repeats it,
// with no captured figures and no move-list lines. Several tests start from it and then spoil or
// extend it.
FiguresImage NewGameImage()
{
    FiguresImage image;
    image.figures = NewGameRecords();
    FiguresStep& step = image.history.emplace_back();
    // -1 in every entry of the last move marks the first step, which no move led to; the writer
    // shows it as "-1 -1 -1 -1".
    for (int& n : step.lastMove)
        n = -1;
    step.figures = image.figures;
    return image;
}

// A two-player game of two moves: black has lost a king, and the value ends in two lines.
FiguresImage TwoMoveImage()
{
    FiguresImage image;
    // Two men, one of each colour, and a king of colour 0; the king of colour 1 is the captured
    // one below.
    image.figures = {{1, 0, 3, 3}, {1, 1, 4, 4}, {2, 0, 0, 0}};
    image.deletedBlack = {{2, 1, 5, 5}};
    // Three steps for two moves. The last move of step i is 2 + i in all four entries, so steps 1
    // and 2 write "3 3 3 3" and "4 4 4 4". The tests below find the steps by these runs: " 3 3 3 3
    // 3 " is step 1's last move followed by its figure count 3.
    for (int i = 0; i < 3; ++i) {
        FiguresStep& step = image.history.emplace_back();
        for (int k = 0; k < 4; ++k)
            step.lastMove[k] = i == 0 ? -1 : 2 + i;
        step.figures = image.figures;
        // Only the later steps hold a captured black record. Step 0 writes its two captured counts
        // as "0 0 ", the later steps write "0 1 2 1 0 0 ": white count, black count, then the
        // record.
        if (i > 0)
            step.deletedBlack = {{2, 1, 0, 0}};
    }
    // Each line is a move text and four numbers. Written, they become " 2 C3 - D4\t2\t2\t3\t3\tF6
    // - E5\t5\t5\t4\t4\t\n", the string that the refusal cases below replace.
    image.moves = {{"C3 - D4", 2, 2, 3, 3}, {"F6 - E5", 5, 5, 4, 4}};
    return image;
}

}  // namespace

TEST(FiguresValue, NewGameIsWrittenExactly)
{
    const std::string records = Records(NewGameRecords());
    // The expected text field by field: the position's count and records, its captured black and
    // white counts "0 0", history count "1", the step's last move "-1 -1 -1 -1", the step's 24
    // records, its two captured counts "0 0", the move-list count "0", then a blank and the single
    // line end.
    const std::string expected = "24 " + records + "0 0 1 -1 -1 -1 -1 24 " + records + "0 0 0 \n";
    EXPECT_EQ(WriteFiguresValue(NewGameImage()), expected);
    // Pins the count "24", the first record of the starting position (type 1, colour 0 on square 0
    // 0) and the type of the second. A change in the starting order then shows here, not only as a
    // mismatch of two long strings.
    EXPECT_EQ(expected.substr(0, 12), "24 1 0 0 0 1");
}

TEST(FiguresValue, MoveListFieldsAreTabSeparated)
{
    FiguresImage image;
    image.moves.push_back({"C3 - D4", 2, 2, 3, 3});
    image.moves.push_back({"F6 - E5", 5, 5, 4, 4});
    // The move-list count is followed by one blank. Each line's text and each of its four numbers
    // end in a TAB, and nothing separates one line from the next; only the final "\n" ends the
    // value.
    EXPECT_EQ(WriteFiguresValue(image), "0 0 0 0 2 C3 - D4\t2\t2\t3\t3\tF6 - E5\t5\t5\t4\t4\t\n");

    // A TAB or line end in a text would split the line or the file: written as blanks.
    image.moves = {{"a\tb\nc\rd", 1, 2, 3, 4}};
    // Each of the three characters becomes one blank, so "a\tb\nc\rd" is written as "a b c d".
    // Reading that back gives a different text, so the round-trip tests use texts without them.
    EXPECT_EQ(WriteFiguresValue(image), "0 0 0 0 1 a b c d\t1\t2\t3\t4\t\n");
}

TEST(FiguresValue, CapturedListsStandInTheirOrders)
{
    FiguresImage image;
    image.figures = {{2, 0, 1, 1}};
    image.deletedBlack = {{1, 1, 3, 3}};
    image.deletedWhite = {{2, 0, 4, 4}};
    FiguresStep step;
    // The comma operator sets all four entries in one statement; the step's last move is written
    // as "2 2 4 4".
    step.lastMove[0] = 2, step.lastMove[1] = 2, step.lastMove[2] = 4, step.lastMove[3] = 4;
    step.figures = image.figures;
    // The step's captured records differ from the position's. A writer that took either list from
    // the wrong place would then give other numbers than the expected text.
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
    // The lines test what the text form must keep: blanks around and inside a text, a negative
    // number, one above 65535, and an empty text. The two blanks that start the second text must
    // survive, so the reader takes only one separator after a count before the text begins.
    image.moves = {{"C3 - D4", 2, 2, 3, 3}, {"  blanks  inside", -1, 70000, 0, 7}, {"", 0, 0, 0, 0}};
    const std::string text = WriteFiguresValue(image);
    // This overload returns the image it read, compared whole with what was written.
    EXPECT_EQ(ReadFiguresValue(text.c_str()), image);
    // The same value without its trailing blank and line end must give the same image.
    EXPECT_EQ(ReadFiguresValue(Trimmed(text).c_str()), image);
    // Nothing is left over after the last line, with or without the line end.
    for (const std::string& t : {text, Trimmed(text), Trimmed(WriteFiguresValue(NewGameImage()))}) {
        FiguresImage read;
        // The overload taking a length and an image returns the reason for a refusal, and "" when
        // the value is accepted. The third text is a new game with an empty move list, so that
        // value ends on its last count.
        EXPECT_EQ(ReadFiguresValue(t.c_str(), t.size(), read), "") << t;
    }
}

TEST(FiguresValue, EmptyMoveListEndsRightAfterItsCount)
{
    const FiguresImage image = NewGameImage();
    const std::string text = Trimmed(WriteFiguresValue(image));
    // After trimming, the value ends on the move-list count "0" with no blank after it. The reader
    // has to accept a number that runs to the very end of the text.
    ASSERT_EQ(text.back(), '0');
    EXPECT_EQ(ReadFiguresValue(text.c_str()), image);
}

TEST(FiguresValue, CutTextKeepsWhatIsThere)
{
    FiguresImage image = NewGameImage();
    // A second step equal to the first except for its last move, which is written as "2 -1 -1 -1";
    // that run ends the head below.
    image.history.push_back(image.history[0]);
    image.history[1].lastMove[0] = 2;
    image.moves = {{"C3 - D4", 2, 2, 3, 3}};
    const std::string text = WriteFiguresValue(image);

    // Cut in the middle of the second step's figure list, after 5 of its records and one
    // number of the sixth: the second step is dropped whole.
    const std::string head = "24 " + Records(NewGameRecords()) + "0 0 2 -1 -1 -1 -1 24 " +
                             Records(NewGameRecords()) + "0 0 2 -1 -1 -1 24 ";
    const std::vector<FiguresRecord> all = NewGameRecords();
    // Cut after five whole records of the second step and the type "1" of the sixth. The position
    // and step 0 are whole, step 1 only in part.
    const std::string cut = head + Records({all.begin(), all.begin() + 5}) + "1";
    // Proves the hand-built prefix is what the writer produces, so the test cuts a real value and
    // not a text of its own.
    ASSERT_EQ(text.compare(0, cut.size(), cut), 0);

    // The one-argument overload keeps what is whole: the position and the first step. The partial
    // step and everything after it are left out.
    const FiguresImage read = ReadFiguresValue(cut.c_str());
    EXPECT_EQ(read.figures, image.figures);
    ASSERT_EQ(read.history.size(), 1u);
    EXPECT_EQ(read.history[0], image.history[0]);
    EXPECT_TRUE(read.moves.empty());

    // Every prefix reads without trouble and holds only whole steps and lines of the value.
    for (size_t n = 0; n <= text.size(); ++n) {
        const FiguresImage part = ReadFiguresValue(text.substr(0, n).c_str());
        // The position never holds more than the 24 figures written, even when the count has been
        // read and its records are not all there.
        EXPECT_LE(part.figures.size(), 24u);
        // Each step read must equal the step at the same place in the original, so a step is
        // either read whole or not at all.
        for (size_t i = 0; i < part.history.size(); ++i)
            EXPECT_EQ(part.history[i], image.history[i]) << n;
        // The move list is either empty or complete, never some of its lines.
        EXPECT_TRUE(part.moves.empty() || part.moves == image.moves) << n;
    }
}

TEST(FiguresValue, DamagedValuesAreRefusedSayingWhy)
{
    const std::string text = WriteFiguresValue(TwoMoveImage());
    // The position and history count of TwoMoveImage as written: 3 figures with their records,
    // captured black count 1 with record 2 1 5 5, captured white count 0, history count 3. Each
    // case below damages one field of this head, or of the steps and lines after it.
    const std::string head = "3 1 0 3 3 1 1 4 4 2 0 0 0 1 2 1 5 5 0 3 ";
    // The move-list count and both lines, with the blank before them; cases replace it to change
    // the count or the lines.
    const std::string lines = " 2 C3 - D4\t2\t2\t3\t3\tF6 - E5\t5\t5\t4\t4\t\n";
    // rfind at position 0 tests that the text starts with head. Otherwise the cases built from
    // head would not damage the field they name.
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    ASSERT_NE(text.find(lines), std::string::npos) << text;
    const struct
    {
        const char* name;
        std::string value;
        const char* why;  // a part of the reason given
    } cases[] = {
        {"empty", "", "the value is empty"},
        {"blanks only", "  \t ", "the value is empty"},
        {"a word", "xyz", "the figure count is not a number (\"xyz\")"},
        {"printable words", "hello there, this is no game", "the figure count is not a number (\"hello\")"},
        {"binary bytes", "\x01\x02\xfe\xff\x7f 3 \x80", "the figure count is not a number"},
        {"no figure", "0 0 0 1 -1 -1 -1 -1 0 0 0 0", "the position holds no figure"},
        {"25 figures", Replace(text, head, "25" + head.substr(1)), "the figure count is out of range (\"25\")"},
        {"figure count -3", Replace(text, head, "-3" + head.substr(1)), "the figure count is out of range"},
        {"figure count beyond 32 bits", Replace(text, head, "99999999999" + head.substr(1)),
         "the figure count is out of range (\"99999999999\")"},
        {"trailing letters", Replace(text, "3 1 0 3 3 ", "3 1 0 3x 3 "), "a figure is not a number (\"3x\")"},
        {"a sign alone", Replace(text, "3 1 0 3 3 ", "3 1 - 3 3 "), "a figure is not a number (\"-\")"},
        {"a decimal point", Replace(text, "3 1 0 3 3 ", "3 1.0 0 3 3 "), "a figure is not a number (\"1.0\")"},
        {"record number beyond 32 bits", Replace(text, "3 1 0 3 3 ", "3 1 0 3 4294967299 "),
         "a figure is out of range"},
        {"13 captured", Replace(text, " 0 0 0 1 2 1 5 5 ", " 0 0 0 13 2 1 5 5 "),
         "the count of captured black figures is out of range (\"13\")"},
        {"captured white count a word", Replace(text, "5 5 0 3 ", "5 5 none 3 "),
         "the count of captured white figures is not a number (\"none\")"},
        {"history count a word", Replace(text, "5 5 0 3 ", "5 5 0 three "), "the history count is not a number"},
        {"history count -1", Replace(text, "5 5 0 3 ", "5 5 0 -1 "), "the history count is out of range"},
        {"history count 4 of 3", Replace(text, "5 5 0 3 ", "5 5 0 4 "),
         "the history count 4 is larger than the 3 steps that follow"},
        {"history count 2 of 3", Replace(text, "5 5 0 3 ", "5 5 0 2 "),
         "the history count 2 is smaller than the 3 steps that follow"},
        {"history count 0 of 3", Replace(text, "5 5 0 3 ", "5 5 0 0 "),
         "the history count 0 is smaller than the 3 steps that follow"},
        {"history count 9 of 3", Replace(text, "5 5 0 3 ", "5 5 0 9 "),
         "the history count 9 is larger than the 3 steps that follow"},
        {"history count 700000", Replace(text, "5 5 0 3 ", "5 5 0 700000 "),
         "the history count 700000 is larger than the 3 steps that follow"},
        {"history count beyond 32 bits", Replace(text, "5 5 0 3 ", "5 5 0 2147483648 "),
         "the history count is out of range"},
        {"a step's last move a word", Replace(text, "-1 -1 -1 -1 ", "-1 -1 -1 x "),
         "the last move of history step 1 is not a number (\"x\")"},
        {"25 figures in a step", Replace(text, "3 3 3 3 3 ", "3 3 3 3 25 "),
         "the figure count of history step 2 is out of range"},
        {"a step's captured count 13", Replace(text, "3 3 3 3 3 1 0 3 3 1 1 4 4 2 0 0 0 0 1 ",
                                                "3 3 3 3 3 1 0 3 3 1 1 4 4 2 0 0 0 0 13 "),
         "the count of captured black figures of history step 2 is out of range"},
        {"a step's record with trailing letters", Replace(text, "4 4 4 4 3 1 0 3 3 ", "4 4 4 4 3 1 0 3 3y "),
         "a figure of history step 3 is not a number (\"3y\")"},
        {"move-list count 3 of 2", Replace(text, lines, " 3" + lines.substr(2)),
         "the move-list count 3 is larger than the 2 lines that follow"},
        {"move-list count 700000", Replace(text, lines, " 700000" + lines.substr(2)),
         "the move-list count 700000 is larger than the 2 lines that follow"},
        {"move-list count 1 of 2", Replace(text, lines, " 1" + lines.substr(2)),
         "data is left over after what its counts describe"},
        {"move-list count a word", Replace(text, lines, " two" + lines.substr(2)),
         "the move-list count is not a number"},
        {"a line's number a word", Replace(text, "\t5\t5\t4\t4\t", "\t5\t5\tfour\t4\t"),
         "a number of move-list line 2 is not a number (\"four\")"},
        {"a line's number empty", Replace(text, "\t5\t5\t4\t4\t", "\t5\t\t4\t4\t"),
         "a number of move-list line 2 is missing"},
        {"a word after the last line", Replace(text, "\t4\t4\t\n", "\t4\t4\tmore\n"),
         "data is left over after what its counts describe"},
        {"two TABs in a line", Replace(text, "\t5\t5\t4\t4\t", "\t5\t\t5\t4\t4\t"),
         "data is left over after what its counts describe"},
        {"a line's number a word after blanks", Replace(text, "\t5\t5\t4\t4\t", "\t5\t 5 x\t4\t4\t"),
         "a number of move-list line 2 is not a number"},
        {"cut inside the last line", text.substr(0, text.find("\t4\t4\t")),
         "the value ends inside move-list line 2"},
        {"cut after the first line", text.substr(0, text.find("F6 - E5")),
         "the move-list count 2 is larger than the 1 lines that follow"},
        {"cut inside the first line's text", text.substr(0, text.find("- D4")),
         "the value ends inside move-list line 1"},
        {"cut after the move-list count", text.substr(0, text.find("C3 - D4")),
         "the move-list count 2 is larger than the 0 lines that follow"},
        {"cut in the position", text.substr(0, head.size() - 10), "the value ends before its history"},
        {"cut before the history count", text.substr(0, head.size() - 2), "the value ends before its history"},
        {"cut after the history count", text.substr(0, head.size()),
         "the value ends before its first history step is whole"},
        {"cut inside the first step", text.substr(0, head.size() + 12),
         "the value ends before its first history step is whole"},
    };
    // Each read starts from a filled image. The last check then shows that a refusal clears it to
    // an empty image, not leaving the old contents or a partly read one.
    for (const auto& c : cases) {
        FiguresImage image = TwoMoveImage();
        const std::string why = ReadFiguresValue(c.value.data(), c.value.size(), image);
        // Only a part of the reason is compared, so the reason may say more, such as quoting the
        // text it met.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(image, FiguresImage()) << c.name;
    }
    // The value as written reads back whole.
    FiguresImage image;
    // After the refusals the untouched text is accepted, so each case fails only because of its
    // own damage.
    EXPECT_EQ(ReadFiguresValue(text.data(), text.size(), image), "");
    EXPECT_EQ(image, TwoMoveImage());
}

// A value cut off inside its history keeps the whole steps it gives and an empty move list,
// and is read as cut.
TEST(FiguresValue, CutValuesKeepTheirWholeSteps)
{
    const FiguresImage whole = TwoMoveImage();
    const std::string text = WriteFiguresValue(whole);
    // Reads a value that must be accepted and checks the cut flag. The flag starts at the opposite
    // of what is expected, so the check fails unless the reader sets it in that direction.
    auto readAs = [](const std::string& value, bool bCut) {
        FiguresImage image;
        bool cut = !bCut;
        const std::string why = ReadFiguresValue(value.data(), value.size(), image, &cut);
        EXPECT_EQ(why, "") << value;
        EXPECT_EQ(cut, bCut) << value;
        return image;
    };
    // Each value given to this lambda must read as cut.
    auto read = [&](const std::string& value) { return readAs(value, true); };
    // Whole values are not cut; nor is one that states no step and ends before its move
    // list (there is no history to lose).
    EXPECT_EQ(readAs(text, false), whole);
    FiguresImage noStep = whole;
    noStep.history.clear();
    noStep.moves.clear();
    const std::string noStepText = Trimmed(WriteFiguresValue(noStep));
    // Dropping the last two characters removes " 0", the move-list count, so the value ends right
    // after history count 0. With no step stated nothing is lost, and the value is not cut.
    EXPECT_EQ(readAs(noStepText.substr(0, noStepText.size() - 2), false), noStep);
    // The image expected from a cut value: the first steps of the whole game, no move-list line,
    // and the position as written.
    auto position = [&](size_t steps) {
        FiguresImage image = whole;
        image.history.resize(steps);
        image.moves.clear();
        return image;
    };
    // The second step starts with its last move "3 3 3 3", followed by figure count 3 and its
    // first record; the +1 skips the leading blank. If find fails, npos + 1 wraps to 0, which the
    // asserts below catch.
    const size_t secondAt = text.find(" 3 3 3 3 3 1 0 3 3 1 ") + 1;  // the second step
    const size_t thirdAt = text.find(" 4 4 4 4 3 ") + 1;             // the third step
    const size_t movesAt = text.find(" 2 C3 - D4") + 1;              // the move-list count
    ASSERT_NE(secondAt, 0u);
    ASSERT_NE(thirdAt, 0u);

    // Cut right at the second step, in its last move, after the first number of its second
    // record, after its figures, and after its captured white count: the first step alone.
    for (size_t at : {secondAt, secondAt + 4, secondAt + 19, secondAt + 40, secondAt + 42})
        EXPECT_EQ(read(text.substr(0, at)), position(1)) << text.substr(0, at);
    // Cut inside the last step's captured black record: two steps.
    EXPECT_EQ(read(text.substr(0, movesAt - 3)), position(2));
    // A cut right where the third step starts: the second step is whole and the third not begun.
    EXPECT_EQ(read(text.substr(0, thirdAt)), position(2));
    // Cut after the last step, before the move-list count: all steps and no line.
    EXPECT_EQ(read(text.substr(0, movesAt)), position(3));

    // A history count larger than the steps there, where the move list is empty, is no
    // more than a value cut after its last step: the steps there are read.
    FiguresImage noMoves = whole;
    noMoves.moves.clear();
    const std::string numbers = WriteFiguresValue(noMoves);
    // History count 4 where three steps follow, with no lines after them, is read as a value cut
    // after its third step, so the image equals the whole one. 700000 and 2147483647, the largest
    // 32-bit int, read the same way. Among the refusals, 2147483648 is out of range, and a count
    // too large for the steps is refused when move-list lines follow.
    EXPECT_EQ(read(Replace(numbers, "5 5 0 3 ", "5 5 0 4 ")), noMoves);
    EXPECT_EQ(read(Replace(numbers, "5 5 0 3 ", "5 5 0 700000 ")), noMoves);
    EXPECT_EQ(read(Replace(numbers, "5 5 0 3 ", "5 5 0 2147483647 ")), noMoves);
}

// Blanks and TABs around a number are taken: before the value, in runs between its numbers,
// and around the numbers of a move-list line.
TEST(FiguresValue, BlanksAroundNumbersAreTaken)
{
    const FiguresImage whole = TwoMoveImage();
    const std::string text = WriteFiguresValue(whole);
    // Each text puts blanks or TABs in one place: before the value, between the numbers of a
    // record, around the move-list count (a TAB there takes the place of the blank before the
    // text), around a line's numbers, and inside the first step's last move and around the history
    // count.
    const std::string spread[] = {
        " " + text,
        "\t \t" + text,
        Replace(text, "3 1 0 3 3 ", "3 1  0 3 3 "),
        Replace(text, "3 1 0 3 3 ", "3\t1 \t 0 3 3 "),
        Replace(text, " 2 C3 - D4\t", "  2\tC3 - D4\t"),
        Replace(text, "\t5\t5\t4\t4\t", "\t 5\t5 \t  4  \t4 \t"),
        Replace(Replace(text, "-1 -1 -1 -1 ", "-1  -1\t-1 -1 "), "5 5 0 3 ", "5 5 0  3\t"),
    };
    for (const std::string& value : spread) {
        FiguresImage image;
        EXPECT_EQ(ReadFiguresValue(value.data(), value.size(), image), "") << value;
        EXPECT_EQ(image, whole) << value;
    }
}

TEST(FiguresValue, RandomImagesSurviveTheRoundTrip)
{
    // A fixed seed makes every run test the same 200 images.
    std::mt19937 rng(5);
    // Both bounds are included.
    auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto list = [&](std::vector<FiguresRecord>& out) {
        // Up to five records per list, with numbers no board holds (type from -9 to 9, x from -100
        // to 100). The text form carries any int, and the reader accepts them; the board rules are
        // checked by CheckFiguresImage.
        for (int i = num(0, 5); i > 0; --i)
            out.push_back({num(-9, 9), num(-2, 2), num(-100, 100), num(0, 7)});
    };
    for (int round = 0; round < 200; ++round) {
        FiguresImage image;
        list(image.figures);
        // The reader refuses a position with no figure ("the position holds no figure"), so each
        // image gets at least one.
        if (image.figures.empty())
            image.figures.push_back({1, 0, 0, 0});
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
            // Up to eight printable ASCII characters from blank to '~'. There is no TAB or line
            // end, which the writer would turn into blanks and break the comparison; blanks at
            // either end must survive.
            for (int k = num(0, 8); k > 0; --k)
                text.push_back(static_cast<char>(num(' ', '~')));
            // Line numbers include negatives and values beyond 65535.
            image.moves.push_back({text, num(-5, 9), num(0, 7), num(0, 7), num(-100000, 100000)});
        }
        // Read without the trailing line end, which the reader must not need.
        const std::string written = Trimmed(WriteFiguresValue(image));
        FiguresImage read;
        ASSERT_EQ(ReadFiguresValue(written.data(), written.size(), read), "") << written;
        ASSERT_EQ(read, image) << written;
    }
}

TEST(FiguresValue, ChecksRefuseWhatNoGameCanHold)
{
    struct Case
    {
        const char* name;
        // The lambdas below capture nothing, so each converts to this plain function pointer.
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
             // One figure leaves the board as the captured record is added, so the number of
             // figures stays as before and the type 7 is what the check meets.
             i.figures.pop_back();
             i.deletedBlack.push_back({7, 1, 0, 0});
         }},
        {"step record", [](FiguresImage& i) { i.history[0].figures[4].type = 9; }},
        {"step square", [](FiguresImage& i) { i.history[0].figures[4].x = 100; }},
        {"step captured", [](FiguresImage& i) {
             // The same for the step, where the record added to the captured black list has colour
             // 0.
             i.history[0].figures.pop_back();
             i.history[0].deletedBlack.push_back({1, 0, 0, 0});
         }},
        {"step last move", [](FiguresImage& i) { i.history[0].lastMove[2] = 8; }},
    };
    // The untouched new game must pass; otherwise every case below would be refused for the wrong
    // reason.
    ASSERT_EQ(CheckFiguresImage(NewGameImage()), "");
    for (const Case& c : cases) {
        FiguresImage image = NewGameImage();
        c.spoil(image);
        // Only a refusal is required, whatever reason it gives.
        EXPECT_NE(CheckFiguresImage(image), "") << c.name;
    }

    // What real games hold passes: kings, captured figures, an empty board, no history.
    FiguresImage fine;
    // A king of colour 0 and a man of colour 1, with eleven captured figures on each side: twelve
    // per colour in all, which passes.
    fine.figures = {{2, 0, 7, 7}, {1, 1, 0, 0}};
    fine.deletedBlack.assign(11, {2, 1, 3, 4});
    fine.deletedWhite.assign(11, {1, 0, 0, 0});
    EXPECT_EQ(CheckFiguresImage(fine), "");
    // An empty image, with no figure and no history, passes the check, although the reader refuses
    // a value whose position holds no figure.
    EXPECT_EQ(CheckFiguresImage(FiguresImage()), "");
}
