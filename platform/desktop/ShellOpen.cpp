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

// How long xdg-open may run before it counts as having started an application.
constexpr int kOpenerGraceMs = 2000;

int g_pending = 0;

void Tell(const ShellOpenDone& done, bool opened)
{
    ++g_pending;
    auto deliver = [done, opened] {
        if (done)
            done(opened);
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

// One opening: xdg-open first, watched until it ends; then the fallbacks.
class OpenAttempt : public wxProcess
{
public:
    OpenAttempt(std::string target, std::vector<std::string> fallbacks, ShellOpenDone done)
        : m_target(std::move(target)), m_fallbacks(std::move(fallbacks)), m_done(std::move(done)), m_grace(this)
    {
        ++g_pending;
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Report(true); });
    }
    ~OpenAttempt() override { --g_pending; }

    // Deletes itself once xdg-open has ended, or at once when it could not be started.
    void Begin()
    {
        const std::string opener = FindProgramOnPath("xdg-open");
        if (!opener.empty() && Start(opener, m_target, this) > 0) {
            m_grace.StartOnce(kOpenerGraceMs);
            return;
        }
        Report(StartFallback());
        delete this;
    }

    void OnTerminate(int, int status) override
    {
        m_grace.Stop();
        // Once counted as opened, the end of xdg-open is the end of the application it ran,
        // whatever its status: nothing is started again.
        if (!m_reported)
            Report(status == 0 || StartFallback());
        delete this;
    }

private:
    bool StartFallback() const
    {
        for (const std::string& name : m_fallbacks) {
            const std::string program = FindProgramOnPath(name);
            if (!program.empty() && Start(program, m_target, nullptr) > 0)
                return true;
        }
        return false;
    }

    void Report(bool opened)
    {
        if (m_reported)
            return;
        m_reported = true;
        Tell(m_done, opened);
    }

    std::string m_target;
    std::vector<std::string> m_fallbacks;
    ShellOpenDone m_done;
    wxTimer m_grace;
    bool m_reported = false;
};

} // namespace

void ShellOpen(const std::string& target, const std::vector<std::string>& fallbacks, ShellOpenDone done)
{
    (new OpenAttempt(target, fallbacks, std::move(done)))->Begin();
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
