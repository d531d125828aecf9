#pragma once
// Small services every part of the game leans on: one-shot timers and value count-ups on the tween
// clock, scale pops, random choices from the engine's one generator, number and time formatting,
// child lists and a few screen conversions.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NativeBridge.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/frame/Singleton.h"

namespace fw {
class SceneObject;
class Transform;
class Camera;
class Image;
class Text;
}  // namespace fw

class ToolMgr : public Singleton<ToolMgr> {
  public:
    ToolMgr();

    /// The UI design resolution, 750 x 1334.
    static fw::Vector2 windowScale;
    /// UI height at the design width: 750 / screen width * screen height (set when first made).
    static float curWindowScaleY;

    // --- timers and value count-ups (tween clock, game time; no handle: they cannot be
    // cancelled). The value runs linearly from start to target and ends exactly on target; an
    // empty action is skipped. Negative durations: an error line, 0 used (next frame).
    /// Calls `action` once, `time` seconds from now.
    void Timer(float time, std::function<void()> action);
    /// Runs a value from `start` to `target` in `time` s, writing GetTimeDesc(value, true) into
    /// `text` on every update (a text destroyed meanwhile is skipped), then calls `action`.
    void Timer_Text(float start, float target, float time, fw::Text* text, std::function<void()> action);
    /// As Timer_Text, writing CountText(value): the value truncated toward zero ("83").
    void Timer_Count(float start, float target, float time, fw::Text* text, std::function<void()> action);
    /// As Timer_Text, setting the image's fill amount (0..1) to the value.
    void Timer_Image(float start, float target, float time, fw::Image* image, std::function<void()> action);
    /// Calls `action` after `delayTime` seconds of game time, on the routine host CoDelegator.
    void DelayCallBack(std::function<void()> action, float delayTime);
    /// The count-up text of a value: truncated toward zero, plain decimal ("83"); "0" for NaN.
    static std::string CountText(float value);

    // --- scale pops (uniform local scale, the default ease). A null transform: an error line.
    /// Activates, sets scale 0, scales to 1.2 in 0.4 s, then to 1 in 0.3 s.
    void SpringAppear(fw::Transform* transform);
    /// Scales to 1.2 in 0.3 s, then to 0 in 0.4 s, then deactivates the object.
    void SpringDisappear(fw::Transform* transform);
    /// Scales to 1.2 in 0.2 s and back to 1 in 0.2 s; ignored while the first phase of the last
    /// Spring (of any transform) is still playing.
    void Spring(fw::Transform* transform);
    /// Scales to 1.2 in 0.1 s, then to 1 in 0.1 s.
    void ButtonSpring(fw::Transform* transform);
    /// Activates, sets scale 0, scales to 1 in 0.2 s.
    void ScaleShow(fw::Transform* transform);

    /// The first phase of the most recent Spring.
    fw::TweenHandle springTween;

