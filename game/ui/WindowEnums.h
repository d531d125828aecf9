#pragma once
// The small enumerations of the window system.

/// The canvas a window lives on.
enum class WindowType {
    Normal = 0,  // "NormalPanel"
    Modal = 1,   // "ModalPanel"
    Tips = 2,    // "TipsPanel"
    System = 3,  // "SystemPanel"
};

/// Animation of a window's opening and closing.
enum class OpenAnimType {
    None = 0,
    Position = 1,       // local position between defaultPos and openPos
    Scale = 2,          // uniform scale between 0 and 1
    Alpha = 3,          // group alpha between 0 and 1
    ScaleAndAlpha = 4,  // both at once
    Custom = 5,         // not implemented: opens and closes at once with an error line
};

/// Whether a darkening mask is free for reuse.
enum class UIMaskState {
    None = 0,  // free
    Use = 1,   // behind a window
};
