#include "platform/sound/QuietAudioLibraries.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fluidsynth.h>

namespace
{

void QuietAlsa(const char*, int, const char*, int, const char*, ...)
{
}

void QuietFluid(int, const char*, void*)
{
}

} // namespace

void QuietAudioLibraries()
{
    static const bool s_bDone = [] {
        // SDL opens ALSA by its library name; that is this same library, so the handler
        // covers SDL's attempts as well as FluidSynth's.
        snd_lib_error_set_handler(QuietAlsa);
        fluid_set_log_function(FLUID_WARN, QuietFluid, nullptr);
        fluid_set_log_function(FLUID_INFO, QuietFluid, nullptr);
        fluid_set_log_function(FLUID_DBG, QuietFluid, nullptr);
        return true;
    }();
    (void)s_bDone;
}

void LoadSoundFontsOnThisThreadOnly()
{
    // The OpenMP runtime is FluidSynth's own dependency (when FluidSynth is built with it):
    // look its setting up there rather than bring a runtime of our own. The number of
    // threads set here belongs to the calling thread.
    using SetNumThreads = void (*)(int);
    static const SetNumThreads s_pSet = reinterpret_cast<SetNumThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (s_pSet != nullptr)
        s_pSet(1);
}
