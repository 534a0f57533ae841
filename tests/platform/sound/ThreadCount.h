#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

// The number of threads this process runs now.
inline int ThreadCount()
{
    std::error_code ec;
    int n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

// Waits until the process runs nCount threads, at most nTimeoutMs; true when it does.
inline bool WaitForThreadCount(int nCount, int nTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (ThreadCount() != nCount)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
