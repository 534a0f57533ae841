/*
 * Finds the program's folder from /proc/self/exe unless a process-wide override is set, checks
 * whether a folder is writable with access(), and builds the per-user configuration path from
 * XDG_CONFIG_HOME, HOME or the password database.
 */
#include "platform/path/ProgramPath.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kcpath {
namespace {

// Guards g_override, which SetProgramDirectory may change while another thread reads it.
std::mutex g_mutex;
fs::path g_override;

}  // namespace

fs::path ExecutablePath()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe;
}

fs::path ProgramDirectory()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.empty())
            return g_override;
    }
    // The lock is already released here, since reading the link needs no shared state.
    fs::path exe = ExecutablePath();
    return exe.empty() ? fs::path() : exe.parent_path();
}

void SetProgramDirectory(const fs::path& dir)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = dir;
}

bool IsWritableDirectory(const fs::path& dir)
{
    if (dir.empty())
        return false;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return false;
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

fs::path UserConfigDirectory(const std::string& app)
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        fs::path base(xdg);
        // A relative XDG_CONFIG_HOME is ignored, and the home folder is used instead.
        if (base.is_absolute())
            return base / app;
    }
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty())
        return {};
    return home / ".config" / app;
}

}  // namespace kcpath
