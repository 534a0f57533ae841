/* Loaded into the game program with LD_PRELOAD by startup-bench.sh: at the program's
 * first buffer swap (its first drawn frame) it lets the swap happen, waits until the
 * display has taken the picture, writes the milliseconds since the launch time that the
 * script passed in KC_PROBE_T0_NS (CLOCK_REALTIME nanoseconds) to the file KC_PROBE_OUT,
 * and ends the program at once (no settings are written). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct _XDisplay Display;
typedef unsigned long GLXDrawable;
typedef void (*SwapFn)(Display*, GLXDrawable);
typedef int (*SyncFn)(Display*, int);

__attribute__((visibility("default"))) void glXSwapBuffers(Display* dpy, GLXDrawable drawable)
{
    SwapFn real = (SwapFn)dlsym(RTLD_NEXT, "glXSwapBuffers");
    if (real)
        real(dpy, drawable);
    SyncFn sync = (SyncFn)dlsym(RTLD_DEFAULT, "XSync");
    if (sync && dpy)
        sync(dpy, 0);

    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const long long nowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    const char* t0 = getenv("KC_PROBE_T0_NS");
    const char* out = getenv("KC_PROBE_OUT");
    const double ms = t0 ? (double)(nowNs - atoll(t0)) / 1e6 : -1.0;
    FILE* file = out ? fopen(out, "w") : stdout;
    if (file) {
        fprintf(file, "%.1f\n", ms);
        fflush(file);
        if (file != stdout)
            fclose(file);
    }
    _exit(0);
}
