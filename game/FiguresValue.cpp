#include "game/FiguresValue.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "foundation/NumberText.h"

namespace {

// ---- writing ------------------------------------------------------------------------

void PutInt(std::string& out, int32_t n, char sep)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
    out.push_back(sep);
}

void PutRecord(std::string& out, const FiguresRecord& r)
{
    PutInt(out, r.type, ' ');
    PutInt(out, r.color, ' ');
    PutInt(out, r.x, ' ');
    PutInt(out, r.y, ' ');
}

void PutList(std::string& out, const std::vector<FiguresRecord>& list)
{
    PutInt(out, static_cast<int32_t>(list.size()), ' ');
    for (const FiguresRecord& r : list)
        PutRecord(out, r);
}

// ---- reading ------------------------------------------------------------------------

enum class Got
{
    Number,   // read
    End,      // the text has ended; the number reads as 0
    Refused,  // the word is no number of its field: the reader keeps the reason
};

// A word of the value as a message may show it: printable and short, else not at all.
std::string Quoted(std::string_view word)
{
    if (word.empty() || word.size() > 24)
        return {};
    for (const char c : word)
        if (c < '!' || c > '~')
            return {};
    return " (\"" + std::string(word) + "\")";
}

// Which number of the value a word stands for, as a message names it: "the figure count
// of history step 3", "a number of move-list line 2".
struct FieldName
{
    const char* what;
    const char* of = nullptr;  // "history step", "move-list line"; none in the position
    std::size_t index = 0;     // of that step or line, from 0

    std::string Text() const
    {
        return of ? std::string(what) + " of " + of + " " + std::to_string(index + 1) : std::string(what);
    }
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The read position over the value text. In the number part a word ends at the next blank
// or TAB, and any run of them parts two words; in the move-list part a field ends at the
// next TAB, and blanks around a field's number are taken.
class Reader
{
public:
    Reader(const char* text, std::size_t length)
    {
        length = strnlen(text, length);
        // Blanks, TABs and line ends at the end are no data, nor blanks and TABs at the start.
        while (length > 0 && std::strchr(" \t\r\n", text[length - 1]))
            --length;
        std::size_t first = 0;
        while (first < length && IsBlank(text[first]))
            ++first;
        m_text.assign(text + first, length - first);
    }

    bool Empty() const { return m_text.empty(); }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    std::size_t Pos() const { return m_pos; }
    void Seek(std::size_t pos) { m_pos = pos; }
    const std::string& Why() const { return m_why; }

    Got Refuse(std::string why)
    {
        m_why = std::move(why);
        return Got::Refused;
    }

    // The word at the read position as a number from lo to hi, then on past the blanks and
    // TABs after it; only past the first of them before a text, whose blanks are its own.
    Got Number(int32_t& n, int64_t lo, int64_t hi, const FieldName& field, bool bTextFollows = false)
    {
        n = 0;
        if (AtEnd())
            return Got::End;
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !IsBlank(m_text[m_pos]))
            ++m_pos;
        const std::size_t end = m_pos;
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]) && !(bTextFollows && m_pos > end))
            ++m_pos;
        return Take(std::string_view(m_text).substr(start, end - start), n, lo, hi, field);
    }

    // Move-list fields from the read position on: the TABs there and the field after the
    // last (the TAB that ends the last line is no longer there).
    int64_t FieldsLeft() const
    {
        if (AtEnd())
            return 0;
        return std::count(m_text.begin() + static_cast<std::ptrdiff_t>(m_pos), m_text.end(), '\t') + 1;
    }

    // The text up to the next TAB, then on to one past it.
    std::string TextField()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '\t')
            ++m_pos;
        std::string s = m_text.substr(start, m_pos - start);
        if (m_pos < m_text.size())
            ++m_pos;
        return s;
    }

    Got FieldNumber(int32_t& n, const FieldName& field)
    {
        n = 0;
        if (AtEnd())
            return Got::End;
        const std::string text = TextField();
        std::string_view word = text;
        while (!word.empty() && IsBlank(word.front()))
            word.remove_prefix(1);
        while (!word.empty() && IsBlank(word.back()))
            word.remove_suffix(1);
        return Take(word, n, INT32_MIN, INT32_MAX, field);
    }

