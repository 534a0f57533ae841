// Makes every picture the game loads at run time into the program folder given as
// the only argument: the board textures, the skies, the dialogs' pictures, the
// toolbar strip and the program icon. The output depends on nothing but this code.
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Icons.h"
#include "Pictures.h"
#include "SkyBox.h"
#include "Textures.h"

namespace {

// Side in pixels of each rendered sky cube face.
constexpr int kFaceSize = 512;
constexpr int kThumbnailSize = 128;
constexpr int kJpegQuality = 90;

// Runs the jobs on between 1 and 16 threads, 1 when hardware_concurrency reports 0. Each worker
// claims the next unclaimed index until none are left. A job's exception is caught so that the
// other jobs still run, and the first message recorded is rethrown as runtime_error once all
// workers have joined.
void RunAll(std::vector<std::function<void()>>& jobs)
{
    std::atomic<size_t> next{0};
    std::mutex failMutex;
    std::string failure;
    unsigned n = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < n; ++w)
        workers.emplace_back([&] {
            // next++ is an atomic fetch-and-add, so each index goes to exactly one worker.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                try {
                    jobs[i]();
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> lock(failMutex);
                    if (failure.empty())
                        failure = e.what();
                }
            }
        });
    for (auto& t : workers)
        t.join();
    if (!failure.empty())
        throw std::runtime_error(failure);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    try {
        // The jobs capture out and skies by reference, so both must live until RunAll returns, as
        // they do in this scope.
        const auto skies = MakeSkies();
        std::vector<std::function<void()>> jobs;

        jobs.push_back([&] { WriteBmp24(out + "/Textures/wood.bmp", ToBytes(MakeWoodTexture(512))); });
        jobs.push_back([&] { WriteBmp24(out + "/Textures/board.bmp", ToBytes(MakeBoardTexture(256))); });
        for (const auto& sky : skies) {
            const std::string dir = out + "/Environment/" + sky->Name();
            for (int f = 0; f < kSkyFaces; ++f)
                jobs.push_back([&, dir, f] {
                    Image face = RenderFace(*sky, f, kFaceSize, 4);
                    WriteJpeg(dir + "/Sky_" + SkyFace(f).name + ".jpg", ToBytes(face), kJpegQuality);
                });
            jobs.push_back([&, dir] {
                Image thumb = RenderView(*sky, sky->ThumbnailForward(), 90.0, kThumbnailSize, kThumbnailSize, 8);
                WriteJpeg(dir + "/Sky.jpg", ToBytes(thumb), kJpegQuality);
            });
        }
        jobs.push_back([&] { WriteBmp24(out + "/Images/logo.bmp", ToBytes(MakeLogo(400, 300, false))); });
        jobs.push_back([&] { WriteBmp24(out + "/Images/splash.bmp", ToBytes(MakeLogo(520, 312, true))); });
        jobs.push_back([&] { WriteBmp24(out + "/Images/result.bmp", ToBytes(MakeResultPicture(100))); });
        // The toolbar strip and the icons come back already as bytes, so ToBytes is not applied.
        jobs.push_back([&] { WriteBmp24(out + "/Images/toolbar.bmp", MakeToolbarStrip()); });
        jobs.push_back([&] { WriteBmp24(out + "/Images/icon32.bmp", MakeAppIcon(32)); });
        jobs.push_back([&] { WriteBmp24(out + "/Images/icon48.bmp", MakeAppIcon(48)); });

        RunAll(jobs);
    } catch (const std::exception& e) {
        // Any failure, a job's included, exits with 1; a wrong argument count exits with 2.
        std::fprintf(stderr, "making the pictures failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
