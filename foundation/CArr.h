// CArr<T>: a growable array whose access never fails. Every index outside the
// array hands out one spare element instead.
#pragma once

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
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

    void Zero()
    {
        static_assert(std::is_trivially_copyable_v<T>, "Zero is for plain element types");
        if (!m_data.empty())
            std::memset(static_cast<void*>(m_data.data()), 0, m_data.size() * sizeof(T));
    }

    // Largest file LoadFile accepts.
    static constexpr long kMaxLoadFileBytes = 256L * 1024 * 1024;

    // Reads a whole regular file as raw bytes (byte arrays only). Returns false for a
    // path that can't be opened or isn't a regular file (the array keeps its contents),
    // and for an empty, oversized or short-read file (the array is left empty).
    bool LoadFile(const char* path)
    {
        static_assert(sizeof(T) == 1, "LoadFile is for byte arrays");
        if (!path)
            return false;
        FILE* f = std::fopen(path, "rb");
        if (!f)
            return false;
        struct stat st;
        if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(f);
            return false;
        }
        long size = -1;
        if (std::fseek(f, 0, SEEK_END) == 0)
            size = std::ftell(f);
        SetSize(0);
        if (size <= 0 || size > kMaxLoadFileBytes || std::fseek(f, 0, SEEK_SET) != 0) {
            std::fclose(f);
            return false;
        }
        SetSize(static_cast<int>(size));
        size_t got = std::fread(m_data.data(), 1, static_cast<size_t>(size), f);
        std::fclose(f);
        if (got != static_cast<size_t>(size)) {
            RemoveAll();
            return false;
        }
        return true;
    }

private:
    std::vector<T> m_data;
    T m_spare;
};
