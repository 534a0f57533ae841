// Makes every sound the program plays, into the folder named on the command line:
// "step.wav", "mat.wav" and the songs "1.mid" to "4.mid". The output is the same on
// every run.
#include "Effects.h"
#include "Songs.h"
#include "WaveWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Writes the file whole or not at all: into a temporary file beside it, then renamed.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& arrBytes)
{
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(arrBytes.data()), std::streamsize(arrBytes.size()));
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    try
    {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        WriteFile(dir / "step.wav", EncodeWave(MakeStepSound(), kEffectRate, 0.5f));
        WriteFile(dir / "mat.wav", EncodeWave(MakeLossSound(), kEffectRate, 0.6f));
        const music::Song arrSongs[] = {ComposeQuietEvening(), ComposeCourtyardAir(), ComposeVillageWaltz(),
                                        ComposeLateBlue()};
        for (size_t i = 0; i < 4; ++i)
            WriteFile(dir / (std::to_string(i + 1) + ".mid"), music::EncodeSong(arrSongs[i]));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
