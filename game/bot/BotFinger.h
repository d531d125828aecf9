#pragma once
// The autoplay bot's one finger: it steers the in-level display's stick and taps window controls
// through the same input path as a person, by queuing synthetic pointer events
// (fw::Input::QueueSyntheticPointer) that the UI receives in the next frame. Nothing here calls
// a handler or sends a message directly, so whatever the display does with a real touch (the
// stick graphics, the tutorial hand, covering windows) happens for the bot as well.
//
// Controls are addressed as "Window/path": a window class name, then the path of a control
// below that window's root ("MainWindow/Root/btnLayDown", "EndWindow/Root/Reward/btnCollect").
//
// Steering presses where the stick rests, then holds the pointer one ring radius away from the
// press in the asked direction; the display turns the offset into the stick vector, of which the
// character uses only the direction.

#include <map>
#include <string>

#include "engine/math/Math.h"

namespace fw {
class SceneObject;
}

class BotFinger {
  public:
    /// Finishes what the last frame began (the release of a tap). Call once per frame first.
    void Update();

    /// Holds the stick pushed toward `stickDir` (screen axes, +y up the screen; only the
    /// direction counts, a zero vector is refused), pressing first if the finger is up. The drag
    /// is sent when the direction has changed by more than half a degree, or always with
    /// `refresh` (a character that had no control ignored the last one). False, and nothing sent,
    /// while a tap is being completed or the display's touch area cannot be pressed (the display
    /// is closed, or another window covers the stick).
    bool Steer(const fw::Vector2& stickDir, bool refresh);
    /// Lifts the finger off the stick; nothing when it does not hold it.
    void Release();
    /// True from a steering press to its release.
    bool steering() const { return steering_; }

    /// Taps the control at `path`: the press is queued now and the release one frame later.
    /// False, and nothing queued, while the control cannot take the tap (see Tappable), its centre
    /// has moved since the previous frame's try (the press lands there a frame later, where a
    /// sliding control, or one in a window growing in, no longer is), or a previous tap is still
    /// being completed (pressed, or released but not yet seen by the UI); the caller tries again
    /// in a later frame, so a control that was tappable already needs one more frame's try. A
    /// held stick is released first.
    bool Tap(const std::string& path);
    /// True when a tap at the centre of the control at `path` would land on it now: its window is
    /// open and has finished its open animation, the control is active and interactable, and no
    /// other element lies over its centre.
    static bool Tappable(const std::string& path);
    /// The control at `path`; null when its window was never made or the path names nothing.
    static fw::SceneObject* FindControl(const std::string& path);
    /// True when the window of class `name` is open (and not closing).
    static bool WindowOpen(const std::string& name);

  private:
    /// Screen point (pixels from the bottom left) of the centre of `o`.
    static fw::Vector2 CenterOf(fw::SceneObject* o);
    /// True when the topmost UI element at `screenPos` is `o` or lies below it.
    static bool HitsOnly(fw::SceneObject* o, const fw::Vector2& screenPos);
    /// How far from the press the steering pointer is held, screen pixels.
    static float Reach();
    /// True when the centre of `o`, the control at `path`, is where it was at this path's try in
    /// the previous frame; records where it is now.
    bool StandsStill(const std::string& path, fw::SceneObject* o);

    /// Where a control stood at a frame's try of a tap.
    struct Seen {
        long frame = -1;     // the frame of the try
        fw::Vector2 centre;  // its centre then, screen pixels
        bool still = false;  // its centre was where it was at the try of the frame before
    };

    bool steering_ = false;             // the finger holds the stick
    bool releaseDue_ = false;           // a tap's release goes out next frame
    bool settling_ = false;             // a tap's release went out this frame: its effect is not seen yet
    fw::Vector2 pressPos_;              // screen pixels of the steering press
    fw::Vector2 pointerPos_;            // screen pixels of the latest event
    fw::Vector2 lastDir_;               // unit stick direction last sent
    bool wiggle_ = false;               // alternates the sub-pixel offset of refreshed drags
    std::map<std::string, Seen> seen_;  // by control path: where its latest try found it
};
