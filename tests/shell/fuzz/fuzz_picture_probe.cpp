// Picture headers from any bytes: the probe must never read outside them.
#include <cstddef>
#include <cstdint>

#include "shell/dialogs/PictureProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PictureProbe probe = ProbePicture({data, size});
    if (probe.kind != PictureKind::Unknown && (probe.width <= 0 || probe.height <= 0 || probe.pixels <= 0))
        __builtin_trap();
    return 0;
}
