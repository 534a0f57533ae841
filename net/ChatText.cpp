#include "net/ChatText.h"

#include "net/WireText.h"

std::vector<std::string> ChatChunks(const std::string& strLineUtf8)
{
    const std::string strWire = Utf8ToWire(strLineUtf8);
    std::vector<std::string> chunks;
    for (size_t i = 0; i < strWire.size(); i += kChatChunkLength)
        chunks.push_back(WireToUtf8(strWire.substr(i, kChatChunkLength)));
    return chunks;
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
