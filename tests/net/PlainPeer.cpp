#include "PlainPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetTestHost.h"
#include "net/RemoteMove.h"
#include "tests/game/BoardClick.h"

namespace {

constexpr uint8_t kChat = 1, kMove = 2, kHello = 3, kColour = 4, kNewGame = 5, kClose = 9;
constexpr const char* kOpponentClosed = "Opponent closed the Application or Connection!";
constexpr size_t kChatPiece = 40;
// A text length beyond this is taken as a broken stream (the real reader would fail for
// want of memory or data).
constexpr uint64_t kLongestText = 1u << 20;

// Each package leaves at once, so a test that sees nothing unread has all there is: the
// coalescing of small writes would hold one back for a moment.
void NoDelay(int fd)
{
    const int one = 1;
    if (fd >= 0)
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

RawPkg Package(uint8_t nType, const std::string& strText = "", MoveBytes data = kNoMove)
{
    RawPkg p;
    p.nType = nType;
    p.strText = strText;
    p.data = data;
    return p;
}

bool IsSameMove(const RawPkg& a, const RawPkg& b)
{
    return a.nType == b.nType && a.data == b.data;
}

sockaddr_in Loopback(uint16_t nPort, const char* pszAddress = "127.0.0.1")
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(nPort);
    ::inet_pton(AF_INET, pszAddress, &a.sin_addr);
    return a;
}

bool Ready(int fd, short nEvents)
{
    if (fd < 0)
        return false;
    pollfd p{fd, nEvents, 0};
    return ::poll(&p, 1, 0) > 0 && p.revents != 0;
}

// One package from the front of the bytes, as the loading archive reads it.
// 1: read whole (nUsed bytes); 0: not all there yet; -1: no package can be read.
int ReadPackage(const std::vector<uint8_t>& in, RawPkg& pkg, size_t& nUsed)
{
    size_t i = 0;
    const auto have = [&](uint64_t n) { return in.size() - i >= n; };
    const auto number = [&](int nBytes) {
        uint64_t v = 0;
        for (int b = 0; b < nBytes; ++b)
            v |= uint64_t(in[i + size_t(b)]) << (8 * b);
        i += size_t(nBytes);
        return v;
    };
    if (!have(1))
        return 0;
    uint64_t nLength = number(1);
    bool bWide = false;
    if (nLength == 0xFF) {
        if (!have(2))
            return 0;
        nLength = number(2);
        if (nLength == 0xFFFE) {
            bWide = true;
            if (!have(1))
                return 0;
            nLength = number(1);
            if (nLength == 0xFF) {
                if (!have(2))
                    return 0;
                nLength = number(2);
            }
        }
        if (nLength == 0xFFFF) {
            if (!have(4))
                return 0;
            nLength = number(4);
            if (nLength == 0xFFFFFFFFu) {
                if (!have(8))
                    return 0;
                nLength = number(8);
                if (nLength > 0x7FFFFFFFu)
                    return -1;
            }
        }
    }
    const uint64_t nTextBytes = bWide ? 2 * nLength : nLength;
    if (nTextBytes > kLongestText)
        return -1;
    if (!have(nTextBytes + 5))
        return 0;
    pkg.strText.clear();
    for (uint64_t k = 0; k < nLength; ++k) {
        if (bWide) {
            const unsigned unit = unsigned(number(2));
            pkg.strText += unit < 0x100 ? char(unit) : '?';
        } else {
            pkg.strText += char(in[i++]);
        }
    }
    pkg.nType = in[i++];
    for (uint8_t& d : pkg.data)
        d = in[i++];
    nUsed = i;
    return 1;
}

} // namespace

PlainPeer::PlainPeer(int nPlayerColor, const std::string& strNickname)
    : m_strNickname(strNickname)
{
    m_nPlayerMode = 1;
    m_nPlayerColor = nPlayerColor;
    m_pkgLastReceived = Package(kMove);
    m_pkgPending = Package(kMove);
    MatrixIdentity(m_mtBoard);
    m_Board.Init(m_mtBoard, this, &m_MoveTable, &TestEngine());
    m_MoveTable.Init(nullptr, &m_Board);
}

