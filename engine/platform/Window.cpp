/*
 * Opens and closes an SDL window with its GL context, shows finished frames and reads them back.
 * SDL counts the starts of its video subsystem, and the code leans on that: each window holds one
 * count from creation to destruction, and a process may hold one more so that the driver outlives
 * its windows. The logical and drawable sizes are cached in the object, and the readback takes its
 * dimensions from that cache.
 */
#include "engine/platform/Window.h"

#include <cstring>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"

namespace fw {

// Acquires video, then window, then context; each failure exit gives back what was acquired so
// far, in reverse. On success the Window owns all three.
std::unique_ptr<Window> Window::Create(WindowMode mode, int width, int height, const std::string& title) {
    // One bad side replaces both: 0 x 600 opens as 375 x 667, not 375 x 600.
    if (width <= 0 || height <= 0) {
        Log::ErrorF("window: size {} x {} is not usable; using {} x {}", width, height, kDefaultWidth,
                    kDefaultHeight);
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    // Must come before the SDL_WasInit test and the video start below, so that neither runs
    // alongside the preload thread.
    FinishPreload();
    // SDL 2.26 falls back to the offscreen driver without a display, newer SDL does not: name it.
    if (mode == WindowMode::Offscreen && !SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A touch counts once: no mouse events made from touches reach us as touches, and we skip
    // the mouse events SDL makes from touches (see HandleEvent).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::ErrorF("window: SDL video cannot start: {}", SDL_GetError());
        return nullptr;
    }
    // The hint is only a request, and video that already runs keeps its driver, so ask which one
    // is in use. A windowed run after an offscreen start that is still held is refused here.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreenDriver = driver && std::strcmp(driver, "offscreen") == 0;
    if (mode == WindowMode::Windowed && (offscreenDriver || (driver && std::strcmp(driver, "dummy") == 0))) {
        Log::ErrorF("window: no display (SDL chose the {} video driver)", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }

#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the renderer's silhouette pass marks pixels
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == WindowMode::Windowed)
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    else if (!offscreenDriver)
        flags |= SDL_WINDOW_HIDDEN;  // video already runs on a display: keep the window out of sight
    SDL_Window* sw =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sw) {
        Log::ErrorF("window: cannot be created: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(sw);
    if (!ctx) {
        Log::ErrorF("window: no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_DestroyWindow(sw);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sw, ctx);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(mode == WindowMode::Windowed ? 1 : 0);

    std::unique_ptr<Window> w(new Window());
    w->window_ = sw;
    w->context_ = ctx;
    w->mode_ = mode;
    // The two sizes differ on a high-DPI display: at a scale of 2, a 375 x 667 window has 750 x
    // 1334 drawable pixels.
    SDL_GetWindowSize(sw, &w->windowW_, &w->windowH_);
    SDL_GL_GetDrawableSize(sw, &w->drawableW_, &w->drawableH_);
    Log::InfoF("window: {} x {} pixels, {} ({})", w->drawableW_, w->drawableH_,
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

// The count taken here is never given back on success, so the last window's SDL_QuitSubSystem does
// not shut video down. Later calls return at once, whatever `offscreen` says; after a failure
// `kept` stays false and the next call tries again.
bool Window::KeepDriverLoaded(bool offscreen) {
    static bool kept = false;
    if (kept) return true;
    FinishPreload();
    if (offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::ErrorF("window: SDL video cannot start: {}", SDL_GetError());
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Log::ErrorF("window: the GL library cannot be loaded: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    kept = true;
    return true;
}

Window::~Window() {
    // GL objects must go while their context exists: stop the renderer first.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    if (Engine* e = Engine::TryCurrent())
        if (Renderer* r = e->FindService<Renderer>()) r->Stop();
    // Unbinds the context before deleting it; the rest undoes Create in reverse order.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
    // Nothing shows an offscreen frame; waiting for it keeps frame timings honest (the rasteriser
    // would otherwise finish the frame during the next one).
    if (mode_ == WindowMode::Offscreen) glFinish();
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

Vector2 Window::drawableSize() const {
    return {float(drawableW_), float(drawableH_)};
}

void Window::ToggleFullscreen() {
    if (mode_ != WindowMode::Windowed) return;
    const bool want = !fullscreen_;
    // `fullscreen_` changes only once SDL has agreed, so a failed switch leaves the flag matching
    // the window.
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::WarningF("window: fullscreen switch failed: {}", SDL_GetError());
        return;
    }
    fullscreen_ = want;
}

// Needs this window's context current, and leaves framebuffer 0 bound.
Bitmap Window::ReadPixels() const {
    Bitmap img;
    img.width = drawableW_;
    img.height = drawableH_;
    // The cast comes first so that the product is computed in size_t: 375 x 667 takes 1,000,500
    // bytes.
    img.rgba.resize(size_t(img.width) * img.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must be packed with no padding to fit the buffer: a leftover alignment of 8 would
    // stretch a 1,500-byte row to 1,504 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    img.FlipRows();
    return img;
}

}  // namespace fw
