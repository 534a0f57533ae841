/*
 * Wraps the POSIX socket calls behind the network session. Every socket made here (listening,
 * accepted or connecting) is IPv4, non-blocking and close-on-exec, and failures come back as texts
 * built from errno instead of codes. Listen and StartConnect both switch SIGPIPE off and resolve
 * through ResolveIPv4 before making a socket; FinishConnect completes what StartConnect left in
 * progress once the socket is writable. SendSome and ReceiveSome retry after interruptions and
 * report "would block" apart from errors, so a caller can poll without ever blocking.
 */
#include "net/NetSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string ErrnoText(const char* pszWhat, int nErr)
{
    return std::string(pszWhat) + ": " + std::strerror(nErr);
}

void SetOption(int fd, int level, int name)
{
    // Turns a boolean option on; a failure is ignored and the socket is used as it is.
    const int one = 1;
    (void)::setsockopt(fd, level, name, &one, sizeof one);
}

} // namespace

NetSocket& NetSocket::operator=(NetSocket&& other) noexcept
{
    // The guard matters on self-move: Close would close the descriptor, and the exchange would
    // then take the -1 it had just stored.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void NetSocket::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void NetSocket::Shutdown()
{
    if (m_fd < 0)
        return;
    ::shutdown(m_fd, SHUT_WR);
    // Unread data at close would make the system answer with a reset, and a reset may
    // throw away what the peer has not read yet (our closing package among it).
    uint8_t buf[4096];
    // At most 64 reads of 4096 bytes (256 KiB), so a peer that keeps sending cannot hold this
    // call; MSG_DONTWAIT makes an empty buffer end the loop like the end of the stream or an
    // error.
    for (int i = 0; i < 64; ++i) {
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0)
            break;
    }
    Close();
}

uint16_t NetSocket::LocalPort() const
{
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    // Yields 0 both for a closed socket and when getsockname fails.
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    return ntohs(addr.sin_port);
}

std::string NetSocket::PeerAddress() const
{
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    // Only an AF_INET peer gives a text; any other family gives an empty one.
    if (m_fd < 0 || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET)
        return std::string();
    char szText[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &addr.sin_addr, szText, sizeof szText))
        return std::string();
    return szText;
}

void IgnoreSigPipe()
{
    // A function-local static runs its initializer once per process, so later calls do nothing.
    static const bool bDone = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)bDone;
}

