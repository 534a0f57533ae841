/*
 * Builds, compares and serializes network packages, each made of a length-prefixed text, a type
 * byte and four data bytes.
 */
#include "net/CPkg.h"

CPkg::CPkg()
    : m_byData{0xFF, 0xFF, 0xFF, 0xFF},
      m_byType(PKG_MOVE)
{
    Init();
}

void CPkg::Init()
{
    m_strText.clear();
}

void WriteTextLength(std::vector<uint8_t>& out, uint32_t nLength)
{
    auto put16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v & 0xFF));
        out.push_back(uint8_t((v >> 8) & 0xFF));
    };
    // Lengths below 255 take one byte; up to 65533 they take 0xFF and a little-endian 16-bit
    // length, so 300 gives FF 2C 01; larger lengths take 0xFF, 0xFFFF and two little-endian
    // halves.
    if (nLength < 0xFF) {
        out.push_back(uint8_t(nLength));
        return;
    }
    out.push_back(0xFF);
    // 0xFFFE after the 0xFF would announce 16-bit text, so 65534 already takes the long form.
    if (nLength < 0xFFFE) {
        put16(nLength);
        return;
    }
    put16(0xFFFF);
    put16(nLength & 0xFFFF);
    put16(nLength >> 16);
}

void CPkg::Serialize(std::vector<uint8_t>& out) const
{
    WriteTextLength(out, uint32_t(m_strText.size()));
    out.insert(out.end(), m_strText.begin(), m_strText.end());
    out.push_back(m_byType);
    out.insert(out.end(), m_byData, m_byData + 4);
}

std::vector<uint8_t> CPkg::ToBytes() const
{
    std::vector<uint8_t> out;
    // Twelve covers the longest prefix of seven bytes plus the type byte and the four data bytes.
    out.reserve(m_strText.size() + 12);
    Serialize(out);
    return out;
}

bool CPkg::IsSameMove(const CPkg& other) const
{
    for (int i = 0; i < 4; ++i) {
        if (m_byData[i] != other.m_byData[i])
            return false;
    }
    // The text is not compared.
    return m_byType == other.m_byType;
}

CPkg TypedPackage(uint8_t nType)
{
    CPkg pkg;
    pkg.m_byType = nType;
    return pkg;
}

CPkg GameMarkPackage(uint32_t nGame)
{
    CPkg pkg;
    pkg.m_byType = PKG_GAME;
    // The game number is stored low byte first, and GameNumberOf reads it back in the same order.
    for (int i = 0; i < 4; ++i)
        pkg.m_byData[i] = uint8_t(nGame >> (8 * i));
    return pkg;
}

uint32_t GameNumberOf(const CPkg& pkg)
{
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= uint32_t(pkg.m_byData[i]) << (8 * i);
    return n;
}
