/*
 * Writes small shell scripts into a temporary folder and makes that folder the whole of PATH, so
 * programs started by name find these scripts. Each script built by Write first records its
 * arguments in name.args and then runs the body it was given. Started, Arguments and WaitForStart
 * read those records. Holding scripts poll for a release file that Release creates, and the
 * destructor calls Release before restoring PATH.
 */
#include "RecordingPrograms.h"

#include <cstdlib>
#include <fstream>

#include "GuiTest.h"
#include "platform/desktop/ShellOpen.h"

namespace fs = std::filesystem;

RecordingPrograms::RecordingPrograms()
{
    // Remembers whether PATH was set at all, so the destructor can unset it rather than set it
    // empty.
    if (const char* path = std::getenv("PATH")) {
        m_hadPath = true;
        m_oldPath = path;
    }
    // Changes PATH for the whole process, so every later lookup by name sees only this folder.
    setenv("PATH", m_dir.path().c_str(), 1);
}

RecordingPrograms::~RecordingPrograms()
{
    // Lets holding scripts end; their loop also ends once the folder is removed.
    Release();
    if (m_hadPath)
        setenv("PATH", m_oldPath.c_str(), 1);
    else
        unsetenv("PATH");
}

void RecordingPrograms::Write(const std::string& name, const std::string& body)
{
    const fs::path script = m_dir / name;
    const std::string record = (m_dir / (name + ".args")).string();
    {
        // Only shell built-ins and absolute paths: PATH holds nothing else. The record appears
        // whole, by a rename.
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "printf '%s\\n' \"$@\" > '" << record << ".part'\n"
            << "/bin/mv '" << record << ".part' '" << record << "'\n"
            << body;
    }
    // Owner read, write and execute, so the script can be started by name.
    fs::permissions(script, fs::perms::owner_all);
}

void RecordingPrograms::Add(const std::string& name, int status)
{
    Write(name, "exit " + std::to_string(status) + "\n");
}

void RecordingPrograms::AddHolding(const std::string& name, int status)
{
    const std::string release = (m_dir / "release").string();
    const std::string folder = m_dir.path().string();
    // Loops until the release file exists or the folder is gone, sleeping 50 ms between checks.
    Write(name, "while [ ! -e '" + release + "' ] && [ -d '" + folder + "' ]; do /bin/sleep 0.05; done\nexit " +
                    std::to_string(status) + "\n");
}

void RecordingPrograms::AddWithoutInterpreter(const std::string& name)
{
    const fs::path script = m_dir / name;
    // The shebang names a file that never exists in the folder, so starting the script fails.
    std::ofstream(script) << "#!" << (m_dir / "no-such-interpreter").string() << "\nexit 0\n";
    fs::permissions(script, fs::perms::owner_all);
}

void RecordingPrograms::AddNotExecutable(const std::string& name)
{
    Write(name, "exit 0\n");
    fs::permissions(m_dir / name, fs::perms::owner_read | fs::perms::owner_write);
}

void RecordingPrograms::AddBehaving(const std::string& name, int behaviour)
{
    // Any other negative value, kAbsent included, adds nothing.
    if (behaviour == kNoInterpreter)
        AddWithoutInterpreter(name);
    else if (behaviour == kNotExecutable)
        AddNotExecutable(name);
    else if (behaviour >= 0)
        Add(name, behaviour);
}

void RecordingPrograms::Release()
{
    // Only the file's existence matters to the holding scripts.
    std::ofstream(m_dir / "release").put('\n');
}

bool RecordingPrograms::Started(const std::string& name) const
{
    return fs::exists(m_dir / (name + ".args"));
}

std::vector<std::string> RecordingPrograms::Arguments(const std::string& name) const
{
    std::vector<std::string> args;
    std::ifstream in(m_dir / (name + ".args"));
    for (std::string line; std::getline(in, line);)
        args.push_back(line);
    return args;
}

bool RecordingPrograms::WaitForStart(const std::string& name, int timeoutMs) const
{
    return WaitFor([&] { return Started(name); }, timeoutMs);
}

bool RecordingPrograms::WaitForOpenings(int timeoutMs)
{
    // Waits on the program's own count of pending shell openings, not on this object's scripts.
    return WaitFor([] { return PendingShellOpens() == 0; }, timeoutMs);
}
