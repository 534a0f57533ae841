/*
 * Binds the named keys of one section to program variables. AddItem builds the item list, Read
 * matches each line's key to an item and lets that item parse the value, and Write emits the head
 * and then every item in the order added.
 */
#include "foundation/CIniPartition.h"

#include <cstring>

#include "foundation/AsciiCase.h"
#include "foundation/CStrList.h"

CIniItem* CIniPartition::AddItem(const char* key, void* variable, int type)
{
    CIniItem* item = m_arrItems.AddNew();
    item->Set(key, variable, type);
    return item;
}

CIniItem* CIniPartition::AddItem(const char* key, CIniObject* object)
{
    return AddItem(key, static_cast<void*>(object), INI_OBJECT);
}

// The bounds are clamped to the list, so a first below 0 or an end past the last line reads fewer
// lines, not none.
int CIniPartition::Read(CStrList& lines, int first, int end, std::vector<CIniRefusal>* refused)
{
    if (first < 0)
        first = 0;
    if (end > lines.GetCount())
        end = lines.GetCount();
    for (int i = first; i < end; ++i) {
        const char* text = lines.GetLine(i);
        const char* eq = std::strchr(text, '=');
        const size_t keyLen = eq ? static_cast<size_t>(eq - text) : std::strlen(text);
        // With no "=", the offset is 0, so a matching item parses the whole line as its value.
        const int valueOffset = eq ? static_cast<int>(keyLen) + 1 : 0;
        for (int k = 0; k < m_arrItems.GetCount(); ++k) {
            CIniItem* item = m_arrItems.GetAt(k);
            const char* name = item->GetName();
            // The length test keeps a key that is only a prefix of a name, or the other way round,
            // from matching.
            if (std::strlen(name) != keyLen || !AsciiEqualNoCase(name, text, keyLen))
                continue;
            // A value that its reader rejects leaves that one line unread.
            try {
                item->Read(lines, i, valueOffset);
            } catch (const CIniValueError& e) {
                if (refused)
                    refused->push_back({name, e.what()});
            } catch (...) {
                if (refused)
                    refused->push_back({name, "could not be read"});
            }
            // Only the first item with this key reads the line, even when later items share it.
            break;
        }
    }
    return 1;
}

int CIniPartition::Write(FILE* file)
{
    bool ok = std::fputs("\n[", file) >= 0 && std::fputs(m_strName.c_str(), file) >= 0 &&
              std::fputs("]\n", file) >= 0;
    for (int k = 0; k < m_arrItems.GetCount(); ++k)
        ok = m_arrItems.GetAt(k)->Write(file) != 0 && ok;
    return ok ? 1 : 0;
}
