#include "engine/prefs/SqlitePrefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace fw {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMemory = ":memory:";

// Row types in the `type` column. A key holds one typed value; a read with another type is
// answered with the caller's default instead of a conversion.
enum RowType : int { kInt = 0, kFloat = 1, kString = 2 };

// How long a write waits for another process holding the database lock (a second copy of the
// game) before it gives up with an error line. Short: this runs on the frame thread.
constexpr int kBusyTimeoutMs = 250;

bool IsNotADatabase(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Text that is safe to hand to the JSON writer: invalid UTF-8 (a hand-edited save file, a
// --pref-str from a shell) would make nlohmann's dump() throw later, in the trace writer.
std::string Utf8Safe(const std::string& s) {
    std::string dumped = nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(dumped).get<std::string>();
}

// The double whose shortest decimal form is the float's own (0.1f shows as 0.1, not
// 0.10000000149011612). `f` must be finite.
double ShortestDouble(float f) {
    return nlohmann::json::parse(fmt::format("{}", f)).get<double>();
}

// "<path>.corrupt-<unix time>", with "-2", "-3" ... when an earlier copy of this second exists.
std::string AsidePath(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

std::string DefaultSavePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG base directories must be absolute; a relative value is to be ignored.
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "flatwalk" / "save.db").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return (fs::path(home) / ".local" / "share" / "flatwalk" / "save.db").string();
    Log::Warning(
        "prefs: neither XDG_DATA_HOME nor HOME is set; the save file is save.db in the working folder");
    return "save.db";
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::InMemory() {
    std::unique_ptr<SqlitePrefs> s(new SqlitePrefs());
    std::string why;
    if (s->OpenDatabase(kMemory, why) != OpenResult::Ok) {
        // Only out of memory gets here; the map alone still serves reads and writes.
        Log::Error("prefs: cannot create an in-memory database (" + why + "); values live in a plain map");
        s->CloseDatabase();
    }
    return s;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& path) {
    if (path.empty() || path == kMemory) {
        if (path.empty()) Log::Error("prefs: no save path given; settings are kept in memory for this run");
        return InMemory();
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            Log::Error("prefs: cannot create the folder " + parent.string() + " (" + ec.message() +
                       "); settings are kept in memory for this run");
            return InMemory();
        }
    }

    std::unique_ptr<SqlitePrefs> s(new SqlitePrefs());
    std::string why;
    OpenResult r = s->OpenDatabase(path, why);
    if (r == OpenResult::Ok) return s;
    s->CloseDatabase();

    // A file we may read but not write, or one in a folder we cannot write (SQLite keeps its
    // log and shared index beside the file): its progress is intact, so it is read rather than
    // ignored or set aside.
    const std::string folder = parent.empty() ? "." : parent.string();
    if (fs::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0 &&
        (::access(path.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK) != 0)) {
        std::string whyRo;
        if (s->OpenDatabase(path, whyRo, true) == OpenResult::Ok) {
            Log::Error("prefs: " + path + " cannot be written (" + why +
                       "); opened it read-only: its progress is kept for this run, and no write is stored");
            return s;
        }
        s->CloseDatabase();
    }

    if (r == OpenResult::NotADatabase) {
        std::string aside = AsidePath(path);
        fs::rename(path, aside, ec);
        if (ec) {
            Log::Error("prefs: " + path + " is not a readable settings database (" + why +
                       ") and could not be moved to " + aside + " (" + ec.message() +
                       "); settings are kept in memory for this run");
            return InMemory();
        }
        // The write-ahead log and the rollback journal belong to the file that was set aside; left
        // here they would be replayed into the new database. The shared-memory index is rebuilt.
        for (const char* suffix : {"-wal", "-journal"}) {
            std::error_code e2;
            if (fs::exists(path + suffix, e2)) fs::rename(path + suffix, aside + suffix, e2);
        }
        std::error_code e3;
        fs::remove(path + "-shm", e3);
        Log::Error("prefs: " + path + " is not a readable settings database (" + why + "); moved it to " +
                   aside + " and started an empty store");
        r = s->OpenDatabase(path, why);
        if (r == OpenResult::Ok) return s;
        s->CloseDatabase();
    }
    Log::Error("prefs: cannot open " + path + " (" + why + "); settings are kept in memory for this run");
    return InMemory();
}

SqlitePrefs::~SqlitePrefs() {
    CloseDatabase();
}

SqlitePrefs::OpenResult SqlitePrefs::OpenDatabase(const std::string& path, std::string& why, bool readOnly) {
    values_.clear();
    path_ = path;
    readOnly_ = readOnly;
    int rc = SQLITE_OK;
    if (readOnly) {
        // A log left beside the file is read with it where its shared index can be made; in a
        // folder where it cannot, the file is read as it stands (immutable: SQLite then needs
        // neither the index nor a lock).
        rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK &&
            sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            char* uri = sqlite3_mprintf("file:%q?immutable=1", path.c_str());
            rc = sqlite3_open_v2(uri, &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            sqlite3_free(uri);
        }
    } else {
        rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    auto fail = [&](int code, const std::string& what) {
        why = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return IsNotADatabase(code) ? OpenResult::NotADatabase : OpenResult::CannotOpen;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    // SQLite quietly opens a write-protected file for reading only; say so once and take the
    // read-only path, rather than an error on each write with a reason that names no cause.
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is write-protected";
        return OpenResult::CannotOpen;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // A file with a valid header can still have damaged pages; the store is small, so a full
    // structural check at open is cheap and keeps damage from surfacing later as lost writes.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    std::string check;
    if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        check = t ? reinterpret_cast<const char*>(t) : "";
    } else if (rc == SQLITE_OK) {
        rc = sqlite3_errcode(db_);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return fail(rc, "check");
    if (check != "ok") {
        why = "integrity check: " + check;
        return OpenResult::NotADatabase;
    }

    // Nothing is written to the file before it has passed these checks, so a file that is set
    // aside keeps its bytes exactly as they were. A prefs table of another layout is not ours.
    rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                            &st, nullptr);
    bool hasTable = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        hasTable = rc == SQLITE_ROW;
        rc = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return fail(rc, "schema");
    if (hasTable) {
        rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) {
            OpenResult r = fail(rc, "layout");
            return (rc & 0xff) == SQLITE_ERROR ? OpenResult::NotADatabase : r;
        }
    }

    // Durability. Each write runs as its own transaction, and SQLite has written the whole
    // transaction into the file (or its log) with write(2) before sqlite3_step returns. From then
    // on it lives in the kernel's page cache, which a kill -9 or a crash of this process does not
    // touch: every returned write survives any death of the process, whatever the sync level.
    //
    // Journal mode WAL: a commit appends its pages to the log with a checksummed commit frame, so
    // a process killed halfway through a commit leaves a torn tail that the next open ignores,
    // never a half-written database page. It is also the cheapest mode per commit.
    //
    // synchronous=NORMAL: in WAL mode it cannot corrupt the file even on a power loss; what it
    // gives up is the last few commits before a power cut (the log is fsynced at checkpoints, not
    // at every commit). We take that in exchange for no fsync on the frame thread per write:
    // FULL would cost a flash-storage flush (milliseconds on phones) every time a coin is
    // counted. Save() checkpoints with a sync, so after it everything is on the disk.
    // If the file system refuses WAL (no shared memory), the rollback journal is used with FULL,
    // the level at which that mode is safe against power loss.
    // Read-only: nothing is set up; a file without the table is an empty store.
    if (readOnly_ && !hasTable) return OpenResult::Ok;
    if (!readOnly_) {
        // A brand-new file holds nothing that a power cut could take, so its set-up (the switch to
        // the log, the table) is written without flushes: a first launch is spared four syncs of
        // the disk, tens of milliseconds on a busy one. The level below holds from the first value
        // on, and a new file torn by a power cut is set aside like any unreadable file.
        bool fresh = false;
        if (sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            fresh = sqlite3_column_int64(st, 0) == 0;
        sqlite3_finalize(st);
        if (fresh) sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        std::string mode;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                mode = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail(rc, "journal mode");
        rc = sqlite3_exec(db_,
                          "CREATE TABLE IF NOT EXISTS prefs("
                          "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create table");
        const char* sync =
            (mode == "wal" || mode == "memory") ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
        rc = sqlite3_exec(db_, sync, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "synchronous");

        struct Prepared {
            sqlite3_stmt** stmt;
            const char* sql;
        };
        for (Prepared p :
             {Prepared{&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
              Prepared{&deleteOne_, "DELETE FROM prefs WHERE key = ?1"},
              Prepared{&deleteAll_, "DELETE FROM prefs"}}) {
            rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
            if (rc != SQLITE_OK) {
                OpenResult r = fail(rc, "prepare");
                return (rc & 0xff) == SQLITE_ERROR ? OpenResult::NotADatabase : r;
            }
        }
    }

    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        OpenResult r = fail(rc, "read");
        return (rc & 0xff) == SQLITE_ERROR ? OpenResult::NotADatabase : r;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const void* keyBytes = sqlite3_column_blob(st, 0);
        std::string key = keyBytes ? std::string(static_cast<const char*>(keyBytes),
                                                 static_cast<size_t>(sqlite3_column_bytes(st, 0)))
                                   : std::string();
        int type = sqlite3_column_int(st, 1);
        int storage = sqlite3_column_type(st, 2);
        if (type == kInt && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values_[key] = static_cast<int>(v);
                continue;
            }
        } else if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            double d = sqlite3_column_double(st, 2);
            if (!(std::fabs(d) > std::numeric_limits<float>::max()) || std::isinf(d)) {
                values_[key] = static_cast<float>(d);
                continue;
            }
        } else if (type == kFloat && storage == SQLITE_NULL) {
            // SQLite stores a NaN double as NULL.
            values_[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == kString && storage == SQLITE_TEXT) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            values_[key] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            continue;
        }
        Log::Error("prefs: key '" + key + "' in " + path + " holds an unreadable value; it reads as absent");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc, "read");
    return OpenResult::Ok;
}

