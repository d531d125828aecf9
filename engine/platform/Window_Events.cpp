// SDL events into the engine: the primary pointer, keys, focus, size and the quit request.
#include <algorithm>
#include <cctype>
#include <string>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace fw {
namespace {

/// Lower-case key names as the game reads them ("left", "a", "escape", "f11", "space").
std::string KeyName(SDL_Keycode sym) {
    std::string n = SDL_GetKeyName(sym);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return n;
}

}  // namespace

void Window::PollEvents(Engine& engine) {
    UpdateDrawableSize(engine);
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, engine);
    FlushMove(engine);
}

void Window::UpdateDrawableSize(Engine& engine) {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ > 0 && drawableH_ > 0) engine.SetScreenSize(drawableSize());
}

Vector2 Window::ToScreen(float x, float y) const {
    // Window coordinates are logical pixels from the top left; the engine wants drawable pixels
    // from the bottom left. A position names the centre of the pixel it falls in.
    const float sx = windowW_ > 0 ? float(drawableW_) / windowW_ : 1.0f;
    const float sy = windowH_ > 0 ? float(drawableH_) / windowH_ : 1.0f;
    return {(x + 0.5f) * sx, drawableH_ - (y + 0.5f) * sy};
}

void Window::FlushMove(Engine& engine) {
    if (!moveQueued_) return;
    engine.input().QueuePointer(PointerEvent::Kind::Move, pendingMove_);
    moveQueued_ = false;
}

void Window::ReleaseHeld(Engine& engine) {
    // A press that loses its window never sees its release: end it so the stick does not stay held.
    FlushMove(engine);
    if (pointerHeld_) engine.input().QueuePointer(PointerEvent::Kind::Up, lastPointer_);
    pointerHeld_ = false;
    touchFinger_ = -1;
}

void Window::HandleEvent(const SDL_Event& e, Engine& engine) {
    Input& in = engine.input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    engine.time().SetPaused(true);
                    ReleaseHeld(engine);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    engine.time().SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateDrawableSize(engine);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (touchFinger_ >= 0) break;  // a finger is the primary touch now
            FlushMove(engine);
            lastPointer_ = ToScreen(float(e.button.x), float(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == pointerHeld_) break;  // a second press or a stray release
            pointerHeld_ = down;
            in.QueuePointer(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, lastPointer_);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || touchFinger_ >= 0) break;
            lastPointer_ = pendingMove_ = ToScreen(float(e.motion.x), float(e.motion.y));
            moveQueued_ = true;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 p{e.tfinger.x * drawableW_, (1.0f - e.tfinger.y) * drawableH_};
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (pointerHeld_) break;  // the mouse or another finger holds the primary touch
                FlushMove(engine);
                touchFinger_ = id;
                pointerHeld_ = true;
                lastPointer_ = p;
                in.QueuePointer(PointerEvent::Kind::Down, p);
            } else if (id == touchFinger_) {
                lastPointer_ = p;
                if (e.type == SDL_FINGERMOTION) {
                    pendingMove_ = p;
                    moveQueued_ = true;
                } else {
                    FlushMove(engine);
                    in.QueuePointer(PointerEvent::Kind::Up, p);
                    pointerHeld_ = false;
                    touchFinger_ = -1;
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            in.QueueKey(KeyName(e.key.keysym.sym), down);
            break;
        }
        default:
            break;
    }
}

}  // namespace fw
