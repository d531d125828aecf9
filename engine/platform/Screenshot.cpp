#include "engine/platform/Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

namespace fw {
namespace {

/// The frame read back in strips and written as it comes: the picture is never whole in memory.
bool CaptureToPng(Renderer& r, const std::string& path, int width, int height) {
    PngWriter png;
    if (!png.Open(path, width, height)) return false;
    bool written = true;
    const bool drawn =
        r.CaptureStrips(width, height, [&](const uint8_t* top, int count, std::ptrdiff_t stride) {
            return written = png.AddRows(top, count, stride);
        });
    if (!drawn && written) {
        png.Abandon();  // the capture has said why
        return false;
    }
    return png.Finish();  // says so when a write failed
}

}  // namespace

bool SaveScreenshot(Engine& engine, const std::string& path, int width, int height) {
    Renderer* running = engine.FindService<Renderer>();
    if (running && running->started()) return CaptureToPng(*running, path, width, height);
    // The window only provides the context; the frame goes into a framebuffer of the asked size.
    std::unique_ptr<Window> window = Window::Create(WindowMode::Offscreen, 16, 16);
    if (!window) {
        Log::ErrorF("screenshot {}: no offscreen GL context; nothing written", path);
        return false;
    }
    Renderer& r = engine.Service<Renderer>();
    if (!r.Start()) return false;
    const bool ok = CaptureToPng(r, path, width, height);
    r.Stop();
    if (ok) Log::InfoF("screenshot: {} ({} x {})", path, width, height);
    return ok;
}

}  // namespace fw
