// CIniPartition: one named section of a text store and its bound items.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/CIniItem.h"
#include "foundation/CPtrArr.h"
#include "foundation/CStr.h"

class CStrList;

// A line whose item could not read its value, so that the line was left unread: the
// item's key as bound, and what was wrong with the value ("is not a whole number ...").
struct CIniRefusal
{
    std::string key;
    std::string why;
};

class CIniPartition
{
public:
    CIniPartition() = default;
    virtual ~CIniPartition() = default;
    CIniPartition(const CIniPartition&) = delete;
    CIniPartition& operator=(const CIniPartition&) = delete;

    void SetName(const char* name) { m_strName = name; }
    const char* GetName() const { return m_strName.c_str(); }

    // Appends an item bound to the variable (not owned) and returns it; items are
    // written in the order added.
    CIniItem* AddItem(const char* key, void* variable, int type);
    // Appends an item of type INI_OBJECT bound to the object.
    CIniItem* AddItem(const char* key, CIniObject* object);

    int GetItemCount() const { return m_arrItems.GetCount(); }
    CIniItem* GetItem(int i) { return m_arrItems.GetAt(i); }

    // Reads lines first to end - 1: the key is the text before the first "=" (the whole
    // line when there is none), matched against the items without regard to ASCII case;
    // the first matching item parses the rest. A line whose item fails to read it (throws)
    // is left unread, and is added to refused when that is given. Always 1.
    int Read(CStrList& lines, int first, int end, std::vector<CIniRefusal>* refused = nullptr);

    // Writes the section head ("\n[name]\n") and every item line. 1, or 0 when a write
    // failed.
    int Write(FILE* file);

private:
    CStr m_strName;
    CPtrArr<CIniItem> m_arrItems;
};
