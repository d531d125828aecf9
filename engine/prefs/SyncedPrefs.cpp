#include "engine/prefs/SyncedPrefs.h"

#include <algorithm>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/log/Log.h"

namespace fw {
namespace {
// After a failed sync, Tick waits this long before the next try, doubling per failure in a row
// up to the maximum: a storage that keeps failing (quota, a private window) is not hammered every
// frame, and a passing hiccup costs half a second.
constexpr double kFirstRetrySeconds = 0.5;
constexpr double kMaxRetrySeconds = 8.0;
}  // namespace

SyncedPrefs::SyncedPrefs(std::unique_ptr<Prefs> inner, SyncFn sync)
    : inner_(std::move(inner)), sync_(std::move(sync)) {
    FW_ASSERT(inner_ && sync_, "a synced store is made with a store and a sync function");
}

SyncedPrefs::~SyncedPrefs() {
    *alive_ = false;
}

void SyncedPrefs::SetInt(const std::string& key, int value) {
    inner_->SetInt(key, value);
    Wrote();
}
int SyncedPrefs::GetInt(const std::string& key, int def) const {
    return inner_->GetInt(key, def);
}
void SyncedPrefs::SetFloat(const std::string& key, float value) {
    inner_->SetFloat(key, value);
    Wrote();
}
float SyncedPrefs::GetFloat(const std::string& key, float def) const {
    return inner_->GetFloat(key, def);
}
void SyncedPrefs::SetString(const std::string& key, const std::string& value) {
    inner_->SetString(key, value);
    Wrote();
}
std::string SyncedPrefs::GetString(const std::string& key, const std::string& def) const {
    return inner_->GetString(key, def);
}
bool SyncedPrefs::HasKey(const std::string& key) const {
    return inner_->HasKey(key);
}
void SyncedPrefs::DeleteKey(const std::string& key) {
    inner_->DeleteKey(key);
    Wrote();
}
void SyncedPrefs::DeleteAll() {
    inner_->DeleteAll();
    Wrote();
}
void SyncedPrefs::Save() {
    // A save moves data between the store's files (a checkpoint), which is itself a change.
    inner_->Save();
    Wrote();
    Flush();
}
void SyncedPrefs::BeginTransaction() {
    ++txDepth_;
    inner_->BeginTransaction();
}
void SyncedPrefs::CommitTransaction() {
    inner_->CommitTransaction();
    if (txDepth_ == 0 || --txDepth_ > 0) return;
    if (flushAtCommit_) {
        flushAtCommit_ = false;
        Flush();
    }
}
nlohmann::json SyncedPrefs::ToJson() const {
    return inner_->ToJson();
}

void SyncedPrefs::Tick(double nowSeconds) {
    now_ = nowSeconds;
    if (txDepth_ > 0 || running_ || synced() || now_ < retryAt_) return;
    Start();
}

void SyncedPrefs::Flush() {
    if (synced()) return;
    if (txDepth_ > 0) {
        flushAtCommit_ = true;
        return;
    }
    if (running_) {
        flushAfter_ = true;
        return;
    }
    Start();
}

void SyncedPrefs::Start() {
    running_ = true;
    flushAfter_ = false;
    ++started_;
    const long long id = started_;
    const long long seq = writeSeq_;  // what this sync covers: every write made before it starts
    std::weak_ptr<bool> alive = alive_;
    sync_([this, id, seq, alive](bool ok, const std::string& error) {
        auto a = alive.lock();
        if (!a || !*a) return;  // the store is gone
        Finished(id, seq, ok, error);
    });
}

void SyncedPrefs::Finished(long long id, long long seq, bool ok, const std::string& error) {
    if (!running_ || id != started_) return;  // a second report of a sync that already ended
    running_ = false;
    if (ok) {
        syncedSeq_ = std::max(syncedSeq_, seq);
        failures_ = 0;
        retryAt_ = 0;
    } else {
        ++failures_;
        double delay = kFirstRetrySeconds;
        for (int i = 1; i < failures_ && delay < kMaxRetrySeconds; ++i) delay *= 2;
        delay = std::min(delay, kMaxRetrySeconds);
        retryAt_ = now_ + delay;
        Log::ErrorF(
            "save: storing the settings in the browser's storage failed ({}); {} unsynced write(s) kept, "
            "retrying in {} s",
            error.empty() ? "no reason given" : error, unsyncedWrites(), delay);
    }
    // A flush asked for while this sync ran goes at once after a success; after a failure the
    // retry waits for its delay (a storage that fails at once must not loop here).
    const bool again = flushAfter_ && ok && !synced();
    flushAfter_ = false;
    if (again && txDepth_ > 0)
        flushAtCommit_ = true;
    else if (again)
        Start();
}

}  // namespace fw
