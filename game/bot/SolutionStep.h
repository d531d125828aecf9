#pragma once
// One step of a level solution (content/solutions/Scene_NN.json, see content/solutions/README.md)
// and the character states a step can wait for.

#include <string>

#include "engine/math/Math.h"

/// What a step does.
enum class StepKind {
    Walk,     // steer the character to a point or an object of the level
    Face,     // turn the character toward a point or an object, then let go of the stick
    Wait,     // hold still for some game time
    Until,    // hold still until the character is in a given state
    LayDown,  // tap the HUD's lay-down button once it is offered
    Tap,      // tap a window control by its path
    Window,   // wait until a window is open
    Wall,     // steer the flat figure of the wall plane the character is in, along its surface
};

/// The character states an "until" step waits for.
enum class BotCondition {
    Key,      // carries the key (shown under the character)
    Crate,    // carries a crate
    Empty,    // carries nothing
    Control,  // has control (no pick-up, lay-down, passage, fall or cut-scene running)
};

struct SolutionStep {
    StepKind kind = StepKind::Wait;
    int index = 0;          // 1-based position in the file, for messages
    bool hasPoint = false;  // Walk, Face, Wall: `point` is the target (else `path`)
    fw::Vector2 point;      // Walk, Face, Wall: level x and z (the level's own axes), world units
    std::string path;       // Walk, Face, Wall: object path below the item root; Tap: "Window/Root/ctl";
                            // Window: a window class name
    float within = 0.3f;    // Walk: arrival distance on the ground plane; Wall: along the surface
    float seconds = 0;      // Wait: game time, seconds
    BotCondition condition = BotCondition::Control;  // Until
    float timeout = 0;  // any step: fail after this much game time (0: only the level limit)

    /// A short description for progress and failure lines ("walk to [1.5, 8]", "tap ...").
    std::string Describe() const;
};
