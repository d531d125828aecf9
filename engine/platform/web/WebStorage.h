#pragma once
// Browser storage for the web build: a folder of emscripten's in-memory file system that is
// mounted on IndexedDB (IDBFS), loaded once before the game opens its save file and synced back
// after writes. Only the web build has it (__EMSCRIPTEN__).

#ifdef __EMSCRIPTEN__

#include <functional>
#include <string>

namespace fw::web {

/// Reports the end of an asynchronous storage operation: `ok`, or the browser's reason.
using StorageDone = std::function<void(bool ok, const std::string& error)>;

/// Mounts IndexedDB-backed storage on `folder` (an absolute path, made if missing) and loads the
/// files stored there by earlier visits; `done` runs once they are in place (after main has
/// returned, from the browser's event loop). On failure (no IndexedDB, a private window that
/// refuses it) the folder still exists in memory and `done` gets the reason.
void MountPersistentFolder(const std::string& folder, StorageDone done);

/// Writes every mounted folder's files to IndexedDB; `done` runs when the browser has stored
/// them, or with the reason it could not.
void SyncPersistentFolders(StorageDone done);

}  // namespace fw::web

#endif  // __EMSCRIPTEN__
