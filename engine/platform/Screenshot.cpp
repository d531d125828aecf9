#include "engine/platform/Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace fw {

bool SaveScreenshot(Engine& engine, const std::string& path, int width, int height) {
    Renderer* running = engine.FindService<Renderer>();
    if (running && running->started()) {
        const Bitmap img = running->Capture(width, height, RowOrder::BottomFirst);
        return img.valid() && WritePng(path, img, RowOrder::BottomFirst);
    }
    // The window only provides the context; the frame goes into a framebuffer of the asked size.
    std::unique_ptr<Window> window = Window::Create(WindowMode::Offscreen, 16, 16);
    if (!window) {
        Log::ErrorF("screenshot {}: no offscreen GL context; nothing written", path);
        return false;
    }
    Renderer& r = engine.Service<Renderer>();
    if (!r.Start()) return false;
    const Bitmap img = r.Capture(width, height, RowOrder::BottomFirst);
    r.Stop();
    bool ok = img.valid() && WritePng(path, img, RowOrder::BottomFirst);
    if (ok) Log::InfoF("screenshot: {} ({} x {})", path, width, height);
    return ok;
}

}  // namespace fw
