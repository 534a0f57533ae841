// What the seeded interleaving tests share: the shortened times of the programs and of the
// test clock's rounds, a scratch folder for the programs' settings, sockets cut under their
// owners, and the runs of many seeds whose failures are counted by kind.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace interleave {

// All times are the test clock's, moved on by one step a round.
constexpr std::chrono::milliseconds kRoundStep{1};
// Hand-shake times short enough for many games a second.
constexpr std::chrono::milliseconds kHelloFirst{40};
constexpr std::chrono::milliseconds kHandShakeLimit{400};
// How long a connection that came back from the peer's address may stay silent before the
// server greets it.
constexpr std::chrono::milliseconds kGreetReturned{200};
// The longest a settling point may take before the programs count as never settling.
constexpr std::chrono::milliseconds kSettleLimit{4000};
// How long the rounds after an event wait for nothing to be in flight before the invariants
// are checked there.
constexpr std::chrono::milliseconds kQuietLimit{50};
// How long the play-on step waits for a ply to be read before the events go on.
constexpr std::chrono::milliseconds kPlyWait{100};
// Real time only against a hang: a settling point that has not settled after this long.
constexpr std::chrono::seconds kHang{60};

class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path Sub(const char* pszName) const;

private:
    std::filesystem::path m_path;
};

// Something to read on the socket: bytes, the end of the stream or an error.
bool Readable(int fd);

// Replaces the socket under fd by a fresh one: the old connection is closed as the system
// closes it for a process that dies (a reset when unread bytes wait in it, or when
// bReset), and its owner finds a socket that is no connection any more.
void CutSocket(int fd, bool bReset);

// The loopback address of this process's servers: one of 127.1.0.1 to 127.254.254.254 by the
// process id, so that runs side by side do not share the ports of one address (tens of
// thousands of connections a run wait out their closing for a minute).
std::string HuntAddress();

// A square's name, as "C3".
std::string Sq(int x, int y);

// The variable as a number, or nDefault when it is unset.
inline uint32_t EnvNumber(const char* pszName, uint32_t nDefault)
{
    const char* psz = std::getenv(pszName);
    return psz ? uint32_t(std::strtoul(psz, nullptr, 10)) : nDefault;
}

// Runs nCount seeds from nFirst (fnRun gives a seed's failure, empty when it held), prints
// one line a failed seed, and returns the failures grouped by kind: empty when none failed.
std::string HuntSeeds(uint32_t nFirst, uint32_t nCount, const std::function<std::string(uint32_t)>& fnRun);

// The events of a seed after its first hand-shake, with a settling point after about a third
// of them and at the end. Empty when every settling point held, else what failed.
struct SeedSteps
{
    std::function<void()> fnEvent;            // one event
    std::function<bool(int)> fnChance;        // true with the percentage, from the seed's events
    std::function<bool()> fnSettle;           // false when the programs never settle
    std::function<void()> fnLogSettled;       // writes the settled state into the trace
    std::function<std::string()> fnCheck;     // the invariants: empty when they hold
};
std::string RunEvents(int nEvents, const SeedSteps& steps);

// The events a seed runs: KC_NET_EVENTS, 60 unless set (fewer show the first fault of a kind).
inline int EventsPerSeed()
{
    return std::max(1, int(EnvNumber("KC_NET_EVENTS", 60)));
}

// Runs one seed of a run (a class made from the seed whose Run gives its failure and whose
// Trace its events): a failure shows the seed, the variable that runs it again and the
// events; KC_NET_TRACE=1 prints the events of a seed that held too.
template <class TRun>
void RunSeed(uint32_t nSeed, int nEvents, const char* pszSeedVariable)
{
    TRun run(nSeed);
    const std::string strFailure = run.Run(nEvents);
    if (std::getenv("KC_NET_TRACE") && strFailure.empty())
        std::printf("seed %u, %d events:\n%s", nSeed, nEvents, run.Trace().c_str());
    EXPECT_EQ(strFailure, "") << "seed " << nSeed << " (run again with " << pszSeedVariable << "=" << nSeed
                              << " KC_NET_EVENTS=" << nEvents << "):\n"
                              << run.Trace();
}

// A seed that failed once, kept with the events it ran and what went wrong then.
struct FailedSeed
{
    uint32_t nSeed;
    int nEvents;
    const char* pszWhat;
};

// Runs every kept seed with the events it ran.
template <class TRun, size_t N>
void RunKeptSeeds(const FailedSeed (&seeds)[N], const char* pszSeedVariable)
{
    for (const FailedSeed& f : seeds) {
        SCOPED_TRACE(f.pszWhat);
        RunSeed<TRun>(f.nSeed, f.nEvents, pszSeedVariable);
    }
}

// The seeds the environment asks for: <prefix>_SEED=<n> runs that seed with its events,
// <prefix>_SEEDS=<count> runs count seeds from <prefix>_FIRST_SEED (1 unless set), one line a
// failed seed, then the failures by kind. Skipped when neither is set.
template <class TRun>
void RunSeedsFromTheEnvironment(const std::string& strPrefix)
{
    const std::string strOne = strPrefix + "_SEED";
    const std::string strMany = strPrefix + "_SEEDS";
    if (!std::getenv(strOne.c_str()) && !std::getenv(strMany.c_str()))
        GTEST_SKIP() << "set " << strOne << " or " << strMany;
    if (std::getenv(strOne.c_str())) {
        RunSeed<TRun>(EnvNumber(strOne.c_str(), 1), EventsPerSeed(), strOne.c_str());
        return;
    }
    const std::string strKinds = HuntSeeds(EnvNumber((strPrefix + "_FIRST_SEED").c_str(), 1),
                                           EnvNumber(strMany.c_str(), 0), [](uint32_t nSeed) {
                                               TRun run(nSeed);
                                               return run.Run(EventsPerSeed());
                                           });
    EXPECT_EQ(strKinds, "");
}

} // namespace interleave
