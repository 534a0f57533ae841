// Our program (NetTestHost) and a peer that keeps to the plain packages alone (PlainPeer)
// over 127.0.0.1, in either role, for the tests that play whole games between the two: the
// hand-shake, polling until both are quiet, what both boards show, and the ways a test cuts
// a connection under its owner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestHost.h"
#include "PlainPeer.h"

enum class Role
{
    Server,  // our program is the server; the plain peer connects to it
    Client,  // our program is the client; the plain peer is its server
};

std::string RoleName(const testing::TestParamInfo<Role>& info);

// Runs fnPoll until cond holds; the deadline is a safety net only.
bool PollUntil(const std::function<void()>& fnPoll, const std::function<bool()>& cond, int nMs = 10000);

// Something to read on the socket (bytes, the end of the stream or an error).
bool Readable(int fd);

// The connection's socket is replaced under its owner by a fresh one: the connection is
// reset (what arrived and was not read is lost) and its owner finds a socket that is no
// connection any more when it next reads or writes.
void ResetUnderneath(int fd);
void ShutDown(int fd);

// The connection of our program's game (not its listener); -1 when none stands.
int OurConnectionFd(NetTestHost& h);

// The position as eight rows, the eighth first: w b for men, W B for kings.
std::string Diagram(const std::vector<FigureAt>& figures);
std::vector<std::string> LinesOf(const NetTestHost& h);
bool SaysRefused(const std::vector<std::string>& messages);

// Our program and a plain peer. nOurColour is ours as server; as client ours takes the
// other colour of the plain server's.
struct Match
{
    Role role;
    std::unique_ptr<NetTestHost> ours;
    std::unique_ptr<PlainPeer> plain;
    uint16_t nPort = 0;

    Match(Role r, int nOurColour);

    void PollOnce();
    bool Until(const std::function<bool()>& cond, int nMs = 10000);
    // Nothing left to read, write or complete on either side.
    bool Quiet() const;
    // Until both are quiet (a few polls in a row); false when they never are, or when
    // fnGiveUp says there is no point in waiting.
    bool Settle(const std::function<bool()>& fnGiveUp = nullptr);
    // Listening and connecting.
    void Open();
    // The whole hand-shake, until both are in the game with their colours.
    void HandShake();
    bool ColoursSettled() const;
    bool OursMayMove();
    // Both boards and move lists equal, the colours opposite, exactly one side may move and
    // it is the side whose turn the move list says it is.
    void ExpectOneGame(const std::string& strWhere);
    // The side to move plays its first legal move, nPlies times; each is checked on both.
    void PlayOn(int nPlies, const std::string& strWhere);
    // What neither side may have shown: a refusal, a closed connection, a question.
    void ExpectNoRefusal();
    // Once settled: one game, no notice, nothing refused, and play goes on.
    void ExpectOneGameGoesOn(const std::string& strWhere);
};
