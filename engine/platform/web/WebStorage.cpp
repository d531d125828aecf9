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
EM_JS(void, fw_web_idbfs_mount, (const char* folder, int id), {
    var path = UTF8ToString(folder);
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
        try { FS.mkdirTree(path); } catch (e) { /* exists */ }
        if (typeof indexedDB === 'undefined') throw new Error('this browser offers no IndexedDB');
        FS.mount(IDBFS, {}, path);
        FS.syncfs(true, report);
    } catch (e) {
        report(e);
    }
});

EM_JS(void, fw_web_idbfs_sync, (int id), {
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
        FS.syncfs(false, report);
    } catch (e) {
        report(e);
    }
});
// clang-format on

void MountPersistentFolder(const std::string& folder, StorageDone done) {
    fw_web_idbfs_mount(folder.c_str(), Remember(std::move(done)));
}

void SyncPersistentFolders(StorageDone done) {
    fw_web_idbfs_sync(Remember(std::move(done)));
}

}  // namespace fw::web

#endif  // __EMSCRIPTEN__
