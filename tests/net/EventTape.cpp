#include "EventTape.h"

#include <cstdlib>
#include <sstream>

#include "InterleavingSupport.h"

namespace {

uint32_t Mix(uint32_t nSeed, size_t nIndex, uint32_t nWhat)
{
    std::seed_seq seq{nSeed, uint32_t(nIndex), nWhat, 0x4B43u};
    uint32_t n = 0;
    seq.generate(&n, &n + 1);
    return n;
}

std::string MoveWord(const std::array<int, 4>& m)
{
    return interleave::Sq(m[0], m[1]) + "-" + interleave::Sq(m[2], m[3]);
}

} // namespace

EventTape::EventTape(uint32_t nSeed, const std::string& strLines) : m_nSeed(nSeed), m_bReplay(true)
{
    std::istringstream in(strLines);
    std::string strLine;
    while (std::getline(in, strLine)) {
        strLine = strLine.substr(0, strLine.find('#'));
        std::istringstream words(strLine);
        std::vector<std::string> line;
        for (std::string w; words >> w;)
            line.push_back(w);
        if (!line.empty())
            m_kept.push_back(std::move(line));
    }
}

void EventTape::Begin(size_t nIndex)
{
    m_nIndex = nIndex;
    m_nWord = 0;
    m_picks.seed(Mix(m_nSeed, nIndex, 1));
    m_hidden.seed(Mix(m_nSeed, nIndex, 2));
    m_strLine.clear();
}

std::mt19937 EventTape::Stream(uint32_t nWhat) const
{
    return std::mt19937(Mix(m_nSeed, m_nIndex, 16 + nWhat));
}

std::string EventTape::Kept()
{
    if (!m_bReplay || m_nIndex >= m_kept.size() || m_nWord >= m_kept[m_nIndex].size())
        return "";
    return m_kept[m_nIndex][m_nWord++];
}

void EventTape::Write(const std::string& strWord)
{
    if (!m_strLine.empty())
        m_strLine += ' ';
    m_strLine += strWord;
}

std::string EventTape::Of(std::initializer_list<const char*> words)
{
    std::vector<std::pair<const char*, int>> weighted;
    for (const char* w : words)
        weighted.emplace_back(w, 1);
    return Weighted(weighted);
}

std::string EventTape::Weighted(const std::vector<std::pair<const char*, int>>& words)
{
    const std::string strKept = Kept();
    int nTotal = 0;
    for (const auto& [w, n] : words) {
        if (strKept == w) {
            Write(strKept);
            return strKept;
        }
        nTotal += n;
    }
    if (!strKept.empty())
        NoteMismatch("\"" + strKept + "\" fits no more");
    int nPick = int(m_picks() % uint32_t(nTotal));
    for (const auto& [w, n] : words) {
        if (nPick < n) {
            Write(w);
            return w;
        }
        nPick -= n;
    }
    return "";
}

void EventTape::NoteMismatch(const std::string& strWhat)
{
    if (m_strMismatch.empty())
        m_strMismatch = "event " + std::to_string(m_nIndex) + ": " + strWhat;
}

int EventTape::Number(int nLow, int nHigh)
{
    const std::string strKept = Kept();
    int n = nLow + int(m_picks() % uint32_t(nHigh - nLow + 1));
    if (!strKept.empty()) {
        char* pEnd = nullptr;
        const long nKept = std::strtol(strKept.c_str(), &pEnd, 10);
        if (*pEnd == '\0' && nKept >= nLow && nKept <= nHigh)
            n = int(nKept);
        else
            NoteMismatch("\"" + strKept + "\" fits no more");
    }
    Write(std::to_string(n));
    return n;
}

std::optional<std::array<int, 4>> EventTape::Move(const std::vector<std::array<int, 4>>& moves)
{
    const std::string strKept = Kept();
    if (m_bReplay && !strKept.empty()) {
        for (const auto& m : moves) {
            if (MoveWord(m) == strKept) {
                Write(strKept);
                return m;
            }
        }
        NoteMismatch("the move " + strKept + " is not legal now");
        Write("-");
        return std::nullopt;
    }
    if (moves.empty()) {
        Write("-");
        return std::nullopt;
    }
    const auto m = moves[m_picks() % moves.size()];
    Write(MoveWord(m));
    return m;
}
