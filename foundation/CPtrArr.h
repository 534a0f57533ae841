// CPtrArr<T>: an owning list of heap objects. An index outside the list yields a null slot.
#pragma once

#include <cstdint>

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

    T* AddNew()
    {
        T* item = new T;
        m_arr.Add(item);
        ++count;
        return item;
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

    // Deletes element i and closes the gap. An index outside the list changes nothing,
    // except that a list of one element is emptied whatever the index.
    bool RemoveAt(int i)
    {
        if (count >= 2) {
            if (i < 0 || i >= count)
                return true;
            delete m_arr[i];
            for (int j = i; j <= count - 2; ++j)
                m_arr[j] = m_arr[j + 1];
            m_arr.RemoveAt(count - 1);
            --count;
        } else {
            RemoveAll();
        }
        return true;
    }

private:
    int32_t count = 0;
    CArr<T*> m_arr;
    T* m_null = nullptr;
};
