// A peer written for the tests: plain POSIX sockets that write and read the bytes of the
// wire themselves, without the program's package code, so that a fault shared by the
// program's writer and reader cannot hide. It plays either role: it connects (from any
// loopback address) to the program as its server, or listens for the program as client.
// Nothing blocks for long: reads take what has arrived, waits have deadlines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using MoveBytes = std::array<uint8_t, 4>;
constexpr MoveBytes kNoMove{0xFF, 0xFF, 0xFF, 0xFF};

// One package as it travels: the text length (one byte below 255, else 0xFF and 16 bits,
// as short texts are written), the text byte for byte, the type, the four move bytes.
std::vector<uint8_t> WireBytes(uint8_t nType, const std::string& strText = "", MoveBytes data = kNoMove);
// A move package: 00 02 from x, from y, to x, to y.
std::vector<uint8_t> WireMove(int fx, int fy, int tx, int ty);

struct RawPkg
{
    uint8_t nType = 0;
    std::string strText;
    MoveBytes data{};
};

class RawPeer
{
public:
    RawPeer() = default;
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // Connects from the address (any of 127.0.0.0/8) to the server's address (127.0.0.1
    // unless given) and the port.
    bool Connect(uint16_t nPort, const char* pszFrom = "127.0.0.1", const char* pszTo = "127.0.0.1");
    // Listens on 127.0.0.1 on a port the system picks, and returns that port (0 on failure).
    uint16_t Listen();
    // Takes a connection waiting at the listener, if there is one (the one before is closed).
    bool AcceptWaiting();
    void CloseListener();

    // Writes the bytes whole (at most two seconds).
    bool Send(const std::vector<uint8_t>& bytes);
    // Ends the stream and closes the socket, as a program that goes away.
    void Close();
    // Resets the connection (RST) and closes the socket, as a program that dies or a
    // network that gives up.
    void Reset();

    // Takes what has arrived: whole packages go to m_got; the end of the stream (or a
    // reset) sets m_bEnded.
    void Pump();
    bool Got(uint8_t nType) const;
    // The connection's socket; -1 when there is none.
    int Fd() const { return m_fd; }

    std::vector<RawPkg> m_got;
    std::vector<uint8_t> m_raw;  // every byte received on the current connection
    bool m_bEnded = false;
    int m_nAccepted = 0;

private:
    bool ParseOne(size_t& nPos, RawPkg& pkg) const;

    int m_fd = -1;
    int m_listenFd = -1;
    size_t m_nParsed = 0;
};
