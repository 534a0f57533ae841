/*
 * Shared helpers for the seeded interleaving tests: a temporary folder deleted with its contents
 * on destruction, an instant readability probe, a socket swapped under its descriptor, a loopback
 * address chosen by process id, square names, and seed runs. HuntSeeds calls a callback once per
 * seed, prints each failure and groups failures by a normalised kind. RunEvents drives the
 * SeedSteps callbacks: after each event it may settle, log and check, and a final settle and check
 * always end the run.
 */
#include "InterleavingSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace interleave {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
{
    std::string tmpl = (fs::temp_directory_path() / "kc-interleave-XXXXXX").string();
    // mkdtemp fills in the six X's in place; if it fails, m_path stays empty and the destructor
    // removes nothing.
    if (mkdtemp(tmpl.data()))
        m_path = tmpl;
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload means a failed removal throws nothing out of the destructor.
    std::error_code ec;
    if (!m_path.empty())
        fs::remove_all(m_path, ec);
}

fs::path ScratchFolder::Sub(const char* pszName) const
{
    std::error_code ec;
    fs::create_directories(m_path / pszName, ec);
    return m_path / pszName;
}

bool Readable(int fd)
{
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    // A zero timeout makes poll only look. POLLHUP and POLLERR also count, so a connection that
    // ended or failed reads as readable.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void CutSocket(int fd, bool bReset)
{
    if (fd < 0)
        return;
    if (bReset) {
        // Linger on with a zero timeout makes the close send a reset instead of an orderly end.
        const linger l{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    // dup2 closes the old socket under fd and puts an unconnected one in its place, so the owner
    // still holds a valid descriptor.
    const int fresh = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fresh >= 0) {
        ::dup2(fresh, fd);
        ::close(fresh);
    }
}

std::string HuntAddress()
{
    // Each octet falls in 1 to 254. For example, pid 70000 gives 127.2.22.151.
    const unsigned n = unsigned(::getpid()) % (254u * 254u * 254u);
    return "127." + std::to_string(1 + n / (254 * 254)) + "." + std::to_string(n / 254 % 254 + 1) + "." +
           std::to_string(n % 254 + 1);
}

std::string Sq(int x, int y)
{
    return std::string(1, char('A' + x)) + char('1' + y);
}

namespace {

// A failure without its squares and the number of its event, so that the same fault counts
// once.
std::string KindOf(const std::string& strFailure)
{
    std::string strKind;
    for (size_t i = 0; i < strFailure.size(); ++i) {
        // "event 12 lost at C3" becomes "event n lost at ..", so the same fault on other seeds or
        // squares shares one key.
        if (strKind.size() >= 6 && strKind.compare(strKind.size() - 6, 6, "event ") == 0 &&
            std::isdigit(static_cast<unsigned char>(strFailure[i]))) {
            while (i + 1 < strFailure.size() && std::isdigit(static_cast<unsigned char>(strFailure[i + 1])))
                ++i;
            strKind += "n";
            continue;
        }
        if (i + 1 < strFailure.size() && strFailure[i] >= 'A' && strFailure[i] <= 'H' && strFailure[i + 1] >= '1' &&
            strFailure[i + 1] <= '8' && (i == 0 || strFailure[i - 1] == ' ')) {
            strKind += "..";
            ++i;
        } else {
            strKind += strFailure[i];
        }
    }
    return strKind;
}

} // namespace

std::string HuntSeeds(uint32_t nFirst, uint32_t nCount, const std::function<std::string(uint32_t)>& fnRun)
{
    std::map<std::string, std::vector<uint32_t>> kinds;
    int nFailed = 0;
    for (uint32_t nSeed = nFirst; nSeed < nFirst + nCount; ++nSeed) {
        std::string strFailure = fnRun(nSeed);
        if (strFailure.empty())
            continue;
        ++nFailed;
        // Replacing newlines gives one printed line per seed and a one-line kind key.
        std::replace(strFailure.begin(), strFailure.end(), '\n', ' ');
        std::printf("seed %u: %s\n", nSeed, strFailure.c_str());
        std::fflush(stdout);
        kinds[KindOf(strFailure)].push_back(nSeed);
    }
    if (nFailed == 0)
        return "";
    std::ostringstream out;
    out << nFailed << " of " << nCount << " seeds failed:\n";
    for (const auto& [strKind, seeds] : kinds) {
        out << seeds.size() << "x " << strKind << " (seed";
        // At most five seeds are listed per kind, and " ..." marks the rest.
        for (size_t i = 0; i < seeds.size() && i < 5; ++i)
            out << " " << seeds[i];
        out << (seeds.size() > 5 ? " ...)\n" : ")\n");
    }
    return out.str();
}

std::string RunEvents(int nEvents, const SeedSteps& steps)
{
    for (int i = 0; i < nEvents; ++i) {
        steps.fnEvent();
        // About a third of the events are followed by a settling point.
        if (!steps.fnChance(35))
            continue;
        const bool bSettled = steps.fnSettle();
        // The state is logged before the result is tested, so the trace shows it even when
        // settling failed.
        steps.fnLogSettled();
        if (!bSettled)
            return "the programs did not settle within " + std::to_string(kSettleLimit.count()) +
                   " ms of the test clock (or a minute of real time)";
        if (const std::string f = steps.fnCheck(); !f.empty())
            return f;
    }
    if (!steps.fnSettle())
        return "the programs did not settle at the end";
    steps.fnLogSettled();
    return steps.fnCheck();
}

} // namespace interleave
