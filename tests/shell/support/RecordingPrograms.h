// Programs put on PATH in place of the desktop's (xdg-open, the help viewer, browsers): each
// writes the arguments it was started with, one a line, to a file of its own and ends with
// the status it was given. While the object lives PATH holds only their folder, so the
// machine's real programs are not found.
#pragma once

#include <string>
#include <vector>

#include "TempDir.h"

class RecordingPrograms
{
public:
    RecordingPrograms();
    ~RecordingPrograms();
    RecordingPrograms(const RecordingPrograms&) = delete;
    RecordingPrograms& operator=(const RecordingPrograms&) = delete;

    // Puts a program called name on PATH that records its arguments and ends with status.
    void Add(const std::string& name, int status = 0);
    // Adds a program that records its arguments, then runs until Release() (as an opener
    // that runs the application in its foreground) and ends with status.
    void AddHolding(const std::string& name, int status = 0);
    void Release();
    // Adds programs called name that cannot be run: a script whose interpreter is missing,
    // and a file without leave to execute it. Neither records anything.
    void AddWithoutInterpreter(const std::string& name);
    void AddNotExecutable(const std::string& name);

    // How a program put on PATH behaves, for tables of cases: its exit status (0 and up),
    // or one of these.
    static constexpr int kAbsent = -1;
    static constexpr int kNoInterpreter = -2;  // a script whose interpreter is missing
    static constexpr int kNotExecutable = -3;
    // Puts name on PATH as behaviour says; nothing for kAbsent.
    void AddBehaving(const std::string& name, int behaviour);

    bool Started(const std::string& name) const;
    // The arguments of name's start; empty when it was not started.
    std::vector<std::string> Arguments(const std::string& name) const;
    // Runs the event loop until name has been started.
    bool WaitForStart(const std::string& name, int timeoutMs = 10000) const;
    // Runs the event loop until every opening the program began has ended and told its outcome.
    static bool WaitForOpenings(int timeoutMs = 10000);

    const std::filesystem::path& Folder() const { return m_dir.path(); }

private:
    void Write(const std::string& name, const std::string& body);

    TempDir m_dir;
    std::string m_oldPath;
    bool m_hadPath = false;
};
