// frame-bench: the time of one full frame of the scene in Mesa's software renderer
// (OSMesa), with no window: the sky, the board with 24 figures, their reflections and
// shadows, the clocks and the move list, drawn with the program's own textures and
// skies from the program folder.
//
//   frame-bench [--frames N] [--size WxH] [--dir PROGRAM_FOLDER] [--png FILE.ppm]
//               [--without sky,mirror,shadows,clocks,movelist,textures]
//
// --without switches parts of the frame off, to see what each one costs.
// Prints each setting of the run and the median, mean, minimum and maximum frame time.
#include <GL/osmesa.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/CScene.h"
#include "render/scene/CSceneRenderer.h"
#include "render/scene/SceneCamera.h"
#include "sound/RecordingSoundBackend.h"

namespace fs = std::filesystem;

namespace {

// CPU time of the calling thread in milliseconds: the drawing calls' own share of a frame,
// without the rasterizer threads.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Options
{
    int nFrames = 60;
    int nWidth = 1024;
    int nHeight = 768;
    fs::path dir = KC_BIN_DIR;
    std::string strPng;
    std::string strWithout;
};

bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool bHasValue = i + 1 < argc;
        if (a == "--frames" && bHasValue) {
            o.nFrames = std::atoi(argv[++i]);
        } else if (a == "--size" && bHasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.nWidth, &o.nHeight) != 2)
                return false;
        } else if (a == "--dir" && bHasValue) {
            o.dir = argv[++i];
        } else if (a == "--png" && bHasValue) {
            o.strPng = argv[++i];
        } else if (a == "--without" && bHasValue) {
            o.strWithout = argv[++i];
        } else {
            return false;
        }
    }
    return o.nFrames > 0 && o.nWidth > 0 && o.nHeight > 0 && o.nWidth <= 8192 && o.nHeight <= 8192;
}

// A binary PPM of the last frame (OSMesa's rows run bottom up).
bool SavePpm(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            std::fwrite(&rgba[(static_cast<size_t>(y) * w + x) * 4], 1, 3, f);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: frame-bench [--frames N] [--size WxH] [--dir PROGRAM_FOLDER] [--png FILE.ppm]\n"
                             "                   [--without sky,mirror,shadows,clocks,movelist,textures]\n");
        return 2;
    }

    std::vector<unsigned char> buffer(static_cast<size_t>(o.nWidth) * o.nHeight * 4);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, o.nWidth, o.nHeight)) {
        std::fprintf(stderr, "frame-bench: no OSMesa context\n");
        return 1;
    }
    glViewport(0, 0, o.nWidth, o.nHeight);

    RecordingSoundBackend sound;
    SceneEnv env;
    env.programDir = o.dir;
    env.settingsPath = fs::temp_directory_path() / "frame-bench-settings.INI";
    env.enginePath = o.dir / "libEngine.so";
    env.pSoundBackend = &sound;
    int nMessages = 0;
    {
        CScene scene(env);
        CSceneRenderer renderer(scene);
        renderer.SetMessageBox([&](const std::string& text, const std::string& caption) {
            std::fprintf(stderr, "frame-bench: message \"%s\" (%s)\n", text.c_str(), caption.c_str());
            ++nMessages;
        });
        scene.AttachGraphics(&renderer);
        scene.Init();
        kcscene::Resize(scene, o.nWidth, o.nHeight);
        scene.ResetCamera();

        // Everything on: sky, mirror, shadows, textured board, clocks, a move list.
        scene.m_bSky = scene.m_bMirror = scene.m_bShadows = scene.m_bTexturedBoard = 1;
        scene.m_bTimer = scene.m_bMoveList = scene.m_bDeleteFigures = 1;
        scene.m_bGameRunning = 1;
        const char* lines[] = {"C3 - D4", "F6 - E5", "D4 - F6", "G7 - E5", "B2 - C3", "H6 - G5",
                               "C3 - D4", "E5 - C3", "D2 - B4", "A7 - B6"};
        for (const char* line : lines)
            scene.m_MoveTable.AddLine(line, 0, 0, 0, 0);
        scene.m_Board.m_nMoveCount = scene.m_MoveTable.GetCount();
        auto without = [&](const char* part) { return o.strWithout.find(part) != std::string::npos; };
        if (without("sky"))
            scene.m_bSky = 0;
        if (without("mirror"))
            scene.m_bMirror = 0;
        if (without("shadows"))
            scene.m_bShadows = 0;
        if (without("clocks"))
            scene.m_bTimer = 0;
        if (without("movelist"))
            scene.m_bMoveList = 0;
        if (without("textures"))
            scene.m_bTexturedBoard = 0;

        for (int i = 0; i < 5; ++i) {  // warm up: textures resident, code paths compiled
            scene.Render();
            glFinish();
        }
        std::vector<double> times;
        times.reserve(static_cast<size_t>(o.nFrames));
        std::vector<double> cpu;
        for (int i = 0; i < o.nFrames; ++i) {
            const double c0 = ThreadCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            scene.Render();
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            cpu.push_back(ThreadCpuMs() - c0);
            times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(cpu.begin(), cpu.end());
        const double cpuPerFrame = cpu[cpu.size() / 2];
        if (!o.strPng.empty())
            SavePpm(o.strPng, buffer, o.nWidth, o.nHeight);

        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        double sum = 0;
        for (double t : times)
            sum += t;
        const char* threads = std::getenv("LP_NUM_THREADS");
        std::printf("frame-bench: %dx%d, %d frames, renderer \"%s\", LP_NUM_THREADS=%s\n", o.nWidth, o.nHeight,
                    o.nFrames, reinterpret_cast<const char*>(glGetString(GL_RENDERER)), threads ? threads : "(default)");
        std::printf("scene: sky %s, %d figures, mirror, shadows, clocks, %d move-list lines; %d messages%s%s\n",
                    renderer.GetSky().GetDir()[0] ? renderer.GetSky().GetDir() : "(none)",
                    scene.m_Board.m_arrFigures.GetCount(), scene.m_MoveTable.GetCount(), nMessages,
                    o.strWithout.empty() ? "" : "; without ", o.strWithout.c_str());
        std::printf("frame time ms: median %.2f  mean %.2f  min %.2f  max %.2f\n", median, sum / n, sorted.front(),
                    sorted.back());
        std::printf("drawing thread CPU ms per frame (median): %.2f\n", cpuPerFrame);
        scene.AttachGraphics(nullptr);
    }
    OSMesaDestroyContext(context);
    return 0;
}