private:
    Got Take(std::string_view word, int32_t& n, int64_t lo, int64_t hi, const FieldName& field)
    {
        int32_t value = 0;
        switch (numtext::ReadWholeInt(word.data(), word.size(), &value)) {
        case numtext::WholeInt::NotANumber:
            return Refuse(field.Text() + (word.empty() ? " is missing" : " is not a number" + Quoted(word)));
        case numtext::WholeInt::OutOfRange:
            return Refuse(field.Text() + " is out of range" + Quoted(word));
        case numtext::WholeInt::Number:
            break;
        }
        if (value < lo || value > hi)
            return Refuse(field.Text() + " is out of range" + Quoted(word));
        n = value;
        return Got::Number;
    }

    std::string m_text;
    std::size_t m_pos = 0;
    std::string m_why;
};

constexpr int32_t kMaxFigures = 24;   // of both colours on a board
constexpr int32_t kMaxCaptured = 12;  // of one colour

// Reads count records; End when the text ends inside the list.
Got ReadRecords(Reader& in, int32_t count, std::vector<FiguresRecord>& list, const FieldName& field)
{
    for (int32_t i = 0; i < count; ++i) {
        FiguresRecord r;
        for (int32_t* n : {&r.type, &r.color, &r.x, &r.y})
            if (const Got got = in.Number(*n, INT32_MIN, INT32_MAX, field); got != Got::Number)
                return got;
        list.push_back(r);
    }
    return Got::Number;
}

// A count from 0 to maxCount, then that many records.
Got ReadList(Reader& in, std::vector<FiguresRecord>& list, int32_t maxCount, const char* countWhat,
             const char* recordWhat, const FieldName& at)
{
    int32_t count = 0;
    const Got got = in.Number(count, 0, maxCount, {countWhat, at.of, at.index});
    return got == Got::Number ? ReadRecords(in, count, list, {recordWhat, at.of, at.index}) : got;
}

// One history step: its last move, its figures, its captured white and black figures.
Got ReadStep(Reader& in, FiguresStep& step, std::size_t index)
{
    const FieldName at{"", "history step", index};
    Got got = Got::Number;
    for (int32_t& n : step.lastMove)
        if (got == Got::Number)
            got = in.Number(n, INT32_MIN, INT32_MAX, {"the last move", at.of, index});
    if (got == Got::Number)
        got = ReadList(in, step.figures, kMaxFigures, "the figure count", "a figure", at);
    if (got == Got::Number)
        got = ReadList(in, step.deletedWhite, kMaxCaptured, "the count of captured white figures",
                       "a captured white figure", at);
    if (got == Got::Number)
        got = ReadList(in, step.deletedBlack, kMaxCaptured, "the count of captured black figures",
                       "a captured black figure", at);
    return got;
}

// The move-list count and its lines, which must be just the lines that follow, each whole;
// a text that ends before the count gives an empty list.
Got ReadMoveList(Reader& in, std::vector<FiguresLine>& moves)
{
    int32_t count = 0;
    const Got got = in.Number(count, 0, INT32_MAX, {"the move-list count"}, true);
    if (got != Got::Number)
        return got;
    const int64_t fields = in.FieldsLeft();
    const int64_t there = (fields + 4) / 5;
    if (count < there)
        return in.Refuse("data is left over after what its counts describe");
    if (fields % 5 != 0)
        return in.Refuse("the value ends inside move-list line " + std::to_string(there));
    if (count > there)
        return in.Refuse("the move-list count " + std::to_string(count) + " is larger than the " +
                         std::to_string(there) + " lines that follow");
    for (int32_t i = 0; i < count; ++i) {
        FiguresLine& line = moves.emplace_back();
        line.text = in.TextField();
        const FieldName field{"a number", "move-list line", static_cast<std::size_t>(i)};
        for (int32_t* n : {&line.fromX, &line.fromY, &line.toX, &line.toY})
            if (in.FieldNumber(*n, field) == Got::Refused)
                return Got::Refused;
    }
    return Got::Number;
}

