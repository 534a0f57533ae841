#include "render/pictures/File.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* OpenRegularFileForReading(const char* path)
{
    if (!path || !*path)
        return nullptr;
    // O_NONBLOCK keeps a pipe without a writer from blocking the open; it is cleared
    // again once the file is known to be regular.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
}

File::~File()
{
    Close();
}

bool File::Open(const char* name, const char* mode)
{
    Close();
    if (!name || !mode)
        return false;
    if (mode[0] == 'r' && !std::strchr(mode, '+'))
        m_pFile = OpenRegularFileForReading(name);
    else
        m_pFile = std::fopen(name, mode);
    return m_pFile != nullptr;
}

void File::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}
