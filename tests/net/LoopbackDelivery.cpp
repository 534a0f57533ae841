/*
 * Reports whether bytes or a connection close written among a test's loopback sockets are still on
 * the way to the other end, by reading each socket's TCP_INFO counters and state. InFlight
 * collects an End per connected socket through EndOf, pairs ends whose local and peer addresses
 * mirror each other, and asks OnTheWay about each direction. A connect still in SYN_SENT counts as
 * in flight at once. WaitDelivered repeats the check about every millisecond until nothing is in
 * flight or five seconds pass.
 */
#include "LoopbackDelivery.h"

#include <chrono>
#include <cstring>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// The connection states (the kernel's numbering, as TCP_INFO reports them).
enum : uint8_t
{
    kEstablished = 1,
    kSynSent = 2,
    kFinWait1 = 4,
    kFinWait2 = 5,
    kClosing = 11,
    kLastAck = 9,
};

struct End
{
    sockaddr_in local{}, peer{};
    tcp_info info{};
};

bool Same(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

bool EndOf(int fd, End& end)
{
    socklen_t len = sizeof end.info;
    if (fd < 0 || ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &end.info, &len) != 0)
        return false;
    len = sizeof end.local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&end.local), &len) != 0)
        return false;
    len = sizeof end.peer;
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&end.peer), &len) == 0;
}

// From a to b: its data bytes, and its end while b has not seen it.
bool OnTheWay(const End& a, const End& b)
{
    // Sent minus retransmitted counts each byte once. For example, 100 sent, 0 retransmitted and
    // 60 received by b leaves 40 on the way.
    if (a.info.tcpi_bytes_sent - a.info.tcpi_bytes_retrans > b.info.tcpi_bytes_received)
        return true;
    const uint8_t s = a.info.tcpi_state;
    // These states mean a's FIN is not acknowledged yet. If b is still Established, FinWait1 or
    // FinWait2, it has not taken the FIN in, because receiving one moves b on to another state.
    const bool bFinUnacknowledged = s == kFinWait1 || s == kClosing || s == kLastAck;
    const uint8_t r = b.info.tcpi_state;
    return bFinUnacknowledged && (r == kEstablished || r == kFinWait1 || r == kFinWait2);
}

} // namespace

bool InFlight(const std::vector<int>& fds)
{
    std::vector<End> ends;
    for (int fd : fds) {
        End end;
        if (!EndOf(fd, end))
            continue;  // a listener, or no connection
        if (end.info.tcpi_state == kSynSent)
            return true;
        ends.push_back(end);
    }
    for (const End& a : ends) {
        for (const End& b : ends) {
            // Each ordered pair is tried, so both directions of every connection found are
            // checked.
            if (Same(a.local, b.peer) && Same(a.peer, b.local) && OnTheWay(a, b))
                return true;
        }
    }
    return false;
}

bool WaitDelivered(const std::vector<int>& fds)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (InFlight(fds)) {
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        ::poll(nullptr, 0, 1);
    }
    return true;
}
