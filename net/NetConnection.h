// NetConnection: one TCP stream that carries packages both ways. Packages to send are
// queued whole and written as the socket takes them; the bytes that arrive go through a
// package reader and come out as whole packages. Everything is non-blocking: Poll does
// whatever can be done now and returns.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "net/CPkg.h"
#include "net/NetSocket.h"
#include "net/PkgReader.h"

class NetConnection
{
public:
    enum class State
    {
        Connecting,  // a connect was started and has not finished
        Open,
        Failed,      // see GetFailure(); nothing more is read or written
    };
    enum class Failure
    {
        None,
        Socket,    // the connect, a read or a write failed
        Ended,     // the peer ended its stream (whole packages before the end are handed out)
        Protocol,  // the peer broke the protocol (see GetError()): it sent bytes that are no
                   // package, or it leaves kMaxUnsentBytes of ours unread
    };

    // Takes over a socket that is connected, or whose connect is still under way.
    NetConnection(NetSocket socket, bool bConnecting);
    ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    State GetState() const { return m_state; }
    bool IsOpen() const { return m_state == State::Open; }
    Failure GetFailure() const { return m_failure; }
    const std::string& GetError() const { return m_strError; }

    // One round of work: finishes the connect, writes what is queued, and reads what has
    // arrived, appending whole packages to `received` while it holds fewer than nMaxQueued.
    void Poll(std::deque<CPkg>& received, size_t nMaxQueued);

    // A failed connection may still hold whole packages that arrived before it failed;
    // Poll hands them out. True while one waits.
    bool HasWaitingPackage() const;

    // Queues the package and writes what the socket takes now. False when the connection
    // is not open (nothing queued) or the write failed (the connection has then failed).
    // A peer that leaves more than kMaxUnsentBytes unread fails the connection.
    bool Send(const CPkg& pkg);

    // Waits at most nMs milliseconds for the queued packages to be written.
    bool Flush(int nMs);

    // The packages not yet written whole, oldest first, taken out of the queue.
    std::vector<CPkg> TakeUnsent();
    bool HasUnsent() const { return !m_out.empty(); }

    // Ends the stream politely and closes the socket; the connection is then failed.
    void Shutdown();

    const NetSocket& Socket() const { return m_socket; }

    static constexpr size_t kMaxUnsentBytes = size_t(1) << 20;

private:
    struct Outgoing
    {
        CPkg pkg;
        std::vector<uint8_t> bytes;
        size_t nSent = 0;
    };

    void Fail(Failure failure, const std::string& strError);
    void WriteQueued();
    void ReadArrived(std::deque<CPkg>& received, size_t nMaxQueued);
    void HandOut(std::deque<CPkg>& received, size_t nMaxQueued);
    void FinalDrain();

    NetSocket m_socket;
    State m_state;
    Failure m_failure = Failure::None;
    std::string m_strError;
    CPkgReader m_reader;
    std::deque<Outgoing> m_out;
    size_t m_nUnsentBytes = 0;
    bool m_bAtEnd = false;  // the peer ended its stream; what was read is still handed out
};
