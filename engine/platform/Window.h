#pragma once
// The desktop window (SDL2) with its OpenGL 3.3 core context, and the bridge from SDL's events
// to the engine: the primary pointer (mouse, or the first finger) and keys into Input, the
// drawable size into Engine::screenSize(), focus into the paused game clock, and a close request
// into a quit flag the app loop reads.
//
// Offscreen mode uses SDL's "offscreen" video driver (EGL pbuffers through Mesa), so screenshots
// and render tests need no display.

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Bitmap.h"

union SDL_Event;
struct SDL_Window;

namespace fw {

class Engine;

enum class WindowMode {
    Windowed,   // a resizable desktop window, high-DPI aware, with vertical sync
    Offscreen,  // no display needed: SDL's offscreen driver, size in pixels exactly
};

class Window {
  public:
    /// The default logical size of a windowed run: portrait, 375 x 667 (drawable pixels may be
    /// more on a high-DPI display).
    static constexpr int kDefaultWidth = 375;
    static constexpr int kDefaultHeight = 667;

    /// Opens a window of `width` x `height` (logical pixels windowed, pixels offscreen) with a GL
    /// 3.3 core context made current. Null, with an error line saying why, when SDL's video
    /// driver or the context cannot be had (no display, no Mesa driver).
    static std::unique_ptr<Window> Create(WindowMode mode, int width = kDefaultWidth,
                                          int height = kDefaultHeight, const std::string& title = "Flatwalk");
    ~Window();
    Window(const Window&) = delete;

    /// Keeps SDL video and the GL driver loaded until the process ends, even after the last
    /// window closes (call before the first Create; `offscreen` picks SDL's offscreen driver).
    /// For processes checked by LeakSanitizer: once Mesa is unloaded, the memory its globals
    /// held reads as leaks with no names. False, with an error line, when SDL video fails.
    static bool KeepDriverLoaded(bool offscreen);
    /// Starts loading and initialising the offscreen GL driver (Mesa's EGL device display, what
    /// SDL's offscreen driver uses) on a background thread, so that it overlaps the caller's own
    /// start-up; the next KeepDriverLoaded or Create waits for it and finds the driver ready.
    /// Does nothing when SDL video already runs, when called again, or on the web. Its failures
    /// are not reported here: Create meets them again and says so.
    static void PreloadOffscreenDriver();
    /// Asks the GL driver for a single rasteriser thread instead of one per processor, for a
    /// process that draws one frame and exits. Leaves a choice already made in the process
    /// environment alone; no effect on drivers without a pool and on the web. Call before any
    /// other thread exists (it writes the environment) and before the driver loads; never for a
    /// process that draws frame after frame, which the full pool speeds up.
    static void UseOneDriverThreadForOneFrame();
    Window& operator=(const Window&) = delete;

    /// Reads every pending SDL event into `engine` (input, screen size, paused clock, quit flag)
    /// and sets the engine's screen size to the drawable size. Call once per frame before
    /// Engine::Frame.
    void PollEvents(Engine& engine);
    /// Shows the frame drawn into the default framebuffer; offscreen, waits until it is drawn.
    void Swap();
    /// Makes this window's GL context current (after another window's was).
    void MakeCurrent();

    /// Drawable size in pixels (what GL draws into; the engine's screen size).
    Vector2 drawableSize() const;
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    WindowMode mode() const { return mode_; }

    /// True once the window was closed (or RequestQuit was called); the app loop then saves and
    /// exits.
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    /// Switches between the window and desktop fullscreen (F11 does the same); no effect offscreen.
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    /// The default framebuffer's pixels, RGBA, top row first (GL rows are flipped here).
    Bitmap ReadPixels() const;
    /// ReadPixels written as a PNG; false with an error line when the file cannot be written.
    bool SavePng(const std::string& path) const { return WritePng(path, ReadPixels()); }

    /// The SDL window (platform code and tests only).
    SDL_Window* sdlWindow() const { return window_; }

  private:
    Window() = default;
    /// Waits for PreloadOffscreenDriver's thread, if one runs (Window_Preload.cpp).
    static void FinishPreload();
    void HandleEvent(const SDL_Event& e, Engine& engine);
    void UpdateDrawableSize(Engine& engine);
    /// Window (logical) coordinates from the top left to screen pixels from the bottom left.
    Vector2 ToScreen(float x, float y) const;
    void FlushMove(Engine& engine);
    void ReleaseHeld(Engine& engine);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    WindowMode mode_ = WindowMode::Windowed;
    int drawableW_ = 0, drawableH_ = 0;  // pixels
    int windowW_ = 0, windowH_ = 0;      // logical pixels
    bool quit_ = false;
    bool fullscreen_ = false;
    bool pointerHeld_ = false;    // the primary pointer is down
    long long touchFinger_ = -1;  // finger id that is the primary touch; -1 when none
    bool moveQueued_ = false;     // a coalesced move waits to be queued
    Vector2 pendingMove_;         // its position (screen pixels, bottom left)
    Vector2 lastPointer_;         // last primary pointer position
};

}  // namespace fw
