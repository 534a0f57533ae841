/*
 * Turns a non-blocking socket into a two-way package stream. Send encodes each package into an
 * Outgoing entry and writes what the socket takes, and later Poll rounds write the rest. Incoming
 * bytes go to m_reader, and HandOut moves whole packages into the caller's deque only up to
 * nMaxQueued, so the rest stays unread in the socket. A failure closes the socket, yet packages
 * already buffered are still handed out.
 */
#include "net/NetConnection.h"

#include <chrono>

namespace {
constexpr size_t kReadChunk = 4096;
// FinalDrain reads at most 32 x 4096 = 131072 bytes, which bounds it even when the peer keeps
// sending.
constexpr int kFinalDrainChunks = 32;  // at most 128 KiB are read after a failed write
}

NetConnection::NetConnection(NetSocket socket, bool bConnecting)
    : m_socket(std::move(socket)),
      m_state(bConnecting ? State::Connecting : State::Open)
{
    // A connection without a socket is failed at once, so Send refuses everything.
    if (!m_socket.IsOpen())
        Fail(Failure::Socket, "no socket");
}

NetConnection::~NetConnection() = default;

void NetConnection::Fail(Failure failure, const std::string& strError)
{
    // Only the first failure is kept; later calls leave its kind and message.
    if (m_state == State::Failed)
        return;
    m_state = State::Failed;
    m_failure = failure;
    m_strError = strError;
    m_socket.Close();
}

void NetConnection::Poll(std::deque<CPkg>& received, size_t nMaxQueued)
{
    if (m_state == State::Connecting) {
        if (!WaitSocket(m_socket, true, 0))
            return;
        std::string error;
        if (!FinishConnect(m_socket, error)) {
            Fail(Failure::Socket, error);
            return;
        }
        m_state = State::Open;
    }
    if (m_state == State::Open) {
        // Reading comes first: a peer that closes sends its last packages before it goes.
        ReadArrived(received, nMaxQueued);
        if (m_state == State::Open)
            WriteQueued();
    }
    // This runs in every state, so whole packages read before a failure still reach the caller.
    HandOut(received, nMaxQueued);
}

bool NetConnection::HasWaitingPackage() const
{
    return m_failure != Failure::Protocol && m_reader.HasPackage();
}

void NetConnection::HandOut(std::deque<CPkg>& received, size_t nMaxQueued)
{
    while (received.size() < nMaxQueued) {
        CPkg pkg;
        const CPkgReader::Result r = m_reader.Next(pkg);
        if (r == CPkgReader::Result::Error) {
            // A malformed package ends the connection, also one that had failed otherwise.
            m_state = State::Failed;
            m_failure = Failure::Protocol;
            m_strError = m_reader.GetError();
            m_socket.Close();
            return;
        }
        if (r == CPkgReader::Result::NeedMore)
            return;
        received.push_back(std::move(pkg));
    }
}

void NetConnection::WriteQueued()
{
    while (!m_out.empty()) {
        Outgoing& o = m_out.front();
        std::string error;
        // Writing continues from nSent, so a package cut off by a full socket resumes where it
        // stopped.
        const long n = SendSome(m_socket, o.bytes.data() + o.nSent, o.bytes.size() - o.nSent, error);
        if (n < 0) {
            // What the peer sent before it went is still handed out.
            FinalDrain();
            Fail(Failure::Socket, error);
            return;
        }
        if (n == 0)
            return;  // the socket is full; the rest goes with a later round
        o.nSent += size_t(n);
        m_nUnsentBytes -= size_t(n);
        if (o.nSent == o.bytes.size())
            m_out.pop_front();
    }
}

void NetConnection::ReadArrived(std::deque<CPkg>& received, size_t nMaxQueued)
{
    for (;;) {
        // Buffered packages go out before any new read, so the reader does not grow while the
        // caller's queue is full.
        HandOut(received, nMaxQueued);
        if (m_state != State::Open || received.size() >= nMaxQueued)
            return;  // the rest waits in the socket until the caller has taken these
        if (m_bAtEnd) {
            // HandOut has just taken every whole package, so any buffered bytes are a cut-off
            // package.
            if (m_reader.Buffered())
                Fail(Failure::Socket, "the connection ended inside a package");
            else
                Fail(Failure::Ended, "the opponent's program ended the connection");
            return;
        }
        uint8_t buf[kReadChunk];
        bool bWouldBlock = false;
        std::string error;
        const long n = ReceiveSome(m_socket, buf, sizeof buf, bWouldBlock, error);
        if (n < 0) {
            if (!bWouldBlock)
                Fail(Failure::Socket, error);
            return;
        }
        // The end of the stream is only noted; the next round hands out what remains, then fails.
        if (n == 0)
            m_bAtEnd = true;
        else
            m_reader.Feed(buf, size_t(n));
    }
}

void NetConnection::FinalDrain()
{
    // Reading stops at a would-block, an error or the peer's end (n <= 0); the HandOut at the end
    // of Poll delivers what was fed.
    for (int i = 0; i < kFinalDrainChunks && !m_bAtEnd; ++i) {
        uint8_t buf[kReadChunk];
        bool bWouldBlock = false;
        std::string error;
        const long n = ReceiveSome(m_socket, buf, sizeof buf, bWouldBlock, error);
        if (n <= 0)
            break;
        m_reader.Feed(buf, size_t(n));
    }
}

bool NetConnection::Send(const CPkg& pkg)
{
    if (m_state != State::Open)
        return false;
    Outgoing o;
    o.pkg = pkg;
    o.bytes = pkg.ToBytes();
    m_nUnsentBytes += o.bytes.size();
    m_out.push_back(std::move(o));
    WriteQueued();
    // This is checked after the write attempt: more than 1048576 bytes still unwritten fails the
    // connection as Protocol.
    if (m_state == State::Open && m_nUnsentBytes > kMaxUnsentBytes)
        Fail(Failure::Protocol, "the opponent's program does not take what this one sends");
    return m_state == State::Open;
}

bool NetConnection::Flush(int nMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    // The loop stops on failure, on an empty queue or at the deadline; an nMs of 0 or less writes
    // nothing more.
    while (m_state == State::Open && !m_out.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        WaitSocket(m_socket, true, int(left.count()));
        WriteQueued();
    }
    return m_out.empty();
}

std::vector<CPkg> NetConnection::TakeUnsent()
{
    std::vector<CPkg> out;
    for (Outgoing& o : m_out)
        out.push_back(std::move(o.pkg));
    m_out.clear();
    m_nUnsentBytes = 0;
    return out;
}

void NetConnection::Shutdown()
{
    m_socket.Shutdown();
    // Fail closes the socket after the shutdown; a failure recorded earlier keeps its kind.
    Fail(Failure::Socket, "closed");
}
