/*
 * Holds one file name and the C stream opened on it: Open closes any earlier stream and reopens
 * from the start, Read passes straight to fread, and the destructor closes what is still open.
 */
#include "render/pictures/CJpegStream.h"

#include "render/pictures/File.h"

CJpegStream::CJpegStream(const char* fileName) : m_szFileName(fileName ? fileName : "") {}

CJpegStream::~CJpegStream()
{
    Close();
}

bool CJpegStream::Open()
{
    Close();
    if (m_szFileName.empty())
        return false;
    m_pFile = OpenRegularFileForReading(m_szFileName.c_str());
    return m_pFile != nullptr;
}

size_t CJpegStream::Read(void* buffer, size_t n)
{
    if (!m_pFile || !buffer || n == 0)
        return 0;
    return std::fread(buffer, 1, n, m_pFile);
}

void CJpegStream::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}