void SqlitePrefs::CloseDatabase() {
    for (sqlite3_stmt** s : {&upsert_, &deleteOne_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // The last connection to close checkpoints the log into the database file and removes it.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePrefs::Step(sqlite3_stmt* stmt, const char* what, const std::string& key) {
    if (txDepth_ > 0) {
        ++txWrites_;
        // Once one write of a step failed, the rest of the step stays off the disk too: storage
        // keeps the state from before the step rather than a part of it.
        if (txBroken_) return false;
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::Error(std::string("prefs: could not ") + what + " '" + key + "' in " + path_ + ": " +
               sqlite3_errmsg(db_) + "; the value holds for this run only");
    if (txDepth_ > 0) txBroken_ = true;
    return false;
}

void SqlitePrefs::ReportReadOnly(const char* what, const std::string& key) {
    Log::Error(std::string("prefs: could not ") + what + " '" + key + "': " + path_ +
               " is open read-only; the value holds for this run only");
}

bool SqlitePrefs::Exec(const char* sql) {
    if (!db_) return false;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error(std::string("prefs: ") + sql + " failed in " + path_ + ": " + sqlite3_errmsg(db_));
    return false;
}

void SqlitePrefs::BeginTransaction() {
    if (txDepth_++ > 0) return;
    txBroken_ = false;
    txWrites_ = 0;
    saveAfterCommit_ = false;
    // IMMEDIATE takes the write lock now, so a second copy of the game holding it makes the
    // whole step fail here (and stay in memory) instead of between two of its writes.
    if (db_ && !readOnly_ && !Exec("BEGIN IMMEDIATE")) txBroken_ = true;
}

void SqlitePrefs::CommitTransaction() {
    if (txDepth_ == 0) {
        Log::Error("prefs: a transaction was committed that was never opened; nothing done");
        return;
    }
    if (--txDepth_ > 0) return;
    if (db_) {
        const bool open = sqlite3_get_autocommit(db_) == 0;
        if (txBroken_) {
            if (open) Exec("ROLLBACK");
            if (txWrites_ > 0)
                Log::Error("prefs: " + std::to_string(txWrites_) +
                           " write(s) of one step could not be stored in " + path_ +
                           "; they hold for this run only");
        } else if (open && !Exec("COMMIT")) {
            if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
            Log::Error("prefs: " + std::to_string(txWrites_) +
                       " write(s) of one step could not be stored in " + path_ +
                       "; they hold for this run only");
        }
    }
    txBroken_ = false;
    txWrites_ = 0;
    if (saveAfterCommit_) {
        saveAfterCommit_ = false;
        Save();
    }
}

void SqlitePrefs::Write(const std::string& key, const Value& value) {
    values_[key] = value;
    if (readOnly_) {
        ReportReadOnly("write", key);
        return;
    }
    if (!upsert_) return;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, kFloat);
        if (std::isnan(*f))
            sqlite3_bind_null(upsert_, 3);
        else
            sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kString);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    Step(upsert_, "write", key);
}

void SqlitePrefs::SetInt(const std::string& key, int value) {
    Write(key, value);
}
void SqlitePrefs::SetFloat(const std::string& key, float value) {
    Write(key, value);
}
void SqlitePrefs::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

int SqlitePrefs::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float SqlitePrefs::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SqlitePrefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool SqlitePrefs::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void SqlitePrefs::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (readOnly_) {
        ReportReadOnly("delete", key);
        return;
    }
    if (!deleteOne_) return;
    sqlite3_bind_text(deleteOne_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Step(deleteOne_, "delete", key);
}

void SqlitePrefs::DeleteAll() {
    values_.clear();
    if (readOnly_) {
        ReportReadOnly("delete", "every key");
        return;
    }
    if (deleteAll_) Step(deleteAll_, "delete", "every key");
}

void SqlitePrefs::Save() {
    if (txDepth_ > 0) {
        saveAfterCommit_ = true;  // a checkpoint cannot run inside the write transaction
        return;
    }
    if (!db_ || !isPersistent() || readOnly_) return;
    // Nothing committed since the last checkpoint: the disk holds it all already, and a second
    // checkpoint would only sync and truncate again (a game that saves on leaving a level, on
    // stopping and at exit meets this several times in a row).
    const sqlite3_int64 changes = sqlite3_total_changes64(db_);
    if (changes == savedChanges_) return;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // BUSY: another connection is reading; the commits are safe in the log all the same, and the
    // next Save tries again.
    if (rc == SQLITE_OK) savedChanges_ = changes;
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::Error("prefs: could not save " + path_ + " to the disk: " + sqlite3_errmsg(db_));
}

nlohmann::json SqlitePrefs::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        nlohmann::json& slot = out[Utf8Safe(key)];
        if (const int* i = std::get_if<int>(&value))
            slot = *i;
        else if (const float* f = std::get_if<float>(&value))
            slot = std::isfinite(*f) ? nlohmann::json(ShortestDouble(*f)) : nlohmann::json(nullptr);
        else
            slot = Utf8Safe(std::get<std::string>(value));
    }
    return out;
}

}  // namespace fw