    // --- random choices (the engine's seeded generator) ---
    /// Integer in [min, max), max excluded.
    int Range(int min, int max);
    /// Integer in [min, max], both included.
    int RangeWithMax(int min, int max);
    /// A uniform float in [0, 1] is at least 0.5.
    bool RangeTrueOrFalse();
    /// One element: that element; otherwise an integer in [list[0], list[1]]. Empty: 0 (logged).
    int RandomRange(const std::vector<int>& list);
    /// A uniformly chosen element; empty: 0 (logged).
    int RandomListValue(const std::vector<int>& list);
    /// One element: that element; otherwise a uniform choice; empty: "" (logged).
    std::string RandomRange(const std::vector<std::string>& list);
    /// Removes a uniformly chosen element and returns it; empty: nothing (logged).
    template <class T>
    std::optional<T> RandomAndRemove(std::vector<T>& list) {
        if (list.empty()) {
            fw::Log::Error("getrandom list is null");
            return std::nullopt;
        }
        int i = Range(0, static_cast<int>(list.size()));
        T v = list[static_cast<size_t>(i)];
        list.erase(list.begin() + i);
        return v;
    }
    /// A choice weighted by `weightList`; see the notes in ToolMgr_Random.cpp. Nothing for an
    /// empty list; the first element when the counts differ or all weights are 0 (logged).
    template <class T>
    std::optional<T> RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weightList) {
        int idx = RandomWeightIndex(list.size(), weightList);
        if (idx < 0) return std::nullopt;
        return list[static_cast<size_t>(idx)];
    }
    /// "Blue", "Green", "Red" or "Yellow".
    std::string RandomColor();
    /// "rocket", "ice" or "bomb".
    std::string RandomProp();
    /// The smallest element; 0 (logged) for an empty list.
    int MinCount(const std::vector<int>& list);

    // --- formatting (always with "." as the decimal point) ---
    /// "05" for 5, "12" for 12.
    static std::string DisposeInt(int count);
    /// "mm:ss" of whole seconds; "--:--" for exactly 0 unless containZero.
    static std::string GetTimeDesc(float seconds, bool containZero);
    /// "{0:00}:{1:00}" of whole minutes and the remaining seconds.
    static std::string FormatTime(int seconds);
    /// Large amounts abbreviated with the units table ("1.5K"); plain text for NaN or infinity.
    static std::string ACNum(double num, bool getFloat, int unitCount);
    /// The units table's suffix for 1000^Units; "" outside the table (a missing row is logged).
    static std::string GetUnit(int Units);
    /// Six upper-case hex digits RRGGBB.
    static std::string ColorToHex(const fw::Color& color);
    /// Parses "#RRGGBB" or "#RRGGBBAA"; white and the error "Hex <text> To Color Failed!" otherwise.
    static fw::Color HexToColor(const std::string& text);
    /// The name of a system language in that language ("Deutsch"); "English" for others.
    static std::string GetLangDesc(const std::string& systemLanguage);

    // --- scene objects ---
    /// The direct children, in child order (inactive included).
    static std::vector<fw::SceneObject*> FindAllFirstChild(fw::SceneObject* o);
    /// Every descendant, inactive included, depth first, without the object itself.
    static std::vector<fw::SceneObject*> FindAllChild(fw::SceneObject* o);

    // --- geometry ---
    /// Angle in degrees in (0, 360]: the unsigned angle, negated when Dot(n, a x b) < 0, +360 if <= 0.
    static float SignedAngleBetween(const fw::Vector3& a, const fw::Vector3& b, const fw::Vector3& n);
    /// p rotated about c by `angle` degrees, in the horizontal plane (yAxis) or the x-y plane.
    static fw::Vector3 GetRotPos(const fw::Vector3& p, const fw::Vector3& c, float angle, bool yAxis);
    /// Screen pixels to design units with the origin at the screen centre.
    static fw::Vector2 ScreenToUI(const fw::Vector2& screen);
    /// A world position (world units) projected by `camera` to screen pixels, then ScreenToUI;
    /// z 0. Without a camera: an error line and (0, 0, 0), the screen centre.
    static fw::Vector3 WorldPosToUI(const fw::Vector3& position, const fw::Camera* camera);
    /// The world point where the ray from `camera` through `screen` (pixels) first meets a solid
    /// collider on the layer `layerName`, within `RAY_DIS` world units; nothing when it meets
    /// none. No camera or an unknown layer name: an error line and nothing.
    static std::optional<fw::Vector3> RayToPoint(const fw::Vector2& screen, float RAY_DIS,
                                                 const std::string& layerName, const fw::Camera* camera);
    /// The quadratic Bezier point at t.
    static fw::Vector3 GetPoint(const fw::Vector3& start, const fw::Vector3& mid, const fw::Vector3& end,
                                float t);
    /// vertexCount points of the curve, the last replaced by `end`; {start, end} for a count <= 0 (logged).
    static std::vector<fw::Vector3> Bezier(const fw::Vector3& start, const fw::Vector3& mid,
                                           const fw::Vector3& end, float vertexCount);
    /// `count` points on a circle, the first straight above the centre, running clockwise.
    static std::vector<fw::Vector2> GetCirclePoint(const fw::Vector2& center, float r, int count);
    /// t <= 0: a; t >= 1: b; else a + (b - a) * t truncated toward zero.
    static long Lerp(long a, long b, float t);
    static int Lerp(int a, int b, float t);
    /// True when the top-left 3 x 3 cells of the two grids are equal (missing cells differ).
    static bool Isvalid(const std::vector<std::vector<int>>& a, const std::vector<std::vector<int>>& b);

    // --- platform ---
    /// Asks the store-rating plugin to show its prompt and logs "Show Rate".
    static void ShowRate();

  private:
    /// A linear value tween from start to target over `time` seconds, writing through `write`
    /// (may be empty) and calling `action` (if any) at the end.
    static fw::TweenHandle CountUp(float start, float target, float time, std::function<void(float)> write,
                                   std::function<void()> action);
    int RandomWeightIndex(size_t count, const std::vector<int>& weights);
    fw::Random& Rng();
};
