// Feeds arbitrary bytes to the JPEG loader as a file.
#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "render/pictures/CJpegImage.h"

static volatile unsigned g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one memory file serves every run.
    static MemoryFile file;
    const std::string& path = file.Fill(data, size);
    CJpegImage image;
    // Only a successful load is read back, across width x height x 3 bytes.
    if (image.Load(path.c_str())) {
        unsigned sum = 0;
        const unsigned char* bits = image.GetPixels();
        for (long i = 0; bits && i < 3L * image.GetWidth() * image.GetHeight(); ++i)
            sum += bits[i];
        // The volatile store keeps the sum, and so the reads, from being optimised away.
        g_sink = sum;
    }
    return 0;
}
