/*
 * Builds package bytes for the wire and drives one loopback TCP connection from the test side,
 * either connecting out or accepting at a listener. Send pushes bytes out under a two-second
 * deadline. Pump reads whatever has arrived into m_raw without blocking, then parses whole
 * packages from m_nParsed onward into m_got and leaves a partial tail for a later Pump. Close
 * wipes the socket and all receive state, so each new connection starts parsing at zero; Reset
 * sets a zero linger first so the close sends RST.
 */
#include "RawPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Loopback(const char* pszAddress, uint16_t nPort)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(nPort);
    ::inet_pton(AF_INET, pszAddress, &a.sin_addr);
    return a;
}

} // namespace

std::vector<uint8_t> WireBytes(uint8_t nType, const std::string& strText, MoveBytes data)
{
    std::string out;
    const size_t n = strText.size();
    // 0xFF marks the three-byte form, so a length of exactly 255 also needs it; for example 300
    // gives FF 2C 01, low byte first.
    if (n < 0xFF) {
        out += char(n);
    } else {
        out += '\xFF';
        out += char(n & 0xFF);
        out += char(n >> 8);
    }
    out += strText;
    out += char(nType);
    for (uint8_t d : data)
        out += char(d);
    return std::vector<uint8_t>(out.begin(), out.end());
}

std::vector<uint8_t> WireMove(int fx, int fy, int tx, int ty)
{
    // Empty text with type 2 gives six bytes, 00 02 fx fy tx ty, and each coordinate is cut to
    // uint8_t.
    return WireBytes(2, "", {uint8_t(fx), uint8_t(fy), uint8_t(tx), uint8_t(ty)});
}

RawPeer::~RawPeer()
{
    Close();
    CloseListener();
}

bool RawPeer::Connect(uint16_t nPort, const char* pszFrom, const char* pszTo)
{
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    // Port 0 lets the system pick the source port. Binding before connect fixes the source
    // address, so the program sees the peer coming from pszFrom.
    const sockaddr_in from = Loopback(pszFrom, 0);
    const sockaddr_in to = Loopback(pszTo, nPort);
    // A listening loopback socket completes the connect at once, accepted or not.
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        Close();
        return false;
    }
    return true;
}

uint16_t RawPeer::Listen()
{
    CloseListener();
    // Non-blocking, so AcceptWaiting returns false at once when no connection is queued.
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback("127.0.0.1", 0);
    socklen_t len = sizeof a;
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listenFd, 5) != 0 || ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        CloseListener();
        return 0;
    }
    // getsockname reads back the port the system gave to the bind on port 0.
    return ntohs(a.sin_port);
}

bool RawPeer::AcceptWaiting()
{
    if (m_listenFd < 0)
        return false;
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return false;
    // The old connection is closed only after a successful accept, and its received bytes and
    // packages are discarded with it.
    Close();
    m_fd = fd;
    ++m_nAccepted;
    return true;
}

void RawPeer::CloseListener()
{
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
}

bool RawPeer::Send(const std::vector<uint8_t>& bytes)
{
    size_t nDone = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (m_fd >= 0 && nDone < bytes.size() && std::chrono::steady_clock::now() < deadline) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE. A
        // zero return or any error other than EAGAIN/EINTR fails at once; those two wait up to 10
        // ms for writability.
        const ssize_t n = ::send(m_fd, bytes.data() + nDone, bytes.size() - nDone, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            nDone += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 10);
        } else {
            return false;
        }
    }
    return nDone == bytes.size();
}

void RawPeer::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Receive state belongs to one connection; resetting m_nParsed together with m_raw keeps the
    // parse offset inside the buffer.
    m_raw.clear();
    m_got.clear();
    m_nParsed = 0;
    m_bEnded = false;
}

void RawPeer::Reset()
{
    if (m_fd >= 0) {
        const linger hard{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    Close();
}

void RawPeer::Pump()
{
    while (m_fd >= 0 && !m_bEnded) {
        uint8_t buf[4096];
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            m_raw.insert(m_raw.end(), buf, buf + n);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            m_bEnded = true;
        } else {
            break;
        }
    }
    RawPkg pkg;
    // ParseOne moves m_nParsed only past a whole package, so a package split across reads
    // completes on a later Pump.
    while (ParseOne(m_nParsed, pkg))
        m_got.push_back(pkg);
}

bool RawPeer::ParseOne(size_t& nPos, RawPkg& pkg) const
{
    size_t i = nPos;
    const auto have = [&](size_t n) { return m_raw.size() - i >= n; };
    if (!have(1))
        return false;
    size_t nLength = m_raw[i++];
    if (nLength == 0xFF) {
        if (!have(2))
            return false;
        nLength = size_t(m_raw[i]) | size_t(m_raw[i + 1]) << 8;
        i += 2;
    }
    // Text plus one type byte and four data bytes: a length of 3 needs 8 more bytes.
    if (!have(nLength + 5))
        return false;
    pkg.strText.assign(m_raw.begin() + std::ptrdiff_t(i), m_raw.begin() + std::ptrdiff_t(i + nLength));
    i += nLength;
    pkg.nType = m_raw[i++];
    for (uint8_t& d : pkg.data)
        d = m_raw[i++];
    // The position is committed only here, so any early false leaves nPos unchanged.
    nPos = i;
    return true;
}

bool RawPeer::Got(uint8_t nType) const
{
    for (const RawPkg& p : m_got)
        if (p.nType == nType)
            return true;
    return false;
}
