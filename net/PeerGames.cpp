#include "net/PeerGames.h"

int32_t GameDistance(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b);
}

void PeerGames::Begin(PeerKind kind)
{
    m_kind = kind;
    m_nGame = 0;
    m_nPeerGame = 0;
    m_bNewGameOwed = false;
    m_nHellosOwed = 0;
    m_bCameBack = false;
}

std::vector<PeerOut> PeerGames::OwnNewGame(bool bPeerMayMove)
{
    if (m_kind == PeerKind::Ours) {
        // A number the peer has not used: crossing new games of both sides get the same one
        // and are one game.
        m_nGame = (GameDistance(m_nPeerGame, m_nGame) > 0 ? m_nPeerGame : m_nGame) + 1;
        m_bNewGameOwed = true;
        return {PeerOut::Mark, PeerOut::NewGame};
    }
    if (!bPeerMayMove && m_nHellosOwed == 0)
        return {PeerOut::NewGame};
    // Until the answer comes, whatever the peer sends belongs to a game replaced.
    ++m_nHellosOwed;
    return {PeerOut::NewGame, PeerOut::Hello};
}

void PeerGames::NotDelivered()
{
    // A program of this kind has it owed already; a plain peer gets it with a hello.
    if (m_kind == PeerKind::Plain && m_nHellosOwed == 0)
        m_nHellosOwed = 1;
}

PeerGames::Answer PeerGames::PeerNewGame(bool bUnread)
{
    Answer answer;
    if (m_kind == PeerKind::Ours) {
        if (GameDistance(m_nPeerGame, m_nGame) <= 0)
            return answer;  // begun here already, or replaced by a newer one of this side
        m_nGame = m_nPeerGame;
        m_bNewGameOwed = false;
        answer.bStartOver = true;
        // The answer: what follows from this side belongs to the new game.
        answer.out = {PeerOut::Mark};
        return answer;
    }
    // Sent before the peer read this side's newer new game, which replaces it.
    if (m_nHellosOwed > 0)
        return answer;
    answer.bStartOver = true;
    // This side's last move or new game may reach the peer's new board after its new game,
    // where the peer may answer it: one more new game from here sweeps both away.
    if (bUnread)
        answer.out = OwnNewGame(true);
    return answer;
}

bool PeerGames::PeerMark(uint32_t nGame, std::string& strWhy)
{
    if (m_kind == PeerKind::Plain)
        return true;  // not expected from it; it changes nothing
    if (GameDistance(nGame, m_nPeerGame) < 0) {
        strWhy = "it went back from game " + std::to_string(m_nPeerGame) + " to game " + std::to_string(nGame);
        return false;
    }
    const bool bCameBack = m_bCameBack;
    m_bCameBack = false;
    if (GameDistance(nGame, m_nGame) > 1 && !bCameBack) {
        strWhy = "game " + std::to_string(nGame) + " is more than one game ahead of game " + std::to_string(m_nGame);
        return false;
    }
    m_nPeerGame = nGame;
    if (GameDistance(m_nPeerGame, m_nGame) >= 0)
        m_bNewGameOwed = false;  // the peer has taken this side's new game (or begun the next)
    return true;
}

bool PeerGames::MoveCounts() const
{
    if (m_kind == PeerKind::Ours)
        return m_nPeerGame == m_nGame;
    return m_nHellosOwed == 0;
}

void PeerGames::OweHellos(int nHellos)
{
    if (m_kind == PeerKind::Plain && nHellos > 0)
        m_nHellosOwed += nHellos;
}

bool PeerGames::TakeHelloAnswer()
{
    if (m_kind != PeerKind::Plain || m_nHellosOwed == 0)
        return false;
    --m_nHellosOwed;
    return true;
}

std::vector<PeerOut> PeerGames::Resend(bool bWaiting)
{
    std::vector<PeerOut> out;
    m_bCameBack = true;
    if (m_kind == PeerKind::Ours) {
        // The number goes first, also for the first game: it shows the server that the
        // connection that came back is its peer's.
        out.push_back(PeerOut::Mark);
        if (m_bNewGameOwed)
            out.push_back(PeerOut::NewGame);
    } else if (m_nHellosOwed > 0) {
        // The answers to the hellos before may have gone with the connection: one more.
        m_nHellosOwed = 1;
        out.push_back(PeerOut::NewGame);
        out.push_back(PeerOut::Hello);
    }
    if (bWaiting)
        out.push_back(PeerOut::LastMove);
    return out;
}
