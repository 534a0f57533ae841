// A file in memory with a path, so the loaders read fuzz input through their own
// file code without touching the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MemoryFile
{
public:
    MemoryFile();
    // Replaces the file's contents; returns the path that names it.
    const std::string& Fill(const uint8_t* data, size_t size);

private:
    int m_fd = -1;
    std::string m_path;
};
