#include "engine/platform/Screenshot.h"

#include <system_error>
#include <thread>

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
    if (!img.valid()) {
        r.Stop();
        return false;
    }
    // The file is written while the context closes (the renderer's GL objects, the context and its
    // rasteriser threads): each takes milliseconds, and neither needs the other. The writer does not
    // log; its result is reported here once both are done.
    bool written = false;
    std::thread writer;
#ifndef __EMSCRIPTEN__
    try {
        writer = std::thread([&] { written = WritePngSilently(path, img, RowOrder::BottomFirst); });
    } catch (const std::system_error&) {
        // No thread to be had: written in turn below.
    }
#endif
    r.Stop();
    window.reset();
    if (writer.joinable())
        writer.join();
    else
        written = WritePngSilently(path, img, RowOrder::BottomFirst);
    if (!written) {
        Log::ErrorF("png {}: cannot be written", path);
        return false;
    }
    Log::InfoF("screenshot: {} ({} x {})", path, width, height);
    return true;
}

}  // namespace fw
