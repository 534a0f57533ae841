#include "platform/desktop/ShellOpen.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include <wx/app.h>
#include <wx/process.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace {

// How long a program may run before it counts as having opened the target.
constexpr int kOpenerGraceMs = 2000;

// The programs of an opening: xdg-open, then from here on the fallbacks.
constexpr size_t kFirstFallback = 1;

int g_pending = 0;

void Tell(const ShellOpenDone& done, bool opened, const std::vector<std::string>& tried)
{
    ++g_pending;
    auto deliver = [done, opened, tried] {
        if (done)
            done(opened, tried);
        --g_pending;
    };
    if (wxTheApp)
        wxTheApp->CallAfter(deliver);
    else
        deliver();
}

// Starts program with the target as its one argument, without waiting for it.
long Start(const std::string& program, const std::string& target, wxProcess* process)
{
    const char* argv[] = {program.c_str(), target.c_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC, process);
}

// One program of an opening, watched until it ends. It opened the target when it ends with
// success or is still running after a moment (xdg-open without a desktop of its own runs
// the application in its foreground; a browser keeps running). When it fails (ends with an
// error within that moment, or cannot be run at all) the next program is tried.
class OpenAttempt : public wxProcess
{
public:
    OpenAttempt(std::string target, std::vector<std::string> programs, size_t next, std::vector<std::string> tried,
                ShellOpenDone done)
        : m_target(std::move(target)), m_programs(std::move(programs)), m_next(next), m_tried(std::move(tried)),
          m_done(std::move(done)), m_grace(this)
    {
        ++g_pending;
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Report(true); });
    }
    ~OpenAttempt() override { --g_pending; }

    // Starts the first of the programs left that is on PATH and can be started; deletes
    // itself once that program has ended, or at once when none could be started.
    void Begin()
    {
        while (m_next < m_programs.size()) {
            const size_t index = m_next++;
            const std::string program = FindProgramOnPath(m_programs[index]);
            if (program.empty())
                continue;
            if (index >= kFirstFallback)
                m_tried.push_back(m_programs[index]);
            if (Start(program, m_target, this) > 0) {
                m_grace.StartOnce(kOpenerGraceMs);
                return;
            }
        }
        Report(false);
        delete this;
    }

    void OnTerminate(int, int status) override
    {
        m_grace.Stop();
        // Once counted as opened, the end of the program is the end of the application it
        // ran, whatever its status: nothing is started again.
        if (!m_reported) {
            if (status == 0) {
                Report(true);
            } else {
                // This process object has watched its program; the rest go to a new one.
                (new OpenAttempt(m_target, m_programs, m_next, m_tried, m_done))->Begin();
            }
        }
        delete this;
    }

private:
    void Report(bool opened)
    {
        if (m_reported)
            return;
        m_reported = true;
        Tell(m_done, opened, m_tried);
    }

    std::string m_target;
    std::vector<std::string> m_programs;  // xdg-open, then the fallbacks
    size_t m_next;                        // the program to try after the one watched
    std::vector<std::string> m_tried;     // the fallbacks found on PATH so far
    ShellOpenDone m_done;
    wxTimer m_grace;
    bool m_reported = false;
};

} // namespace

void ShellOpen(const std::string& target, const std::vector<std::string>& fallbacks, ShellOpenDone done)
{
    std::vector<std::string> programs{"xdg-open"};
    programs.insert(programs.end(), fallbacks.begin(), fallbacks.end());
    (new OpenAttempt(target, std::move(programs), 0, {}, std::move(done)))->Begin();
}

int PendingShellOpens()
{
    return g_pending;
}

std::string FindProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return {};
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty())
            continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}
