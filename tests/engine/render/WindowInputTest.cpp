// SDL events pushed into the offscreen window reach the engine's input state with the origin at
// the bottom left; touches count once; focus pauses the clock; closing asks to quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "tests/engine/render/NeedsGl.h"

using namespace fw;

namespace {

// The sides differ, so a mix-up of width and height fails the size and position checks.
constexpr int kW = 375, kH = 667;

class WindowInputTest : public ::testing::Test {
  protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests use the window
    // without checking it again.
    void SetUp() override {
        FW_SKIP_WITHOUT_GL();
        window = Window::Create(WindowMode::Offscreen, kW, kH);
        ASSERT_NE(window, nullptr);
    }
    /// Polls the pushed events into the engine and runs one frame of 1/60 s.
    void Step() {
        // Events are polled before the frame, so whatever was pushed since the last step is
        // already with the engine when it runs.
        window->PollEvents(engine);
        engine.Frame(1.0f / 60);
    }
    // Takes x and y as SDL gives them, in pixels from the top left. Any type other than
    // SDL_MOUSEMOTION is filled in as a left button event, so pass only the button down or up
    // types besides it.
    void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. The
        // assertion leaves this helper, not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Finger positions are fractions of the window, 0 to 1 from the top left, unlike the pixels
    // PushMouse takes.
    void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void PushKey(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    Engine engine;
    // Declared after the engine, so it is destroyed first.
    std::unique_ptr<Window> window;
};

}  // namespace

// Nothing here sets the size on the engine; one step has to bring it over from the window.
TEST_F(WindowInputTest, ScreenSizeIsTheDrawableSize) {
    Step();
    EXPECT_EQ(engine.screenSize(), Vector2(kW, kH));
}

TEST_F(WindowInputTest, MousePressDragAndReleaseArriveFromTheBottomLeft) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Step();
    // A reference, so the checks after each later Step read the new state without fetching it
    // again.
    const Input& in = engine.input();
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButton());
    // Pixel (10, 20) from the top left is the pixel whose centre is (10.5, 667 - 20.5).
    EXPECT_FLOAT_EQ(in.mousePosition().x, 10.5f);
    EXPECT_FLOAT_EQ(in.mousePosition().y, kH - 20.5f);

    PushMouse(SDL_MOUSEMOTION, 100, 600);
    PushMouse(SDL_MOUSEMOTION, 200, 650);
    Step();
    EXPECT_TRUE(in.GetMouseButton());
    // The button is still held, but the down flag lasts only for the frame of the press.
    EXPECT_FALSE(in.GetMouseButtonDown());
    ASSERT_EQ(in.frameEvents().size(), 1u) << "moves within a frame are coalesced";
    // The later of the two moves wins: 667 - 650.5 = 16.5.
    EXPECT_FLOAT_EQ(in.mousePosition().y, kH - 650.5f);

    PushMouse(SDL_MOUSEBUTTONUP, 200, 650);
    Step();
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_FALSE(in.GetMouseButton());
}

TEST_F(WindowInputTest, AFingerIsThePrimaryTouchAndCountsOnce) {
    // SDL also makes mouse events from a touch; they carry the touch mouse id and are skipped.
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    // The same spot as the finger in whole pixels: 0.5 * 375 = 187.5 and 0.25 * 667 = 166.75, cut
    // to 187 and 166. If it were counted, the frame would hold more than one event.
    PushMouse(SDL_MOUSEBUTTONDOWN, 187, 166, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is not the primary touch
    Step();
    const Input& in = engine.input();
    ASSERT_EQ(in.frameEvents().size(), 1u);
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_FLOAT_EQ(in.mousePosition().x, 0.5f * kW);
    // The y axis is flipped, so 0.25 from the top becomes 0.75 from the bottom, 500.25. Touches
    // get no half-pixel offset, unlike mouse positions.
    EXPECT_FLOAT_EQ(in.mousePosition().y, 0.75f * kH);

    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Step();
    EXPECT_TRUE(in.GetMouseButton()) << "lifting the second finger does not end the touch";

    PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    // The move and the lift fall in one frame, so the release must be reported together with the
    // final position.
    PushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    PushMouse(SDL_MOUSEBUTTONUP, 93, 333, SDL_TOUCH_MOUSEID);
    Step();
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_FALSE(in.GetMouseButton());
    EXPECT_FLOAT_EQ(in.mousePosition().x, 0.25f * kW);
    EXPECT_FLOAT_EQ(in.mousePosition().y, 0.5f * kH);
}

TEST_F(WindowInputTest, KeysArriveByLowerCaseName) {
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"}, {SDLK_UP, "up"}, {SDLK_DOWN, "down"},
        {SDLK_w, "w"},           {SDLK_a, "a"},         {SDLK_s, "s"},   {SDLK_d, "d"},
        {SDLK_ESCAPE, "escape"}, {SDLK_F11, "f11"}};
    for (const auto& [sym, name] : keys) {
        // Press and release go in separate steps, so each flag is checked in a frame of its own.
        PushKey(SDL_KEYDOWN, sym);
        Step();
        EXPECT_TRUE(engine.input().GetKeyDown(name)) << name;
        PushKey(SDL_KEYUP, sym);
        Step();
        EXPECT_TRUE(engine.input().GetKeyUp(name)) << name;
        EXPECT_FALSE(engine.input().GetKey(name)) << name;
    }
}

TEST_F(WindowInputTest, FocusLossPausesTheClockAndEndsAHeldPress) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    Step();
    const double before = engine.time().time();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(engine.time().paused());
    // Exact equality holds only if the paused frame adds nothing, although Step still passes 1/60
    // s.
    EXPECT_EQ(engine.time().time(), before);
    // No button-up event was pushed; the release comes from the focus loss alone.
    EXPECT_FALSE(engine.input().GetMouseButton()) << "a press that lost its window is released";

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_FALSE(engine.time().paused());
    EXPECT_GT(engine.time().time(), before);
}

TEST_F(WindowInputTest, ClosingTheWindowRequestsQuit) {
    Step();
    EXPECT_FALSE(window->quitRequested());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Step();
    EXPECT_TRUE(window->quitRequested());
}
