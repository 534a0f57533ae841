// File: holder of one open C runtime file, closed when the holder goes.
#pragma once

#include <cstdio>

// Opens a path for reading bytes ("rb") only when it names a regular file: a folder,
// a pipe or a device is refused without blocking. Returns null on failure.
std::FILE* OpenRegularFileForReading(const char* path);

class File
{
public:
    File() = default;
    virtual ~File();

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens the file with the given mode text; true when it opened. A mode that reads
    // ("r...") opens regular files only. An open file is closed first.
    bool Open(const char* name, const char* mode);
    void Close();

    std::FILE* m_pFile = nullptr;
};
