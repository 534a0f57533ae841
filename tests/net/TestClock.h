// A clock for the network games of a test that only the test moves on: the games' waits
// and limits (NetGame::SetClock) then count the test's own steps, so a run takes the same
// path on an idle machine and on a busy one.
#pragma once

#include <chrono>
#include <functional>

#include "net/NetGame.h"

class TestClock
{
public:
    NetGame::Clock::time_point Now() const { return m_now; }
    void Advance(std::chrono::milliseconds step) { m_now += step; }
    // Milliseconds since the clock was made.
    long long Ms() const { return std::chrono::duration_cast<std::chrono::milliseconds>(m_now - kStart).count(); }
    // For NetGame::SetClock; the clock must outlive the games that read it.
    std::function<NetGame::Clock::time_point()> Reader() const
    {
        return [this] { return m_now; };
    }

private:
    // Far from the clock's zero, as a steady clock is.
    static constexpr NetGame::Clock::time_point kStart{std::chrono::hours(1)};
    NetGame::Clock::time_point m_now = kStart;
};
