/*
 * Cuts a chat line into UTF-8 chunks and reads a port number from typed text.
 */
#include "net/ChatText.h"

#include "net/WireText.h"

std::vector<std::string> ChatChunks(const std::string& strLineUtf8)
{
    return CutUtf8(strLineUtf8, kChatChunkLength);
}

int ParsePortText(const std::string& strText)
{
    size_t i = 0;
    while (i < strText.size() && (strText[i] == ' ' || strText[i] == '\t'))
        ++i;
    unsigned nValue = 0;
    for (; i < strText.size() && strText[i] >= '0' && strText[i] <= '9'; ++i)
        nValue = (nValue * 10 + unsigned(strText[i] - '0')) & 0xFFFF;
    return int(nValue);
}