// Whether whole steps stand where the move list was looked for, and after them a move list
// (or the end): then the history count is too small. The read position is left anywhere.
std::string StepsBeforeTheMoveList(Reader& in, int32_t steps)
{
    int64_t extra = 0;
    for (;;) {
        const std::size_t start = in.Pos();
        FiguresStep step;
        if (ReadStep(in, step, static_cast<std::size_t>(steps + extra)) != Got::Number) {
            in.Seek(start);
            break;
        }
        ++extra;
    }
    std::vector<FiguresLine> moves;
    if (extra == 0 || ReadMoveList(in, moves) == Got::Refused)
        return {};
    return "the history count " + std::to_string(steps) + " is smaller than the " + std::to_string(steps + extra) +
           " steps that follow";
}

// The whole value into image; the empty text, or why it cannot be read. cut tells whether
// the value ended before its move list.
std::string ReadValue(Reader& in, FiguresImage& image, bool& cut)
{
    if (in.Empty())
        return "the value is empty";
    const char* const kEndsEarly = "the value ends before its history";

    int32_t figures = 0;
    Got got = in.Number(figures, 0, kMaxFigures, {"the figure count"});
    if (got == Got::Number && figures == 0)
        return "the position holds no figure";
    if (got == Got::Number)
        got = ReadRecords(in, figures, image.figures, {"a figure"});
    if (got == Got::Number)
        got = ReadList(in, image.deletedBlack, kMaxCaptured, "the count of captured black figures",
                       "a captured black figure", {""});
    if (got == Got::Number)
        got = ReadList(in, image.deletedWhite, kMaxCaptured, "the count of captured white figures",
                       "a captured white figure", {""});
    int32_t steps = 0;
    if (got == Got::Number)
        got = in.Number(steps, 0, INT32_MAX, {"the history count"});
    if (got != Got::Number)
        return got == Got::End ? kEndsEarly : in.Why();

    // Nothing is set aside for the count: each step takes at least seven words of the
    // text, so a count larger than the steps there stops at the first word that is no
    // number (the move list, or damage) or at the end, whatever its size.
    for (int32_t i = 0; i < steps; ++i) {
        const std::size_t start = in.Pos();
        FiguresStep step;
        got = ReadStep(in, step, static_cast<std::size_t>(i));
        if (got == Got::Refused) {
            // Where the move list stands in the place of a step, the count is too large.
            const std::string why = in.Why();
            std::vector<FiguresLine> moves;
            in.Seek(start);
            if (ReadMoveList(in, moves) != Got::Number)
                return why;
            return "the history count " + std::to_string(steps) + " is larger than the " + std::to_string(i) +
                   " steps that follow";
        }
        // Cut off: the history keeps the whole steps the text gives, the move list is
        // empty; a step that the text ends in is no step.
        if (got == Got::End) {
            if (image.history.empty())
                return "the value ends before its first history step is whole";
            cut = true;
            return {};
        }
        image.history.push_back(std::move(step));
    }
    const std::size_t movesAt = in.Pos();
    const Got moves = ReadMoveList(in, image.moves);
    if (moves == Got::Refused) {
        const std::string why = in.Why();
        in.Seek(movesAt);
        const std::string smaller = StepsBeforeTheMoveList(in, steps);
        return smaller.empty() ? why : smaller;
    }
    // A value that states no step has no history to lose.
    cut = moves == Got::End && steps > 0;
    return {};
}

// ---- checking -----------------------------------------------------------------------

