// CArr<T>: a growable array whose access never fails. Every index outside the
// array hands out one spare element instead.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <type_traits>
#include <vector>

template <typename T>
class CArr
{
public:
    CArr() : m_spare() {}
    ~CArr() { RemoveAll(); }

    CArr(const CArr& other) : m_data(other.m_data), m_spare(other.m_spare) {}
    CArr& operator=(const CArr& other)
    {
        if (this != &other) {
            m_data = other.m_data;
            m_spare = other.m_spare;
        }
        return *this;
    }

    int GetSize() const { return static_cast<int>(m_data.size()); }

    T& operator[](int i)
    {
        return (i >= 0 && i < GetSize()) ? m_data[static_cast<size_t>(i)] : m_spare;
    }
    const T& operator[](int i) const
    {
        return (i >= 0 && i < GetSize()) ? m_data[static_cast<size_t>(i)] : m_spare;
    }

    // Discards the old contents; n value-initialised elements follow. A negative n empties.
    bool SetSize(int n)
    {
        RemoveAll();
        if (n > 0)
            m_data.resize(static_cast<size_t>(n));
        return true;
    }

    void RemoveAll() { m_data.clear(); }

    bool Add(T item)
    {
        m_data.push_back(std::move(item));
        return true;
    }

    void RemoveAt(int i)
    {
        if (i >= 0 && i < GetSize())
            m_data.erase(m_data.begin() + i);
    }

    T* GetData() { return m_data.data(); }
    const T* GetData() const { return m_data.data(); }

    unsigned int GetByteSize() const { return static_cast<unsigned int>(m_data.size() * sizeof(T)); }

    T& GetLast() { return (*this)[GetSize() - 1]; }
    const T& GetLast() const { return (*this)[GetSize() - 1]; }

    void Zero()
    {
        static_assert(std::is_trivially_copyable_v<T>, "Zero is for plain element types");
        if (!m_data.empty())
            std::memset(static_cast<void*>(m_data.data()), 0, m_data.size() * sizeof(T));
    }

    // Largest file LoadFile accepts unless the caller names a smaller limit.
    static constexpr long kMaxLoadFileBytes = 256L * 1024 * 1024;

    // Reads a whole regular file as raw bytes (byte arrays only); no NUL is appended.
    // A path that can't be opened or isn't a regular file returns false and keeps the
    // contents; an empty file, one larger than maxBytes and a short read return false
    // with the array empty.
    bool LoadFile(const char* path, long maxBytes = kMaxLoadFileBytes)
    {
        static_assert(sizeof(T) == 1, "LoadFile is for byte arrays");
        if (!path)
            return false;
        // Non-blocking, so that a FIFO or device can't stall the open; refused below.
        const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return false;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return false;
        }
        SetSize(0);
        const off_t size = st.st_size;
        if (size <= 0 || size > maxBytes || size > kMaxLoadFileBytes) {
            ::close(fd);
            return false;
        }
        SetSize(static_cast<int>(size));
        size_t got = 0;
        const size_t want = static_cast<size_t>(size);
        while (got < want) {
            const ssize_t n = ::read(fd, reinterpret_cast<char*>(m_data.data()) + got, want - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
        if (got != want) {
            RemoveAll();
            return false;
        }
        return true;
    }

private:
    std::vector<T> m_data;
    T m_spare;
};
