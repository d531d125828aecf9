#include "engine/platform/Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

namespace fw {
namespace {

/// The frame read back in strips and written as it comes: the picture is never whole in memory.
/// `intoBoundFramebuffer`: the bound framebuffer is `width` x `height` and takes the frame.
bool CaptureToPng(Renderer& r, const std::string& path, int width, int height, bool intoBoundFramebuffer) {
    PngWriter png;
    if (!png.Open(path, width, height)) return false;
    bool written = true;
    const bool drawn = r.CaptureStrips(
        width, height,
        [&](const uint8_t* top, int count, std::ptrdiff_t stride) {
            return written = png.AddRows(top, count, stride);
        },
        intoBoundFramebuffer);
    if (!drawn && written) {
        png.Abandon();  // the capture has said why
        return false;
    }
    return png.Finish();  // says so when a write failed
}

}  // namespace

bool SaveScreenshot(Engine& engine, const std::string& path, int width, int height) {
    Renderer* running = engine.FindService<Renderer>();
    if (running && running->started()) return CaptureToPng(*running, path, width, height, false);
    // The window is made at the capture's size and the frame drawn into its own framebuffer: a
    // framebuffer of the renderer's would be a second colour and depth buffer, which the software
    // rasteriser allocates and clears (about 5 ms at 750 x 1334). A size no framebuffer can have
    // gets a small window, and the renderer refuses the size with its own error line.
    const bool usable =
        width > 0 && height > 0 && width <= Renderer::kMaxCaptureSide && height <= Renderer::kMaxCaptureSide;
    std::unique_ptr<Window> window =
        Window::Create(WindowMode::Offscreen, usable ? width : 16, usable ? height : 16);
    if (!window) {
        Log::ErrorF("screenshot {}: no offscreen GL context; nothing written", path);
        return false;
    }
    Renderer& r = engine.Service<Renderer>();
    if (!r.Start()) return false;
    const bool ownFramebuffer = window->drawableWidth() == width && window->drawableHeight() == height;
    const bool ok = CaptureToPng(r, path, width, height, ownFramebuffer);
    r.Stop();
    if (ok) Log::InfoF("screenshot: {} ({} x {})", path, width, height);
    return ok;
}

}  // namespace fw