std::string CheckPosition(const std::vector<FiguresRecord>& figures,
                          const std::vector<FiguresRecord>& deletedWhite,
                          const std::vector<FiguresRecord>& deletedBlack, const char* where)
{
    bool occupied[8][8] = {};
    int count[2] = {0, 0};
    for (const FiguresRecord& r : figures) {
        if (r.type != 1 && r.type != 2)
            return std::string("a figure of unknown type in ") + where;
        if (r.color != 0 && r.color != 1)
            return std::string("a figure of unknown colour in ") + where;
        if (r.x < 0 || r.x > 7 || r.y < 0 || r.y > 7 || (r.x + r.y) % 2 != 0)
            return std::string("a figure off the playing squares in ") + where;
        if (occupied[r.x][r.y])
            return std::string("two figures on one square in ") + where;
        occupied[r.x][r.y] = true;
        ++count[r.color];
    }
    const std::vector<FiguresRecord>* captured[2] = {&deletedWhite, &deletedBlack};
    for (int color = 0; color < 2; ++color) {
        for (const FiguresRecord& r : *captured[color]) {
            if (r.type != 1 && r.type != 2)
                return std::string("a captured figure of unknown type in ") + where;
            if (r.color != color)
                return std::string("a captured figure of the wrong colour in ") + where;
        }
        if (count[color] + captured[color]->size() > 12)
            return std::string("more than 12 figures of one colour in ") + where;
    }
    return {};
}

}  // namespace

std::string WriteFiguresValue(const FiguresImage& image)
{
    std::string out;
    PutList(out, image.figures);
    PutList(out, image.deletedBlack);
    PutList(out, image.deletedWhite);
    PutInt(out, static_cast<int32_t>(image.history.size()), ' ');
    for (const FiguresStep& step : image.history) {
        for (int32_t n : step.lastMove)
            PutInt(out, n, ' ');
        PutList(out, step.figures);
        PutList(out, step.deletedWhite);
        PutList(out, step.deletedBlack);
    }
    PutInt(out, static_cast<int32_t>(image.moves.size()), ' ');
    for (const FiguresLine& line : image.moves) {
        for (char c : line.text)
            out.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
        out.push_back('\t');
        PutInt(out, line.fromX, '\t');
        PutInt(out, line.fromY, '\t');
        PutInt(out, line.toX, '\t');
        PutInt(out, line.toY, '\t');
    }
    out.push_back('\n');
    return out;
}

std::string ReadFiguresValue(const char* text, std::size_t length, FiguresImage& image, bool* pCut)
{
    image = FiguresImage();
    bool cut = false;
    std::string why = text ? std::string() : "the value is empty";
    if (text) {
        Reader in(text, length);
        why = ReadValue(in, image, cut);
    }
    if (!why.empty()) {
        image = FiguresImage();
        cut = false;
    }
    if (pCut)
        *pCut = cut;
    return why;
}

FiguresImage ReadFiguresValue(const char* text)
{
    FiguresImage image;
    ReadFiguresValue(text, text ? std::strlen(text) : 0, image);
    return image;
}

std::string CheckFiguresImage(const FiguresImage& image)
{
    std::string why = CheckPosition(image.figures, image.deletedWhite, image.deletedBlack,
                                    "the position");
    if (!why.empty())
        return why;
    for (std::size_t i = 0; i < image.history.size(); ++i) {
        const FiguresStep& step = image.history[i];
        const std::string where = "history step " + std::to_string(i + 1);
        for (int32_t n : step.lastMove)
            if (n < -1 || n > 7)
                return "a last move off the board in " + where;
        why = CheckPosition(step.figures, step.deletedWhite, step.deletedBlack, where.c_str());
        if (!why.empty())
            return why;
    }
    // Every line the board writes is the notation of a move, "C3 - D4", and its squares.
    auto isSquare = [](const std::string& t, std::size_t at) {
        return t[at] >= 'A' && t[at] <= 'H' && t[at + 1] >= '1' && t[at + 1] <= '8';
    };
    auto onBoard = [](int32_t n) { return n >= 0 && n <= 7; };
    for (std::size_t i = 0; i < image.moves.size(); ++i) {
        const FiguresLine& line = image.moves[i];
        const std::string& t = line.text;
        if (t.size() != 7 || !isSquare(t, 0) || t.compare(2, 3, " - ") != 0 || !isSquare(t, 5) ||
            !onBoard(line.fromX) || !onBoard(line.fromY) || !onBoard(line.toX) || !onBoard(line.toY))
            return "move-list line " + std::to_string(i + 1) + " is not a move";
    }
    return {};
}
