// Feeds arbitrary bytes to the BMP reader as a file.
#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "render/pictures/BMP_File.h"

static volatile unsigned g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile file;
    const std::string& path = file.Fill(data, size);
    BMP_File bmp;
    if (bmp.Load(path.c_str()) == 1) {
        // Touch every pixel so a wrong size shows up as an out-of-bounds read.
        unsigned sum = 0;
        const unsigned char* bits = bmp.GetBits();
        for (long i = 0; bits && i < 3L * bmp.GetWidth() * bmp.GetHeight(); ++i)
            sum += bits[i];
        g_sink = sum;
    }
    return 0;
}
