/*
 * Gives fuzz input an anonymous memfd reached by its /proc/self/fd path. The constructor makes it
 * once, and Fill rewrites it, aborting on any failure.
 */
#include "MemoryFile.h"

#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile()
{
    m_fd = memfd_create("kc-fuzz", MFD_CLOEXEC);
    if (m_fd < 0)
        std::abort();
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

const std::string& MemoryFile::Fill(const uint8_t* data, size_t size)
{
    // Truncating first drops the tail of a longer earlier input, so the file holds exactly this
    // one.
    if (ftruncate(m_fd, 0) != 0)
        std::abort();
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            std::abort();
        done += static_cast<size_t>(n);
    }
    return m_path;
}