PlainPeer::~PlainPeer()
{
    CloseSocket(m_fd);
    CloseSocket(m_listenFd);
}

// ---- Connect ---------------------------------------------------------------------------------

uint16_t PlainPeer::Serve(uint16_t nPort)
{
    m_bServer = 1;
    m_nPort = nPort;
    m_bNetGame = 0;
    if (!Listen())
        return 0;
    m_nCurrentMove = m_nPlayerColor;  // the server keeps its colour
    m_nPlayerMode = 1;
    return m_nPort;
}

bool PlainPeer::Join(uint16_t nPort, const std::string& strFrom)
{
    m_bServer = 0;
    m_nPort = nPort;
    m_strFrom = strFrom;
    m_bNetGame = 0;
    m_dial = Dial::Joining;
    return StartConnect();
}

bool PlainPeer::Listen()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    const int nOn = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
    sockaddr_in a = Loopback(m_nPort, m_strServer.c_str());
    socklen_t len = sizeof a;
    if (::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listenFd, 5) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        CloseSocket(m_listenFd);
        return false;
    }
    m_nPort = ntohs(a.sin_port);
    return true;
}

bool PlainPeer::StartConnect()
{
    CloseSocket(m_fd);
    m_in.clear();
    m_out.clear();
    // The outcome is taken by the next poll, also when it is known at once.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    NoDelay(m_fd);
    if (m_fd >= 0 && !m_strFrom.empty()) {
        const sockaddr_in from = Loopback(0, m_strFrom.c_str());
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) {
            CloseSocket(m_fd);
            return false;
        }
    }
    const sockaddr_in to = Loopback(m_nPort, m_strServer.c_str());
    if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)
        CloseSocket(m_fd);
    return true;
}

void PlainPeer::PollConnect()
{
    if (m_dial == Dial::None)
        return;
    if (m_fd < 0) {
        ConnectDone(false);
        return;
    }
    if (!Ready(m_fd, POLLOUT))
        return;
    int nError = 0;
    socklen_t len = sizeof nError;
    ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &nError, &len);
    // A connection that stood and was reset before this poll came had connected: the
    // program's blocking connect would have returned, and its next send or read fails.
    ConnectDone(nError == 0 || nError == ECONNRESET || nError == EPIPE);
}

void PlainPeer::ConnectDone(bool bOk)
{
    const Dial dial = m_dial;
    if (!bOk) {
        CloseSocket(m_fd);
        const bool bAgain = dial == Dial::Rejoining
                                ? Ask("Connecting Opponent...", "Connection Failed. Do You want to try again?")
                                : Ask("Connecting Server...", "Not Connected. Do Yo want to try again?");
        if (bAgain) {
            StartConnect();
        } else {
            m_dial = Dial::None;
            CloseClient();
        }
        return;
    }
    m_dial = Dial::None;
    ++m_nConnections;
    m_bNothingReadYet = true;
    if (dial == Dial::Joining) {
        m_nPlayerMode = 1;
        Render();
        return;
    }
    // The reconnection: the pending package first; a failure starts it all over. A colour
    // still awaited belonged to the connection that broke and will not come: the user plays
    // the colour it has.
    m_bColourTaken = true;
    m_pkgWriting = m_pkgPending;
    if (!Write(WireBytes(m_pkgPending.nType, m_pkgPending.strText, m_pkgPending.data))) {
        ++m_nSendFailures;
        ReconnectClient();
        return;
    }
    m_bNetGame = 1;
}

bool PlainPeer::Ask(const std::string& strCaption, const std::string& strQuestion)
{
    m_asked.push_back(strCaption + "|" + strQuestion);
    return m_fnAnswer && m_fnAnswer(strCaption, strQuestion);
}

