/*
 * Links the browser page and the engine in both directions. Watch stores the engine and the
 * callback in shared globals, then registers page listeners that call back into the exported C
 * functions. Those set the game clock's pause state and run the callback, while messages and the
 * first-frame signal go out to the page through JavaScript snippets.
 */
#ifdef __EMSCRIPTEN__

#include "engine/platform/web/WebPage.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace fw::web {
namespace {

// Not owned: the listeners are never removed, so the engine must outlive them.
Engine* g_engine = nullptr;
std::function<void()> g_onHide;
bool g_hidden = false;

}  // namespace

// Called from the page's listeners below.
extern "C" EMSCRIPTEN_KEEPALIVE void fw_web_page_visibility(int hidden) {
    // The old state filters repeats: a second hidden=1 pauses the clock again but does not rerun
    // the callback.
    const bool was = g_hidden;
    g_hidden = hidden != 0;
    if (g_engine) g_engine->time().SetPaused(g_hidden);
    if (g_hidden && !was) {
        Log::Info("page: hidden; the game clock is paused");
        if (g_onHide) g_onHide();
    } else if (!g_hidden && was) {
        Log::Info("page: visible again; the game clock runs");
    }
}

// Runs the callback even if hiding already did, so it must tolerate running twice.
extern "C" EMSCRIPTEN_KEEPALIVE void fw_web_page_leaving() {
    if (g_onHide) g_onHide();
}

// clang-format off
EM_JS(void, fw_web_page_listen, (void), {
    document.addEventListener('visibilitychange', function() {
        _fw_web_page_visibility(document.visibilityState === 'hidden' ? 1 : 0);
    });
    // pagehide is the event phones still deliver when a tab is closed or the app is swapped out;
    // beforeunload is not reliable there.
    window.addEventListener('pagehide', function() { _fw_web_page_leaving(); });
    if (document.visibilityState === 'hidden') _fw_web_page_visibility(1);
});

EM_JS(void, fw_web_page_message, (const char* text), {
    var t = UTF8ToString(text);
    if (typeof Module !== 'undefined' && Module.showMessage) Module.showMessage(t);
    else console.error(t);
});

// Without a page hook this does nothing.
EM_JS(void, fw_web_page_first_frame, (void), {
    if (typeof Module !== 'undefined' && Module.onFirstFrame) Module.onFirstFrame();
});
// clang-format on

void WebPage::Watch(Engine& engine, std::function<void()> onHide) {
    g_engine = &engine;
    g_onHide = std::move(onHide);
    // Comes last because a page already hidden calls back immediately and needs both globals set.
    fw_web_page_listen();
}

bool WebPage::hidden() {
    return g_hidden;
}

void WebPage::ShowMessage(const std::string& text) {
    fw_web_page_message(text.c_str());
}

void WebPage::ReportFirstFrame() {
    fw_web_page_first_frame();
}

double WebPage::NowMilliseconds() {
    return emscripten_get_now();
}

}  // namespace fw::web

#endif  // __EMSCRIPTEN__
