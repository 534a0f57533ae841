/*
 * Writes a file through a temporary file in the target's folder. Open resolves a symlinked target
 * and creates the temporary file exclusively, with the target's permission bits, then hands out
 * its FILE. Commit flushes, syncs and closes it and renames it over the target. Abort, or a failed
 * Commit, deletes it. Open begins with Abort, so an unfinished earlier write is discarded.
 */
#include "foundation/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows a chain of symbolic links to the file that is finally written.
std::string ResolveTarget(const char* path)
{
    struct stat st;
    // If realpath fails, the given path is used as it stands.
    if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path, nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

}  // namespace

bool CAtomicFile::Open(const char* path)
{
    Abort();
    if (!path || !*path)
        return false;
    const std::string target = ResolveTarget(path);

    struct stat st;
    bool keepMode = false;
    mode_t mode = 0;
    // A missing target is allowed. A target that is not a regular file, or any other stat error,
    // refuses.
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return false;
        keepMode = true;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }

    const size_t slash = target.rfind('/');
    // Keeping the temporary file in the same folder means the rename does not cross file systems.
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.size() > 200)
        base.resize(200);

    // The counter is shared by all instances; with the process id it keeps names distinct. A name
    // that already exists retries, up to 100 times.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = dir + "." + base + ".tmp" + std::to_string(::getpid()) + "-" +
                                 std::to_string(++counter);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // The file is created 0666 less the umask, so an existing target's mode is copied over; a
        // failed chmod is ignored.
        if (keepMode)
            (void)::fchmod(fd, mode);
        FILE* f = ::fdopen(fd, "w");
        if (!f) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        m_pFile = f;
        m_strTarget = target;
        m_strTemp = temp;
        return true;
    }
    return false;
}

bool CAtomicFile::Commit()
{
    if (!m_pFile)
        return false;
    FILE* f = m_pFile;
    m_pFile = nullptr;
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    // A file system that cannot sync (EINVAL) still gets the file; a failed sync fails.
    ok = ok && (::fsync(::fileno(f)) == 0 || errno == EINVAL);
    // The file is closed even after a failure, so the descriptor is always released.
    ok = (std::fclose(f) == 0) && ok;
    ok = ok && ::rename(m_strTemp.c_str(), m_strTarget.c_str()) == 0;
    if (!ok)
        ::unlink(m_strTemp.c_str());
    // Cleared so that a later Abort or the destructor unlinks nothing.
    m_strTemp.clear();
    m_strTarget.clear();
    return ok;
}

void CAtomicFile::Abort()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_strTemp.empty())
        ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    m_strTarget.clear();
}