bool ResolveIPv4(const std::string& strAddress, uint16_t nPort, bool bPassive, sockaddr_in& addr, std::string& error)
{
    addr = sockaddr_in{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(nPort);
    // An empty address means every local address (INADDR_ANY) for a listener, and loopback for a
    // connect.
    if (strAddress.empty()) {
        addr.sin_addr.s_addr = htonl(bPassive ? INADDR_ANY : INADDR_LOOPBACK);
        return true;
    }
    // Dotted text is taken as it is, without a lookup; anything else is treated as a host name.
    if (::inet_pton(AF_INET, strAddress.c_str(), &addr.sin_addr) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = bPassive ? AI_PASSIVE : 0;
    addrinfo* pList = nullptr;
    const int rc = ::getaddrinfo(strAddress.c_str(), nullptr, &hints, &pList);
    if (rc != 0 || !pList) {
        error = "cannot find the address " + strAddress + ": " + ::gai_strerror(rc);
        if (pList)
            ::freeaddrinfo(pList);
        return false;
    }
    // The hints ask only for AF_INET, so the first result is a sockaddr_in; any further results
    // are ignored.
    addr.sin_addr = reinterpret_cast<const sockaddr_in*>(pList->ai_addr)->sin_addr;
    ::freeaddrinfo(pList);
    return true;
}

NetSocket Listen(const std::string& strAddress, uint16_t nPort, std::string& error)
{
    IgnoreSigPipe();
    sockaddr_in addr{};
    if (!ResolveIPv4(strAddress, nPort, true, addr, error))
        return NetSocket();
    NetSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.IsOpen()) {
        error = ErrnoText("cannot make a socket", errno);
        return NetSocket();
    }
    // SO_REUSEADDR lets the server bind the port again while old connections on it are still in
    // TIME_WAIT.
    SetOption(s.Fd(), SOL_SOCKET, SO_REUSEADDR);
    SetOption(s.Fd(), SOL_SOCKET, SO_KEEPALIVE);
    if (::bind(s.Fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        error = ErrnoText("cannot use this address and port", errno);
        return NetSocket();
    }
    if (::listen(s.Fd(), 5) != 0) {
        error = ErrnoText("cannot listen", errno);
        return NetSocket();
    }
    return s;
}

NetSocket Accept(const NetSocket& listener, bool& bWouldBlock, std::string& error)
{
    bWouldBlock = false;
    if (!listener.IsOpen()) {
        bWouldBlock = true;
        return NetSocket();
    }
    // accept4 makes the new descriptor non-blocking and close-on-exec in the same call.
    const int fd = ::accept4(listener.Fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // A connection that was aborted before it was taken, or an interrupted call, counts as
        // "none waiting", so the caller moves on instead of reporting a failed listener.
        if (e == EAGAIN || e == EWOULDBLOCK || e == EINTR || e == ECONNABORTED)
            bWouldBlock = true;
        else
            error = ErrnoText("cannot accept", e);
        return NetSocket();
    }
    SetOption(fd, SOL_SOCKET, SO_KEEPALIVE);
    SetOption(fd, IPPROTO_TCP, TCP_NODELAY);
    return NetSocket(fd);
}

NetSocket StartConnect(const std::string& strAddress, uint16_t nPort, bool& bDone, std::string& error)
{
    IgnoreSigPipe();
    bDone = false;
    sockaddr_in addr{};
    if (!ResolveIPv4(strAddress, nPort, false, addr, error))
        return NetSocket();
    NetSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.IsOpen()) {
        error = ErrnoText("cannot make a socket", errno);
        return NetSocket();
    }
    SetOption(s.Fd(), SOL_SOCKET, SO_KEEPALIVE);
    SetOption(s.Fd(), IPPROTO_TCP, TCP_NODELAY);
    // A non-blocking connect usually ends in EINPROGRESS; only when it completes at once (for
    // example to a local address) is bDone set.
    if (::connect(s.Fd(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        bDone = true;
        return s;
    }
    // After EINTR the connect goes on in the background just as after EINPROGRESS, so both hand
    // the socket back for FinishConnect.
    if (errno == EINPROGRESS || errno == EINTR)
        return s;
    error = ErrnoText("cannot connect", errno);
    return NetSocket();
}

bool FinishConnect(const NetSocket& socket, std::string& error)
{
    int err = 0;
    socklen_t len = sizeof err;
    // SO_ERROR holds the outcome of the pending connect; when getsockopt itself fails, its own
    // errno is reported instead.
    if (::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        err = errno;
    if (err != 0) {
        error = ErrnoText("cannot connect", err);
        return false;
    }
    return true;
}

bool WaitSocket(const NetSocket& socket, bool bWrite, int nMs)
{
    if (!socket.IsOpen())
        return false;
    pollfd p{socket.Fd(), short(bWrite ? POLLOUT : POLLIN), 0};
    // A timeout gives 0 and a failed poll -1, so both yield false; POLLERR or POLLHUP make rc
    // positive even without the requested event.
    const int rc = ::poll(&p, 1, nMs);
    return rc > 0;
}

long SendSome(const NetSocket& socket, const uint8_t* pData, size_t nSize, std::string& error)
{
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of the signal.
        const ssize_t n = ::send(socket.Fd(), pData, nSize, MSG_NOSIGNAL);
        if (n >= 0)
            return long(n);
        const int e = errno;
        if (e == EINTR)
            continue;
        // A result of 0 also comes from a send of 0 bytes, so it does not by itself mean the
        // socket is full.
        if (e == EAGAIN || e == EWOULDBLOCK)
            return 0;
        error = ErrnoText("cannot send", e);
        return -1;
    }
}

long ReceiveSome(const NetSocket& socket, uint8_t* pData, size_t nSize, bool& bWouldBlock, std::string& error)
{
    bWouldBlock = false;
    for (;;) {
        // recv returning 0 is the end of the stream; -1 with bWouldBlock set tells "nothing yet"
        // apart from an error.
        const ssize_t n = ::recv(socket.Fd(), pData, nSize, 0);
        if (n >= 0)
            return long(n);
        const int e = errno;
        if (e == EINTR)
            continue;
        if (e == EAGAIN || e == EWOULDBLOCK) {
            bWouldBlock = true;
            return -1;
        }
        error = ErrnoText("cannot receive", e);
        return -1;
    }
}

std::vector<std::string> HostIPv4Addresses()
{
    // Loopback comes first even when the name lookup fails.
    std::vector<std::string> out{"127.0.0.1"};
    char szName[128] = {};
    // One byte is kept back, so the zero-filled buffer stays terminated if gethostname truncates
    // the name.
    if (::gethostname(szName, sizeof szName - 1) != 0)
        return out;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pList = nullptr;
    if (::getaddrinfo(szName, nullptr, &hints, &pList) != 0 || !pList)
        return out;
    for (const addrinfo* p = pList; p; p = p->ai_next) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
        const auto* b = reinterpret_cast<const uint8_t*>(&a->sin_addr);
        // sin_addr is in network byte order, so its bytes read in memory order are the dotted
        // parts from left to right.
        out.push_back(std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
                      std::to_string(b[3]));
    }
    ::freeaddrinfo(pList);
    return out;
}
