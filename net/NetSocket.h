// NetSocket: one POSIX TCP socket (IPv4), owned and closed by this object, always
// non-blocking. Small functions make the listener, start a connect and accept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class NetSocket
{
public:
    NetSocket() = default;
    explicit NetSocket(int fd) : m_fd(fd) {}
    ~NetSocket() { Close(); }
    NetSocket(NetSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    NetSocket& operator=(NetSocket&& other) noexcept;
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    void Close();
    // Ends a connection politely: no more sending, what has arrived is read and dropped,
    // then the socket is closed (so the peer sees the end of the stream, not a reset).
    void Shutdown();

    // The local port (after bind or connect); 0 when unknown.
    uint16_t LocalPort() const;
    // The IPv4 address of the other end of a connection, dotted; empty when unknown.
    std::string PeerAddress() const;

private:
    int m_fd = -1;
};

// Writes are made with this flag, and SIGPIPE is ignored once for the process
// (IgnoreSigPipe), so a peer that has gone never kills the program.
void IgnoreSigPipe();

// Resolves an IPv4 address or a host name. False with a reason when it cannot.
bool ResolveIPv4(const std::string& strAddress, uint16_t nPort, bool bPassive, struct sockaddr_in& addr,
                 std::string& error);

// A listening socket bound to the address and port, with SO_REUSEADDR and TCP keep-alive,
// backlog 5. An empty address means every local address.
NetSocket Listen(const std::string& strAddress, uint16_t nPort, std::string& error);

// Accepts one waiting connection (non-blocking, keep-alive). A closed socket when none waits
// (bWouldBlock) or on an error.
NetSocket Accept(const NetSocket& listener, bool& bWouldBlock, std::string& error);

// Starts connecting to the address and port. bDone is set when the connection already stands.
NetSocket StartConnect(const std::string& strAddress, uint16_t nPort, bool& bDone, std::string& error);

// After a started connect has become writable: true when it stands, else false with the reason.
bool FinishConnect(const NetSocket& socket, std::string& error);

// Waits up to nMs milliseconds for the socket to become readable or (bWrite) writable.
// True when it is (or on an error the next call will report); false on timeout.
bool WaitSocket(const NetSocket& socket, bool bWrite, int nMs);

// Sends what it can; returns the bytes written, 0 when the socket would block, -1 on an
// error (with the reason).
long SendSome(const NetSocket& socket, const uint8_t* pData, size_t nSize, std::string& error);

// Receives what has arrived; returns the bytes read, 0 at the end of the stream, -1 when
// nothing is there yet (bWouldBlock) or on an error (with the reason).
long ReceiveSome(const NetSocket& socket, uint8_t* pData, size_t nSize, bool& bWouldBlock, std::string& error);

// "127.0.0.1" and the IPv4 addresses of this host's name, as dotted decimal texts in the
// order the lookup gives them (the host's own may repeat 127.0.0.1 or be missing).
std::vector<std::string> HostIPv4Addresses();
