// The choices of a seeded run of events, written down as one line of words an event, so that
// a run can be replayed from its lines. Each event draws from streams of its own, seeded by
// the seed and the event's number: what one event draws never shifts the next.
//
// An event's choices go through the tape: one word of a few (Of, Weighted), a number
// (Number), a move (Move). Generating, the tape draws them and writes their words down;
// replaying, it takes the words of the kept line in order (a word that does not fit any
// more is noted in Mismatch and the tape draws instead). Draws the line need not show (the
// moves of a longer stretch of play, a round's order) come from Draw, which gives the same
// numbers generating and replaying.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

class EventTape
{
public:
    // Generates the events of the seed.
    explicit EventTape(uint32_t nSeed) : m_nSeed(nSeed) {}
    // Replays the kept lines (one an event; empty lines and lines from '#' on are skipped).
    EventTape(uint32_t nSeed, const std::string& strLines);

    bool Replaying() const { return m_bReplay; }
    // The kept lines (replaying).
    size_t KeptEvents() const { return m_kept.size(); }

    // Begins event nIndex: its streams and, replaying, its kept words.
    void Begin(size_t nIndex);
    // The words of the current event so far.
    const std::string& Line() const { return m_strLine; }

    // One of the words.
    std::string Of(std::initializer_list<const char*> words);
    // One of the words, each with its weight.
    std::string Weighted(const std::vector<std::pair<const char*, int>>& words);
    // A number from nLow to nHigh.
    int Number(int nLow, int nHigh);
    // One of the moves (from x, from y, to x, to y), written as "C3-D4"; none when there are
    // none, or when the kept move is not among them.
    std::optional<std::array<int, 4>> Move(const std::vector<std::array<int, 4>>& moves);

    // A draw the line does not show: 0 to n - 1.
    int Draw(int n) { return int(m_hidden() % uint32_t(n)); }
    // A stream for the current event's own purposes, seeded by the seed, the event and nWhat.
    std::mt19937 Stream(uint32_t nWhat) const;

    // The first kept word that did not fit, with its event; empty when all fitted.
    const std::string& Mismatch() const { return m_strMismatch; }

private:
    // The next kept word of the event; empty when there is none.
    std::string Kept();
    void Write(const std::string& strWord);
    void NoteMismatch(const std::string& strWhat);

    uint32_t m_nSeed;
    bool m_bReplay = false;
    std::vector<std::vector<std::string>> m_kept;
    size_t m_nIndex = 0;
    size_t m_nWord = 0;
    std::mt19937 m_picks;   // the choices written down
    std::mt19937 m_hidden;  // the draws the line does not show
    std::string m_strLine;
    std::string m_strMismatch;
};
