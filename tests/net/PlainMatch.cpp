#include "PlainMatch.h"

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackDelivery.h"

std::string RoleName(const testing::TestParamInfo<Role>& info)
{
    return info.param == Role::Server ? "ProgramIsServer" : "ProgramIsClient";
}

bool PollUntil(const std::function<void()>& fnPoll, const std::function<bool()>& cond, int nMs)
{
    // cond is checked before the deadline, so even with nMs at 0 it gets one poll. poll with no
    // descriptors sleeps about a millisecond between rounds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    for (;;) {
        fnPoll();
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::poll(nullptr, 0, 1);
    }
}

bool Readable(int fd)
{
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    // Any revents counts, so a hang-up or an error reports readable just as bytes do.
    return ::poll(&p, 1, 0) > 0 && p.revents != 0;
}

void ResetUnderneath(int fd)
{
    ASSERT_GE(fd, 0);
    // Linger on with a zero timeout makes the final close send a reset instead of an orderly end.
    // dup2 then puts an unconnected socket on fd, dropping the old one, so the owner's next read
    // or write on fd fails.
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    const int nFresh = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_GE(nFresh, 0);
    ::dup2(nFresh, fd);
    ::close(nFresh);
}

void ShutDown(int fd)
{
    // The descriptor stays valid; both directions end, and the peer reads end of stream.
    ASSERT_GE(fd, 0);
    ::shutdown(fd, SHUT_RDWR);
}

int OurConnectionFd(NetTestHost& h)
{
    return h.m_Net.Session().ConnectionFd();
}

std::string Diagram(const std::vector<FigureAt>& figures)
{
    // There are eight rows of nine characters, and the ninth is a newline. A figure at nX 0, nY 7
    // lands at index 0 (top left), and one at nX 0, nY 0 lands at index 63. Figures off the board
    // are skipped, and type 2 takes the capital letter.
    std::string rows(8 * 9, '.');
    for (int y = 0; y < 8; ++y)
        rows[size_t(y * 9 + 8)] = '\n';
    for (const FigureAt& f : figures) {
        if (f.nX >= 0 && f.nX < 8 && f.nY >= 0 && f.nY < 8)
            rows[size_t((7 - f.nY) * 9 + f.nX)] = (f.nColor == 0 ? "wW" : "bB")[f.nType == 2 ? 1 : 0];
    }
    return "\n" + rows;
}

std::vector<std::string> LinesOf(const NetTestHost& h)
{
    std::vector<std::string> lines;
    for (int i = 0; i < h.Lines(); ++i)
        lines.push_back(h.Line(i));
    return lines;
}

bool SaysRefused(const std::vector<std::string>& messages)
{
    for (const std::string& m : messages) {
        // Either word anywhere in any message counts as a refusal.
        if (m.find("refused") != std::string::npos || m.find("protocol") != std::string::npos)
            return true;
    }
    return false;
}

// As server, ours takes nOurColour and the plain client starts at 0 until it is given a colour. As
// client, ours starts at 0 and the plain server keeps 1 - nOurColour; for nOurColour 1, the plain
// side serves as 0.
Match::Match(Role r, int nOurColour)
    : role(r),
      ours(std::make_unique<NetTestHost>(r == Role::Server ? nOurColour : 0, "Prog")),
      plain(std::make_unique<PlainPeer>(r == Role::Server ? 0 : 1 - nOurColour, "Plain"))
{
}

void Match::PollOnce()
{
    // Either side may have been released, and the other still polls.
    if (ours)
        ours->m_Net.Poll();
    if (plain)
        plain->Poll();
}

bool Match::Until(const std::function<bool()>& cond, int nMs)
{
    return PollUntil([&] { PollOnce(); }, cond, nMs);
}

bool Match::Quiet() const
{
    // A hand-shake owed, a connection under way or held events each mean more is to come.
    const NetLink link = ours->m_Net.Link();
    if (OwesHandShake(link) || link == NetLink::Connecting || link == NetLink::Rejoining ||
        ours->m_Net.HoldsEvents())
        return false;
    std::vector<int> fds = ours->m_Net.Session().Fds();
    for (int fd : fds) {
        if (Readable(fd))
            return false;
    }
    // Bytes written but not yet handed over (the plain program leaves small packages to
    // the system's coalescing, as an ordinary socket does).
    fds.push_back(plain->ConnectionFd());
    return !InFlight(fds) && plain->Idle();
}

