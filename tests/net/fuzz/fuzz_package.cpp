// libFuzzer target of the package reader: any stream, fed whole and in chunks, gives the
// same packages, never reads out of bounds and never allocates for a hostile length. Every
// text read shows as one line without control characters, and sent on again it reads back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/CPkg.h"
#include "net/PkgReader.h"
#include "net/WireText.h"

namespace {

struct Outcome
{
    std::vector<CPkg> pkgs;
    bool bError = false;
};

Outcome ReadAll(const uint8_t* data, size_t size, size_t nChunk)
{
    Outcome out;
    CPkgReader reader;
    size_t pos = 0;
    while (pos < size && !out.bError) {
        const size_t n = nChunk == 0 ? size : (size - pos < nChunk ? size - pos : nChunk);
        reader.Feed(data + pos, n);
        pos += n;
        CPkg pkg;
        CPkgReader::Result r;
        while ((r = reader.Next(pkg)) == CPkgReader::Result::Package)
            out.pkgs.push_back(pkg);
        out.bError = r == CPkgReader::Result::Error;
    }
    return out;
}

void CheckText(const std::string& strWire)
{
    const std::string shown = WireToShownLine(strWire);
    for (size_t i = 0; i < shown.size(); ++i) {
        const uint8_t b = uint8_t(shown[i]);
        if (b < 0x20 || b == 0x7F || (b == 0xC2 && i + 1 < shown.size() && uint8_t(shown[i + 1]) < 0xA0) ||
            shown.compare(i, 3, "\xE2\x80\xA8") == 0 || shown.compare(i, 3, "\xE2\x80\xA9") == 0)
            std::abort();
    }
    const std::string utf8 = WireToUtf8(strWire);
    if (WireToUtf8(Utf8ToWire(utf8)) != utf8)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Outcome whole = ReadAll(data, size, 0);
    const size_t nChunk = size ? 1 + data[0] % 7 : 1;
    const Outcome chunks = ReadAll(data, size, nChunk);
    if (whole.bError != chunks.bError || whole.pkgs.size() != chunks.pkgs.size())
        std::abort();
    for (size_t i = 0; i < whole.pkgs.size(); ++i) {
        const CPkg& a = whole.pkgs[i];
        if (a.m_strText.size() > kMaxPkgTextLength || a.m_strText != chunks.pkgs[i].m_strText ||
            !a.IsSameMove(chunks.pkgs[i]))
            std::abort();
        CheckText(a.m_strText);
        // What is read is written back in the writer's form and reads the same.
        const std::vector<uint8_t> bytes = a.ToBytes();
        CPkg b;
        size_t nUsed = 0;
        std::string error;
        if (ParsePackage(bytes.data(), bytes.size(), b, nUsed, error) != CPkgReader::Result::Package ||
            nUsed != bytes.size() || b.m_strText != a.m_strText || !b.IsSameMove(a))
            std::abort();
    }
    return 0;
}
