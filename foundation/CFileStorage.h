// CFileStorage: the typed INI-style text store behind the settings file and saved
// games. The owner builds a schema of sections and bound items once; Load parses a file
// into the bound variables and Save writes their current values.
#pragma once

#include <vector>

#include "foundation/CIniItem.h"
#include "foundation/CIniPartition.h"
#include "foundation/CPtrArr.h"
#include "foundation/CStr.h"
#include "foundation/CStrList.h"

class CFileStorage
{
public:
    CFileStorage() = default;
    virtual ~CFileStorage() = default;
    CFileStorage(const CFileStorage&) = delete;
    CFileStorage& operator=(const CFileStorage&) = delete;

    // Stores the file name; a null name keeps the stored one.
    void SetFileName(const char* name);
    const char* GetFileName() const { return m_strFileName.c_str(); }

    // Stores the header written at the top of the file (it may span several lines).
    void SetHeader(const char* text) { m_strHeader = text; }
    const char* GetHeader() const { return m_strHeader.c_str(); }

    // Appends a section and returns it. A repeated name is not refused, but only the
    // first section of a name is ever filled by Load.
    CIniPartition* AddPartition(const char* name);
    int GetPartitionCount() const { return m_arrPartitions.GetCount(); }
    CIniPartition* GetPartition(int i) { return m_arrPartitions.GetAt(i); }

    // Deletes every section with its items; header and file name stay.
    void RemoveAll() { m_arrPartitions.RemoveAll(); }

    // A name that is not null first replaces the stored one; the stored file is read.
    // 1 when it was read; 0 when it is missing, unreadable, not a regular file, empty or
    // too large, and then no bound variable has changed. The last line is read whether or
    // not it ends in a line end.
    int Load(const char* fileName = nullptr);

    // Parses lines already split (what Load does after reading the file); 1.
    int LoadLines(CStrList& lines);

    // The lines of the last Load or LoadLines whose items could not read their values, in
    // the order of the file. Each such line was left unread: its variable kept its value.
    const std::vector<CIniRefusal>& GetRefusals() const { return m_refusals; }

    // A name that is not null first replaces the stored one; the stored file is written
    // whole through a temporary file beside it. 1 when written; 0 when the file could not
    // be created or any write failed, and then the old file is untouched.
    int Save(const char* fileName = nullptr);

private:
    CIniPartition* FindHead(const char* line);

    CPtrArr<CIniPartition> m_arrPartitions;
    CStr m_strHeader;
    CStr m_strFileName;
    std::vector<CIniRefusal> m_refusals;
};