void PlainPeer::AcceptWaiting()
{
    while (m_listenFd >= 0) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // Every new connection replaces the current one.
        CloseSocket(m_fd);
        m_fd = fd;
        NoDelay(m_fd);
        m_in.clear();
        m_out.clear();
        m_bSendBroken = false;
        ++m_nConnections;
        if (!m_bNetGame)
            Send(Package(kHello, HelloText()));
    }
}

// ---- Poll ------------------------------------------------------------------------------------

void PlainPeer::Poll()
{
    PollUpTo(SIZE_MAX);
}

void PlainPeer::PollOne()
{
    PollUpTo(1);
}

void PlainPeer::PollUpTo(size_t nMaxPackages)
{
    if (!m_bServer)
        PollConnect();
    if (!FlushOut())
        return;
    ReadAndHandle(nMaxPackages);
    if (m_bServer)
        AcceptWaiting();
}

void PlainPeer::ReadAndHandle(size_t nMaxPackages)
{
    if (m_fd < 0 || m_dial != Dial::None)
        return;
    const int fd = m_fd;
    bool bFailed = false;
    for (;;) {
        uint8_t buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            m_in.insert(m_in.end(), buf, buf + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        bFailed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Whatever arrived whole before the failure is handled first, one package at a time;
    // a handler that closes or replaces the connection leaves the rest unread.
    for (size_t nHandled = 0; m_fd == fd; ++nHandled) {
        RawPkg pkg;
        size_t nUsed = 0;
        const int r = ReadPackage(m_in, pkg, nUsed);
        if (r == 0)
            break;
        if (r < 0) {
            bFailed = true;
            break;
        }
        if (nHandled == nMaxPackages)
            return;  // the rest, and a failure behind it (the socket reports it again), next time
        m_in.erase(m_in.begin(), m_in.begin() + std::ptrdiff_t(nUsed));
        Handle(pkg);
    }
    if (!bFailed || m_fd != fd)
        return;
    ++m_nReadFailures;
    if (m_bServer)
        ReconnectServer();
    else
        ReconnectClient();
}

// ---- Sending ---------------------------------------------------------------------------------

void PlainPeer::Send(const RawPkg& pkg)
{
    if (m_bServer) {
        // Only on an accepted connection that has not failed to send.
        if (m_fd < 0 || m_bSendBroken)
            return;
        if (!Write(WireBytes(pkg.nType, pkg.strText, pkg.data))) {
            ++m_nSendFailures;
            m_bSendBroken = true;
        }
        return;
    }
    // Client: nothing is sent without a connection.
    if (m_fd < 0 || m_dial != Dial::None)
        return;
    m_pkgWriting = pkg;
    if (!Write(WireBytes(pkg.nType, pkg.strText, pkg.data))) {
        ++m_nSendFailures;
        m_pkgPending = pkg;
        ReconnectClient();
    }
}

bool PlainPeer::Write(const std::vector<uint8_t>& bytes)
{
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    size_t nDone = 0;
    while (nDone < m_out.size()) {
        const ssize_t n = ::send(m_fd, m_out.data() + nDone, m_out.size() - nDone, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            nDone += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;  // the rest goes when there is room (the real program's write waits)
        } else {
            m_out.clear();
            return false;
        }
    }
    m_out.erase(m_out.begin(), m_out.begin() + std::ptrdiff_t(nDone));
    return true;
}

bool PlainPeer::FlushOut()
{
    if (m_out.empty() || m_fd < 0 || m_dial != Dial::None)
        return true;
    if (Write({}))
        return true;
    ++m_nSendFailures;
    if (m_bServer) {
        m_bSendBroken = true;
        return true;
    }
    m_pkgPending = m_pkgWriting;
    ReconnectClient();
    return false;
}

// ---- Reconnecting and closing -----------------------------------------------------------------

void PlainPeer::ReconnectServer()
{
    CloseSocket(m_listenFd);
    CloseSocket(m_fd);
    m_in.clear();
    m_out.clear();
    Listen();  // on the same port; a failure is not noticed
    m_bNetGame = 1;
}

void PlainPeer::ReconnectClient()
{
    CloseClient();
    m_dial = Dial::Rejoining;
    StartConnect();
}

void PlainPeer::CloseClient()
{
    CloseSocket(m_fd);
    m_in.clear();
    m_out.clear();
    m_bNetGame = 0;
}

void PlainPeer::CloseConnection()
{
    m_bWaitOpponent = 0;
    if (m_bServer) {
        CloseSocket(m_listenFd);
        CloseSocket(m_fd);
        m_in.clear();
        m_out.clear();
    } else {
        m_dial = Dial::None;
        CloseClient();
    }
    m_bNetGame = 0;
}

void PlainPeer::CloseSocket(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// ---- The packages ----------------------------------------------------------------------------

void PlainPeer::Handle(const RawPkg& pkg)
{
    m_handled.push_back(pkg);
    const bool bFirst = m_bNothingReadYet;
    m_bNothingReadYet = false;
    // A server that greets a new connection begins a hand-shake: the user waits for its colour.
    if (!m_bServer && bFirst && pkg.nType == kHello)
        m_bColourTaken = false;
    if (m_bServer) {
        if (pkg.nType == kHello || pkg.nType == kChat) {
            m_chat.push_back(pkg.strText);
            m_bNetGame = 1;
        }
        if (pkg.nType == kHello) {
            ResetLastReceived();
            AnswerColour(pkg);
            return;
        }
    } else {
        ++m_nBeeps;
        if (pkg.nType == kHello)
            OnHelloAsClient(pkg);
        if (pkg.nType == kHello || pkg.nType == kChat) {
            m_chat.push_back(pkg.strText);
            return;
        }
    }
    switch (pkg.nType) {
    case kMove:
        OnMove(pkg);
        break;
    case kNewGame:
        OnNewGame();
        break;
    case kClose:
        OnClose();
        break;
    case kColour:
        TakeColour(pkg);
        break;
    default:
        break;  // not a type of this protocol
    }
}

void PlainPeer::OnHelloAsClient(const RawPkg&)
{
    Send(Package(kHello, HelloText()));
    m_bNetGame = 1;
    ResetLastReceived();
}

void PlainPeer::AnswerColour(const RawPkg& hello)
{
    // Made from the hello: its move bytes go back unchanged.
    RawPkg colour = hello;
    if (m_nPlayerColor == 1) {
        colour.strText = "BLACK";
        SetBlackView();
    } else {
        colour.strText = "WHITE";
        SetWhiteView();
    }
    colour.nType = kColour;
    Send(colour);
}

void PlainPeer::TakeColour(const RawPkg& pkg)
{
    m_bColourTaken = true;
    if (pkg.strText == "WHITE") {
        m_nCurrentMove = 1;
        m_nPlayerColor = 1;
        SetBlackView();
    } else {
        m_nCurrentMove = 0;
        m_nPlayerColor = 0;
        SetWhiteView();
    }
    Render();
}

void PlainPeer::OnMove(const RawPkg& pkg)
{
    if (int8_t(pkg.data[0]) < 0)
        return;  // the no-move package
    if (IsSameMove(pkg, m_pkgLastReceived))
        return;
    m_pkgLastReceived = pkg;
    const RemoteMoveResult r = ApplyRemoteMove(m_Board, *this, int8_t(pkg.data[0]), int8_t(pkg.data[1]),
                                               int8_t(pkg.data[2]), int8_t(pkg.data[3]));
    if (!r.bApplied) {
        ++m_nUnplayable;
        m_unplayable.push_back(r.strReason);
        return;
    }
    Render();
    m_bWaitOpponent = 0;
    m_bGameRunning = 1;
}

void PlainPeer::OnNewGame()
{
    ClearGame();
    Render();
    ResetLastReceived();
}

void PlainPeer::ClearGame()
{
    ++m_nClockResets;
    m_bGameRunning = 0;
    m_bWaitOpponent = 0;
    m_nCurrentMove = m_nPlayerColor;
    m_Board.NewGame();
    // This board gives white the move in a game at one board when no network game is on;
    // the program's own board leaves the side to move as it was set.
    m_nCurrentMove = m_nPlayerColor;
}

void PlainPeer::OnClose()
{
    if (m_bServer) {
        m_bNetGame = 0;
        CloseConnection();
    } else {
        CloseClient();  // the waiting flag stays
    }
    m_messages.push_back(kOpponentClosed);
}

void PlainPeer::ResetLastReceived()
{
    m_pkgLastReceived = Package(kMove);
}

std::string PlainPeer::HelloText() const
{
    return m_strNickname + " : Connected! Start to play...";
}

// ---- The user --------------------------------------------------------------------------------

std::vector<std::array<int, 4>> PlainPeer::LegalMoves()
{
    return LegalMovesByClicks(m_Board, m_mtBoard, m_nCurrentMove);
}

bool PlainPeer::Play(const std::array<int, 4>& move)
{
    const int nBefore = m_MoveTable.GetCount();
    ClickSquare(m_Board, m_mtBoard, move[0], move[1]);
    ClickSquare(m_Board, m_mtBoard, move[2], move[3]);
    return m_MoveTable.GetCount() != nBefore || m_Board.m_bGameOver;
}

bool PlainPeer::Play(const char* pszFrom, const char* pszTo)
{
    const auto f = Sq(pszFrom);
    const auto t = Sq(pszTo);
    return Play({f[0], f[1], t[0], t[1]});
}

void PlainPeer::SendMove(int nFromX, int nFromY, int nToX, int nToY)
{
    if (!m_bNetGame)
        return;
    m_bWaitOpponent = 1;
    Send(Package(kMove, "", {uint8_t(nFromX), uint8_t(nFromY), uint8_t(nToX), uint8_t(nToY)}));
}

void PlainPeer::NewGame()
{
    ClearGame();
    if (!m_bNetGame)
        return;
    Send(Package(kNewGame));
    ResetLastReceived();
}

void PlainPeer::Chat(const std::string& strText)
{
    // The chat window opens only in a network game.
    if (!m_bNetGame)
        return;
    const std::string strLine = m_strNickname + " : " + strText;
    for (size_t i = 0; i < strLine.size(); i += kChatPiece)
        Send(Package(kChat, strLine.substr(i, kChatPiece)));
}

void PlainPeer::Close()
{
    if (!m_bNetGame)
        return;
    Send(Package(kClose));
    CloseConnection();
}

void PlainPeer::OnGameState(int nState, bool bReportWin, bool bReportLoss, bool)
{
    ShowTwoPlayerResult(*this, m_Board, nState, bReportWin, bReportLoss, m_results);
}

// ---- What it shows ---------------------------------------------------------------------------

std::vector<FigureAt> PlainPeer::Figures() const
{
    return FiguresOf(m_Board);
}

std::vector<std::string> PlainPeer::Lines() const
{
    std::vector<std::string> lines;
    for (int i = 0; i < m_MoveTable.GetCount(); ++i) {
        const MoveListEntry* pLine = m_MoveTable.GetLine(i);
        lines.push_back(pLine ? pLine->text.c_str() : "<none>");
    }
    return lines;
}

bool PlainPeer::IsConnected() const
{
    return m_fd >= 0 && m_dial == Dial::None;
}

int PlainPeer::ConnectionFd() const
{
    return IsConnected() ? m_fd : -1;
}

bool PlainPeer::PackageWaiting() const
{
    if (m_dial == Dial::None && Ready(m_fd, POLLIN))
        return true;
    RawPkg pkg;
    size_t nUsed = 0;
    return ReadPackage(m_in, pkg, nUsed) != 0;
}

bool PlainPeer::Idle() const
{
    if (m_dial != Dial::None || !m_out.empty())
        return false;
    if (Ready(m_fd, POLLIN))  // bytes, the end of the stream or an error
        return false;
    if (Ready(m_listenFd, POLLIN))
        return false;
    RawPkg pkg;
    size_t nUsed = 0;
    return ReadPackage(m_in, pkg, nUsed) == 0;
}
