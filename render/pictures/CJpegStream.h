// CJpegStream: the file that the JPEG loader reads its bytes from.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class CJpegStream
{
public:
    // A stream for the named file; none gives the empty name, which never opens.
    explicit CJpegStream(const char* fileName = nullptr);
    virtual ~CJpegStream();

    CJpegStream(const CJpegStream&) = delete;
    CJpegStream& operator=(const CJpegStream&) = delete;

    // Opens the named regular file for reading bytes; false when the name is empty or
    // the file can't be opened.
    bool Open();
    // Reads up to n bytes into buffer; returns how many it got (0 at the end, on an
    // error, for n = 0 and when nothing is open).
    size_t Read(void* buffer, size_t n);
    void Close();

    std::string m_szFileName;
    std::FILE* m_pFile = nullptr;
};
