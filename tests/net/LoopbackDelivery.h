// Whether what the sockets of a test wrote to each other over loopback has reached the
// other end. Written bytes are normally there to read when the write returns; on a busy
// machine the system may hand them over a moment later. A test whose path depends on what
// the other side can read waits for them first.
#pragma once

#include <vector>

// True while a connect among the sockets is under way, or one of them has sent bytes or its
// end that the socket at the other end (when that is among them too) has not taken in yet.
// Listeners and connections whose other end is elsewhere or gone count as delivered.
bool InFlight(const std::vector<int>& fds);
// Waits until nothing is in flight among the sockets. A safety net of a few seconds of real
// time ends the wait (false then), so a stuck socket cannot hang the test.
bool WaitDelivered(const std::vector<int>& fds);
