// Feeds arbitrary bytes to the text store's reader, with a schema that holds every item
// type. Whatever was read must write back and read again to the very same text, with no
// value refused on the second reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/CColor24.h"
#include "foundation/CFileStorage.h"
#include "foundation/VectorMath.h"

namespace {

struct TextObject : CIniObject
{
    std::string text;
    void ReadValue(char* value) override
    {
        if (value[0] == '!')
            throw 1;  // a reader that rejects its value
        text = value;
    }
    void WriteValue(FILE* file) override
    {
        std::fputs(text.c_str(), file);
        std::fputc('\n', file);
    }
};

struct Schema
{
    int32_t n = 0;
    float f = 0;
    int32_t four[4] = {};
    CStr s;
    CColor24 c;
    int32_t none = 0;
    float m[16] = {};
    Vec3 v{};
    TextObject obj;
    CFileStorage store;

    Schema()
    {
        store.SetHeader("fuzz");
        CIniPartition* p = store.AddPartition("Settings");
        p->AddItem("n", &n, INI_INT);
        p->AddItem("f", &f, INI_FLOAT);
        p->AddItem("four", four, INI_INT4);
        p->AddItem("s", &s, INI_STRING);
        p->AddItem("c", &c, INI_COLOR);
        p->AddItem("none", &none, INI_NONE);
        p->AddItem("m", m, INI_MATRIX);
        p->AddItem("v", &v, INI_VEC3);
        store.AddPartition("Board")->AddItem("obj", &obj);
        store.AddPartition("");
    }
};

// Writes the header and every section as Save does, into memory.
std::string WriteAll(CFileStorage& store)
{
    char* buf = nullptr;
    size_t len = 0;
    FILE* mem = open_memstream(&buf, &len);
    if (!mem)
        std::abort();
    std::fputs(store.GetHeader(), mem);
    std::fputc('\n', mem);
    for (int i = 0; i < store.GetPartitionCount(); ++i)
        if (!store.GetPartition(i)->Write(mem))
            std::abort();
    std::fclose(mem);
    std::string text(buf, len);
    std::free(buf);
    return text;
}

int LoadFrom(CFileStorage& store, const std::string& bytes)
{
    CStrList lines;
    if (!lines.ReadBuffer(bytes.data(), static_cast<int>(bytes.size())))
        return 0;
    return store.LoadLines(lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Schema first;
    if (!LoadFrom(first.store, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    const std::string text1 = WriteAll(first.store);

    Schema second;
    if (LoadFrom(second.store, text1) != 1)
        std::abort();
    if (!second.store.GetRefusals().empty()) {
        std::fprintf(stderr, "the written value of \"%s\" %s:\n%s\n", second.store.GetRefusals()[0].key.c_str(),
                     second.store.GetRefusals()[0].why.c_str(), text1.c_str());
        std::abort();
    }
    const std::string text2 = WriteAll(second.store);
    if (text1 != text2) {
        std::fprintf(stderr, "written text changed on a second round:\n%s\n---\n%s\n", text1.c_str(), text2.c_str());
        std::abort();
    }
    return 0;
}
