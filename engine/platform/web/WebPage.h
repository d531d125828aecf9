#pragma once
// The page around the web build's canvas: its visibility, its closing, and the plain messages
// it shows instead of the game. Only the web build has it (__EMSCRIPTEN__).
//
// The page itself (app/web/flatwalk.html) sizes the canvas to fill the screen in portrait and
// keeps it from scrolling and zooming; SDL reads that size and draws at the device pixel ratio.

#ifdef __EMSCRIPTEN__

#include <functional>
#include <string>

namespace fw {
class Engine;
}

namespace fw::web {

class WebPage {
  public:
    /// Follows the page: while it is hidden (another tab, the phone locked, the app switcher)
    /// `engine`'s game clock is paused, and `onHide` runs when it becomes hidden and when it is
    /// being closed or left (pagehide), the last moment to store anything. Call once.
    static void Watch(Engine& engine, std::function<void()> onHide);
    /// True while the page is hidden.
    static bool hidden();
    /// Replaces the game by a plain message (no WebGL 2, a start-up failure).
    static void ShowMessage(const std::string& text);
    /// Tells the page the first frame is drawn: it hides the progress bar and notes the time.
    static void ReportFirstFrame();
    /// Milliseconds since the page started loading (the browser's performance clock).
    static double NowMilliseconds();
};

}  // namespace fw::web

#endif  // __EMSCRIPTEN__
