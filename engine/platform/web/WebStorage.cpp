#ifdef __EMSCRIPTEN__

#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace fw::web {
namespace {

// Callbacks waiting for the browser, by the id handed to JavaScript.
std::map<int, StorageDone>& Pending() {
    static std::map<int, StorageDone> pending;
    return pending;
}
int g_nextId = 1;

int Remember(StorageDone done) {
    const int id = g_nextId++;
    Pending().emplace(id, std::move(done));
    return id;
}

}  // namespace

// Called from JavaScript when an operation ends; `error` is malloc'ed (or null on success).
extern "C" EMSCRIPTEN_KEEPALIVE void fw_web_storage_done(int id, int ok, char* error) {
    std::string reason = error ? error : "";
    std::free(error);
    auto it = Pending().find(id);
    if (it == Pending().end()) return;
    StorageDone done = std::move(it->second);
    Pending().erase(it);
    if (done) done(ok != 0, reason);
}

// clang-format off
// A null `folder` writes every mounted folder back to IndexedDB; otherwise `folder` is created,
// mounted on IndexedDB and filled from it. Either way request `id` is answered once through
// fw_web_storage_done, with the browser's error text on failure.
EM_JS(void, fw_web_idbfs, (const char* folder, int id), {
    function report(err) {
        var text = 0;
        if (err) {
            var s = String(err && err.message ? err.message : err);
            var n = lengthBytesUTF8(s) + 1;
            text = _malloc(n);
            stringToUTF8(s, text, n);
        }
        _fw_web_storage_done(id, err ? 0 : 1, text);
    }
    try {
        if (folder) {
            var path = UTF8ToString(folder);
            try { FS.mkdirTree(path); } catch (e) { /* exists */ }
            if (typeof indexedDB === 'undefined') throw new Error('this browser offers no IndexedDB');
            FS.mount(IDBFS, {}, path);
        }
        FS.syncfs(!!folder, report);
    } catch (e) {
        report(e);
    }
});
// clang-format on

void MountPersistentFolder(const std::string& folder, StorageDone done) {
    fw_web_idbfs(folder.c_str(), Remember(std::move(done)));
}

void SyncPersistentFolders(StorageDone done) {
    fw_web_idbfs(nullptr, Remember(std::move(done)));
}

}  // namespace fw::web

#endif  // __EMSCRIPTEN__
