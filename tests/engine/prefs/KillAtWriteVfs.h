#pragma once
// An SQLite file layer that forwards everything to the default one and kills the process with
// SIGKILL just before its n-th write to any file (the database or its log): the way to stop a
// process before each of its store writes in turn. Install it in a forked child only.

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace killvfs {

inline sqlite3_vfs* g_real = nullptr;  // the default file layer underneath
inline long g_killAt = -1;             // the write to die before (1 = the first); -1: never
inline long g_writes = 0;              // writes seen so far

struct File {
    sqlite3_file base;   // our methods
    sqlite3_file* real;  // the default layer's file, stored right after this struct
};

inline sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (++g_writes == g_killAt) ::kill(::getpid(), SIGKILL);
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
inline int Lock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xLock(Real(f), l);
}
inline int Unlock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
inline int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
inline int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
inline int ShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** pp) {
    return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, pp);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// No memory-mapped reads: every access goes through Read, as the store's settings have it.
inline int Fetch(sqlite3_file*, sqlite3_int64, int, void** pp) {
    *pp = nullptr;
    return SQLITE_OK;
}
inline int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

inline const sqlite3_io_methods kMethods = {3,
                                            Close,
                                            Read,
                                            Write,
                                            Truncate,
                                            Sync,
                                            FileSize,
                                            Lock,
                                            Unlock,
                                            CheckReservedLock,
                                            FileControl,
                                            SectorSize,
                                            DeviceCharacteristics,
                                            ShmMap,
                                            ShmLock,
                                            ShmBarrier,
                                            ShmUnmap,
                                            Fetch,
                                            Unfetch};

inline int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    (void)vfs;
    if (rc == SQLITE_OK) file->base.pMethods = &kMethods;
    return rc;
}

/// Makes the killing layer SQLite's default, dying before write number `killAt` (from 1).
inline void Install(long killAt) {
    static sqlite3_vfs vfs;
    g_real = sqlite3_vfs_find(nullptr);
    g_killAt = killAt;
    g_writes = 0;
    vfs = *g_real;
    vfs.zName = "killvfs";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace killvfs
