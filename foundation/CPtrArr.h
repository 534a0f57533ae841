// CPtrArr<T>: an owning list of heap objects. An index outside the list yields a null slot.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/CArr.h"

template <typename T>
class CPtrArr
{
public:
    CPtrArr() = default;
    ~CPtrArr() { RemoveAll(); }
    CPtrArr(const CPtrArr&) = delete;
    CPtrArr& operator=(const CPtrArr&) = delete;

    int GetCount() const { return count; }

    // Bounds-tested access; null for any index outside the list.
    T*& GetAt(int i)
    {
        if (i >= 0 && i < count)
            return m_arr[i];
        m_null = nullptr;
        return m_null;
    }
    T* GetAt(int i) const { return (i >= 0 && i < count) ? m_arr[i] : nullptr; }

    // Access tested against the pointer array only; for indexes known to be valid.
    T*& operator[](int i) { return m_arr[i]; }

    // Creates a value-initialised element (plain structs start zeroed) and appends it.
    T* AddNew()
    {
        std::unique_ptr<T> item(new T());
        m_arr.Add(item.get());
        ++count;
        return item.release();
    }

    void RemoveAll()
    {
        for (int i = 0; i < count; ++i) {
            T*& p = m_arr[i];
            delete p;
            p = nullptr;
        }
        m_arr.RemoveAll();
        count = 0;
    }

    // Deletes element i and closes the gap, keeping the order of the others.
    // An index outside the list changes nothing.
    bool RemoveAt(int i)
    {
        if (i < 0 || i >= count)
            return true;
        if (count == 1) {
            RemoveAll();
            return true;
        }
        delete m_arr[i];
        for (int j = i; j <= count - 2; ++j)
            m_arr[j] = m_arr[j + 1];
        m_arr.RemoveAt(count - 1);
        --count;
        return true;
    }

private:
    int32_t count = 0;
    CArr<T*> m_arr;
    T* m_null = nullptr;
};
