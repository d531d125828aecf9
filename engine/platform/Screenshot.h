#pragma once
// --screenshot: draw the scene as it stands (the last frame of a run) at a given size and write
// a PNG, with or without a display.

#include <string>

#include "engine/core/DesignResolution.h"

namespace fw {

class Engine;

/// Draws the engine's scene and UI once at `width` x `height` pixels and writes `path` as a
/// PNG. Uses the renderer that is already drawing (a windowed run); otherwise opens an offscreen
/// GL context for the capture (SDL's offscreen driver: no display needed) and closes it again.
/// The engine's screen size reads `width` x `height` while the frame is drawn. False, with an
/// error line, when no context can be had or the file cannot be written.
bool SaveScreenshot(Engine& engine, const std::string& path, int width = kDesignWidth,
                    int height = kDesignHeight);

}  // namespace fw
