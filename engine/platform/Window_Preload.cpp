// Window::PreloadOffscreenDriver: the offscreen GL driver's start-up on a background thread.
//
// Most of an offscreen run's GL start-up is Mesa's: loading the EGL vendor library, the software
// rasteriser and LLVM (relocating them alone is tens of millions of instructions) and initialising
// the EGL device display. None of it needs SDL, so a thread can do it while the main thread loads
// the game. SDL's offscreen driver then asks EGL for the same display (the first device that
// initialises, no attributes), and EGL hands back the display already initialised: that
// eglInitialize returns at once.
//
// Why this is safe: the thread calls only dlopen/dlsym and EGL, never SDL (SDL video stays on the
// main thread), and EGL's entry points may be called from any thread. Every path into SDL video or GL
// (Window::Create, KeepDriverLoaded) first joins the thread, so the main thread never uses the
// display while it is being made, and the join orders the thread's writes before that use.
// The library handle is never closed: the driver stays loaded to the end of the process, as
// KeepDriverLoaded keeps it.
#include "engine/platform/Window.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace fw {

#ifndef __EMSCRIPTEN__
namespace {

/// Initialises EGL's first usable device display, as SDL's offscreen driver picks it. Quiet on
/// failure: Window::Create then meets the same failure and reports it.
void InitialiseDeviceDisplay() {
    // The library SDL's offscreen driver opens, unless its environment names another.
    const char* name = std::getenv("SDL_VIDEO_EGL_DRIVER");
    void* egl = dlopen(name && *name ? name : "libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!egl) return;
    auto getProc = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(egl, "eglGetProcAddress"));
    auto initialise = reinterpret_cast<PFNEGLINITIALIZEPROC>(dlsym(egl, "eglInitialize"));
    if (!getProc || !initialise) return;
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(getProc("eglQueryDevicesEXT"));
    auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(getProc("eglGetPlatformDisplayEXT"));
    if (!queryDevices || !platformDisplay) return;
    EGLDeviceEXT devices[16];
    EGLint count = 0;
    if (!queryDevices(16, devices, &count)) return;
    for (EGLint i = 0; i < count; ++i) {
        EGLDisplay display = platformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (display != EGL_NO_DISPLAY && initialise(display, nullptr, nullptr)) return;
    }
}

/// The preload thread; joined before any SDL video call and at the latest at exit.
struct Preload {
    std::mutex lock;
    std::thread thread;
    bool started = false;
    ~Preload() { Join(); }
    bool Running() {
        std::lock_guard<std::mutex> hold(lock);
        return thread.joinable();
    }
    void Join() {
        std::lock_guard<std::mutex> hold(lock);
        if (thread.joinable()) thread.join();
    }
};

Preload& ThePreload() {
    static Preload preload;
    return preload;
}

}  // namespace
#endif

void Window::PreloadOffscreenDriver() {
#ifndef __EMSCRIPTEN__
    Preload& p = ThePreload();
    std::lock_guard<std::mutex> hold(p.lock);
    // Once only, and never under a video driver already running (it has its own display).
    if (p.started || SDL_WasInit(SDL_INIT_VIDEO)) return;
    p.started = true;
    try {
        p.thread = std::thread(InitialiseDeviceDisplay);
    } catch (const std::system_error&) {
        // No thread to be had: Create does the work when it comes to it.
    }
#endif
}

void Window::UseOneDriverThreadForOneFrame() {
#ifndef __EMSCRIPTEN__
    // The software rasteriser (llvmpipe) otherwise starts a pool of rasteriser threads as its
    // context is made, one per processor, and stops them at exit: for one frame that costs more
    // than the pool saves in rasterising. Measured from spawn to exit on a 15-core machine, one
    // thread was as quick as any count from 0 to 4 and quicker than the full pool; with none at
    // all (every draw rasterised on the calling thread) the process took over 10 ms longer to
    // exit. The frame's pixels are the same with any number. A value the user set is kept (the
    // last argument).
    setenv("LP_NUM_THREADS", "1", 0);
#endif
}

void Window::FinishPreload() {
#ifndef __EMSCRIPTEN__
    Preload& p = ThePreload();
    if (p.Running()) {
        // While the thread may still be initialising the display, this one loads the GL library
        // that SDL's offscreen driver opens next for a desktop GL context (its default, unless
        // the environment names another), in time otherwise spent waiting. Never closed, as the
        // driver stays loaded.
        const char* gl = std::getenv("SDL_VIDEO_GL_DRIVER");
        dlopen(gl && *gl ? gl : "libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    }
    p.Join();
#endif
}

}  // namespace fw
