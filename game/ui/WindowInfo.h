#pragma once
// The settings of a window, authored on the root of its asset: which canvas it goes on, how it
// animates, whether it gets a mask and closes on a tap outside, and its exclusive group.
//
// Prefab fields (component type "WindowInfo"): "windowType" ("Normal", "Modal", "Tips", "System"
// or 0..3), "openAnimType" and "closeAnimType" ("None", "Position", "Scale", "Alpha",
// "ScaleAndAlpha", "Custom" or 0..5), "animTime" (seconds), "closeOnEmpty", "mask" (bools),
// "defaultPos", "openPos" ([x, y, z], local units of the canvas), "group" (int).

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/ui/WindowEnums.h"

class WindowInfo : public fw::Component {
  public:
    WindowType windowType = WindowType::Normal;       // canvas the window is placed on
    OpenAnimType openAnimType = OpenAnimType::None;   // animation when it opens
    OpenAnimType closeAnimType = OpenAnimType::None;  // animation when it closes
    float animTime = 0.3f;                            // seconds, both animations
    bool closeOnEmpty = false;                        // a tap outside the content closes it
    bool mask = false;                                // a darkening mask directly behind it
    fw::Vector3 defaultPos;                           // local position when off its place
    fw::Vector3 openPos;                              // local position when shown
    int group = 0;                                    // exclusive group; 0 = none

    void Load(const nlohmann::json& fields) override;
};