bool Match::Settle(const std::function<bool()>& fnGiveUp)
{
    int nQuiet = 0;
    return Until([&] {
               // Any poll that is not quiet resets the count, so three quiet polls must come in a
               // row. A give-up ends the wait early, but the result stays false because nQuiet is
               // below 3.
               nQuiet = Quiet() ? nQuiet + 1 : 0;
               return nQuiet >= 3 || (fnGiveUp && fnGiveUp());
           }, 20000) &&
           nQuiet >= 3;
}

void Match::Open()
{
    if (role == Role::Server) {
        // Port 0 lets the system choose, and ListenPort reports the chosen port for the plain
        // client to join.
        ASSERT_TRUE(ours->m_Net.StartServer("127.0.0.1", 0));
        nPort = ours->m_Net.Session().ListenPort();
        plain->Join(nPort);
    } else {
        nPort = plain->Serve(0);
        ASSERT_NE(nPort, 0);
        ours->m_Net.StartClient("127.0.0.1", nPort);
    }
}

void Match::HandShake()
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Until([&] { return ColoursSettled(); })) << "the hand-shake did not complete";
    ASSERT_TRUE(Settle());
}

bool Match::ColoursSettled() const
{
    // The client side counts as having its colour once its m_views is not empty.
    const bool bClientHasColour = role == Role::Server ? !plain->m_views.empty() : !ours->m_views.empty();
    return ours->m_bNetGame && plain->IsNetGame() && bClientHasColour;
}

bool Match::OursMayMove()
{
    return ours->m_bNetGame && !ours->LegalMoves().empty();
}

void Match::ExpectOneGame(const std::string& strWhere)
{
    SCOPED_TRACE(strWhere);
    EXPECT_EQ(Diagram(ours->Figures()), Diagram(plain->Figures())) << "the boards differ";
    EXPECT_EQ(LinesOf(*ours), plain->Lines());
    EXPECT_NE(ours->m_nPlayerColor, plain->Colour());
    const bool bOurs = OursMayMove();
    const bool bPlain = plain->MayMove();
    // This is a hard stop, because the turn check below needs exactly one mover.
    ASSERT_NE(bOurs, bPlain) << (bOurs ? "both sides may move" : "neither side may move");
    const int nMover = bOurs ? ours->m_nPlayerColor : plain->Colour();
    // The move list's parity gives the side to move: after 3 lines, the mover must be colour 1.
    EXPECT_EQ(nMover, ours->Lines() % 2) << "a side moves out of turn";
}

void Match::PlayOn(int nPlies, const std::string& strWhere)
{
    for (int i = 0; i < nPlies; ++i) {
        const std::string strPly = strWhere + ", ply " + std::to_string(i + 1);
        ASSERT_NO_FATAL_FAILURE(ExpectOneGame(strPly));
        const int nLines = ours->Lines();
        if (OursMayMove()) {
            // Ours moves by clicking the from-square and then the to-square of its first legal
            // move.
            const auto m = ours->LegalMoves().front();
            ours->Click(m[0], m[1]);
            ours->Click(m[2], m[3]);
        } else {
            ASSERT_TRUE(plain->Play(plain->LegalMoves().front())) << strPly;
        }
        // Both lists must have grown by exactly one line before the next ply.
        ASSERT_TRUE(Until([&] {
            return ours->Lines() == nLines + 1 && int(plain->Lines().size()) == nLines + 1;
        })) << strPly << ": the move did not reach the other side";
        ASSERT_TRUE(Settle());
    }
    ExpectOneGame(strWhere + ", at the end");
}

void Match::ExpectOneGameGoesOn(const std::string& strWhere)
{
    ASSERT_TRUE(Settle()) << strWhere;
    ExpectOneGame(strWhere);
    EXPECT_EQ(ours->m_strNotice, "") << strWhere;
    ExpectNoRefusal();
    ASSERT_NO_FATAL_FAILURE(PlayOn(3, strWhere));
}

void Match::ExpectNoRefusal()
{
    // The streamed text is evaluated only on failure, and then the vectors are not empty, so
    // back() and front() have an element.
    EXPECT_FALSE(SaysRefused(ours->m_messages)) << ours->m_messages.back();
    EXPECT_TRUE(ours->m_asked.empty()) << ours->m_asked.front();
    EXPECT_TRUE(plain->m_messages.empty()) << plain->m_messages.front();
    EXPECT_TRUE(plain->m_asked.empty()) << plain->m_asked.front();
    // The first reason is shown only when one was recorded.
    EXPECT_EQ(plain->m_nUnplayable, 0) << (plain->m_unplayable.empty() ? "" : plain->m_unplayable[0]);
    EXPECT_EQ(ours->m_bNetGame, 1);
    EXPECT_TRUE(plain->IsNetGame());
    EXPECT_TRUE(plain->IsConnected());
}
