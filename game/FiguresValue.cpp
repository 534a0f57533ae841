#include "game/FiguresValue.h"

#include <charconv>
#include <cstring>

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

// The read position over the value text. In the number part a number ends at the next
// blank; in the move-list part, after every TAB has become a NUL, at the next NUL.
class Reader
{
public:
    Reader(const char* text, std::size_t length) : m_text(text, length) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }

    // A number at the read position, then on to one past the next blank.
    int32_t Number()
    {
        if (AtEnd())
            return 0;
        const int32_t n = numtext::ParseInt(m_text.c_str() + m_pos);
        while (m_pos < m_text.size() && m_text[m_pos] != ' ')
            ++m_pos;
        if (m_pos < m_text.size())
            ++m_pos;
        return n;
    }

    void Record(FiguresRecord& r)
    {
        r.type = Number();
        r.color = Number();
        r.x = Number();
        r.y = Number();
    }

    // A count, then that many records; a record only where its first number is there.
    void List(std::vector<FiguresRecord>& list)
    {
        const int32_t n = Number();
        for (int32_t i = 0; i < n && !AtEnd(); ++i)
            Record(list.emplace_back());
    }

    // From here on the fields are separated by TABs.
    void TabsToNul()
    {
        for (std::size_t i = m_pos; i < m_text.size(); ++i)
            if (m_text[i] == '\t')
                m_text[i] = '\0';
    }

    // The text up to the next NUL, then on to one past it.
    std::string Field()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '\0')
            ++m_pos;
        std::string s = m_text.substr(start, m_pos - start);
        if (m_pos < m_text.size())
            ++m_pos;
        return s;
    }

    int32_t FieldNumber()
    {
        if (AtEnd())
            return 0;
        return numtext::ParseInt(Field().c_str());
    }

    // Anything but blanks, line ends and TABs (NULs by now) after the read position.
    bool DataLeft() const
    {
        for (std::size_t i = m_pos; i < m_text.size(); ++i)
            if (m_text[i] != ' ' && m_text[i] != '\0' && m_text[i] != '\r' && m_text[i] != '\n')
                return true;
        return false;
    }

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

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

FiguresImage ReadFiguresValue(const char* text)
{
    return ReadFiguresValue(text, text ? std::strlen(text) : 0);
}

FiguresImage ReadFiguresValue(const char* text, std::size_t length, bool* pbLeftOver)
{
    FiguresImage image;
    if (pbLeftOver)
        *pbLeftOver = false;
    if (!text)
        return image;
    length = strnlen(text, length);
    Reader in(text, length);

    in.List(image.figures);
    in.List(image.deletedBlack);
    in.List(image.deletedWhite);

    const int32_t steps = in.Number();
    for (int32_t i = 0; i < steps && !in.AtEnd(); ++i) {
        FiguresStep& step = image.history.emplace_back();
        for (int32_t& n : step.lastMove)
            n = in.Number();
        in.List(step.figures);
        in.List(step.deletedWhite);
        in.List(step.deletedBlack);
    }

    in.TabsToNul();
    const int32_t lines = in.Number();
    for (int32_t i = 0; i < lines && !in.AtEnd(); ++i) {
        FiguresLine& line = image.moves.emplace_back();
        line.text = in.Field();
        line.fromX = in.FieldNumber();
        line.fromY = in.FieldNumber();
        line.toX = in.FieldNumber();
        line.toY = in.FieldNumber();
    }
    if (pbLeftOver)
        *pbLeftOver = in.DataLeft();
    return image;
}

std::string CheckFiguresCounts(const FiguresImage& image, bool bLeftOver)
{
    if (bLeftOver)
        return "data is left over after what its counts describe";
    // Every line the board writes is the notation of a move: "C3 - D4".
    auto isSquare = [](const std::string& t, std::size_t at) {
        return t[at] >= 'A' && t[at] <= 'H' && t[at + 1] >= '1' && t[at + 1] <= '8';
    };
    for (std::size_t i = 0; i < image.moves.size(); ++i) {
        const std::string& t = image.moves[i].text;
        if (t.size() != 7 || !isSquare(t, 0) || t.compare(2, 3, " - ") != 0 || !isSquare(t, 5))
            return "move-list line " + std::to_string(i + 1) + " is not a move";
    }
    return {};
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
    return {};
}
