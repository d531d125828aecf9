#pragma once
// A settings store whose file lives on storage that must be synced explicitly (the browser's
// IndexedDB behind an in-memory file system): every call goes to the store inside, and a write
// marks the store as unsynced. Tick(), once per frame, starts at most one sync while writes are
// unsynced; Flush() (the page is hidden or closing) starts one at once.
//
// Guarantees:
// - A write is never reported as synced before a sync that started after it has succeeded.
// - A failed sync is an error line, and the writes stay unsynced: the next Tick after a short
//   delay (doubling up to a few seconds) tries again, and so does every Flush.
// - At most one sync runs at a time; a Flush during one makes another follow it at once.
// - No sync starts inside a transaction: storage is copied only between whole steps, so a synced
//   copy never holds a part of one. A Flush asked for inside one runs at its commit.
// The sync function may finish at once (inside the call) or later (an asynchronous callback).

#include <functional>
#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"

namespace fw {

class SyncedPrefs final : public Prefs {
  public:
    /// Reports the end of one sync: `ok`, or the reason it failed.
    using SyncDone = std::function<void(bool ok, const std::string& error)>;
    /// Starts one sync of the store's storage and calls `done` exactly once when it ends.
    using SyncFn = std::function<void(SyncDone done)>;

    /// Wraps `inner` (never null); `sync` persists the storage under it.
    SyncedPrefs(std::unique_ptr<Prefs> inner, SyncFn sync);
    ~SyncedPrefs() override;
    SyncedPrefs(const SyncedPrefs&) = delete;
    SyncedPrefs& operator=(const SyncedPrefs&) = delete;

    void SetInt(const std::string& key, int value) override;
    int GetInt(const std::string& key, int def = 0) const override;
    void SetFloat(const std::string& key, float value) override;
    float GetFloat(const std::string& key, float def = 0) const override;
    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    /// Opens a transaction of the store inside; no sync starts until its outermost commit.
    void BeginTransaction() override;
    /// Commits on the store inside; the outermost commit runs a Flush asked for meanwhile.
    void CommitTransaction() override;
    /// Saves the store inside, then syncs at once (as Flush).
    void Save() override;
    nlohmann::json ToJson() const override;

    /// Once per frame, `nowSeconds` on any steady clock: starts one sync when writes are unsynced,
    /// none is running and the retry delay after a failure has passed.
    void Tick(double nowSeconds);
    /// Starts a sync now if writes are unsynced (after one that is running, if any), ignoring
    /// the retry delay: the page is being hidden or closed.
    void Flush();

    /// True when every write so far is in synced storage.
    bool synced() const { return syncedSeq_ == writeSeq_; }
    /// Writes made since the last successful sync started.
    long long unsyncedWrites() const { return writeSeq_ - syncedSeq_; }
    /// True while a sync runs.
    bool syncing() const { return running_; }
    /// Failed syncs in a row (0 after a success).
    int failuresInARow() const { return failures_; }
    /// Syncs started so far.
    long long syncsStarted() const { return started_; }
    /// The store inside.
    Prefs& inner() { return *inner_; }

  private:
    void Wrote() { ++writeSeq_; }
    void Start();
    void Finished(long long id, long long seq, bool ok, const std::string& error);

    std::unique_ptr<Prefs> inner_;
    SyncFn sync_;
    long long writeSeq_ = 0;      // writes so far
    long long syncedSeq_ = 0;     // writes covered by the last successful sync
    bool running_ = false;        // a sync is in flight
    bool flushAfter_ = false;     // start another sync as soon as the running one ends
    int txDepth_ = 0;             // open transactions
    bool flushAtCommit_ = false;  // Flush() was called inside a transaction
    int failures_ = 0;            // failed syncs in a row
    double now_ = 0;              // the clock of the last Tick, seconds
    double retryAt_ = 0;          // no Tick starts a sync before this (after a failure)
    long long started_ = 0;       // syncs started
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
};

}  // namespace fw
