// CAtomicFile: writes a file whole or not at all. The text goes to a temporary file
// beside the target, which replaces the target only when every write, the flush, the
// sync and the close succeeded.
#pragma once

#include <cstdio>
#include <string>

class CAtomicFile
{
public:
    CAtomicFile() = default;
    ~CAtomicFile() { Abort(); }
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file for the target path. False when the target names
    // something other than a regular file, or the folder is not writable. A symbolic
    // link is followed: the file it points to is replaced, the link stays.
    bool Open(const char* path);

    // The open temporary file (null before Open or after Commit/Abort).
    FILE* File() const { return m_pFile; }

    // Flushes, syncs and closes the temporary file and renames it over the target.
    // False on any failure; then the temporary file is gone and the target untouched.
    bool Commit();

    // Drops the temporary file; the target is untouched.
    void Abort();

private:
    std::string m_strTarget;
    std::string m_strTemp;
    FILE* m_pFile = nullptr;
};
