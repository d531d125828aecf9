#pragma once
// The settings store on SQLite 3: one table of typed values, one row per key.
//
// Guarantees:
// - A write is visible at once and committed when the call returns: a kill -9 or a crash of the
//   process right after it cannot lose it, and no crash at any point can corrupt the file.
// - A file that is not a readable settings database is renamed aside ("<path>.corrupt-<unix
//   time>"), reported with an error line naming both paths, and replaced by an empty store.
// - A file that cannot be opened at all (a folder, no permission) is left untouched; the run
//   keeps its settings in memory and says so in an error line.
// - A readable file that this process may not write (a read-only file, or a file in a folder it
//   cannot write, where SQLite cannot make its log beside it) is opened read-only: its values
//   are read, writes hold for this run, and each write is an error line.
//
// - The writes between BeginTransaction() and its CommitTransaction() reach the file as one
//   commit: a kill at any point leaves either all of them or none. A write that fails inside a
//   transaction makes the whole transaction hold for this run only (an error line at the commit),
//   never a part of it on the disk.
//
// Every key holds exactly one typed value; reading it with another type gives the caller's
// default. Reads are served from a copy of the table held in memory; writes go through to the
// database with prepared statements (keys come from outside input and are never spliced into
// SQL).

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fw {

/// The default save file: $XDG_DATA_HOME/flatwalk/save.db, else ~/.local/share/flatwalk/save.db
/// (a relative or empty XDG_DATA_HOME is ignored). Without a home folder: "save.db" in the
/// working folder, with a warning line.
std::string DefaultSavePath();

class SqlitePrefs final : public Prefs {
  public:
    /// Opens (or creates, with missing parent folders) the store at `path`. Never null: an
    /// unreadable file is set aside and replaced by an empty store; a file that cannot be opened
    /// at all gives an in-memory store. Both cases write an error line.
    static std::unique_ptr<SqlitePrefs> Open(const std::string& path);
    /// A store that lives only in memory (tests, and the fallback of Open).
    static std::unique_ptr<SqlitePrefs> InMemory();

    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    /// Stores an int under `key`, replacing any value; committed on return (a failed commit is
    /// logged and the value holds for this run).
    void SetInt(const std::string& key, int value) override;
    /// The int under `key`; `def` when absent or stored with another type.
    int GetInt(const std::string& key, int def = 0) const override;
    /// Stores a float (NaN and infinities round-trip); committed on return.
    void SetFloat(const std::string& key, float value) override;
    /// The float under `key`; `def` when absent or stored with another type.
    float GetFloat(const std::string& key, float def = 0) const override;
    /// Stores a string (any bytes, embedded NULs included); committed on return.
    void SetString(const std::string& key, const std::string& value) override;
    /// The string under `key`; `def` when absent or stored with another type.
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    /// Whether any value is stored under `key`.
    bool HasKey(const std::string& key) const override;
    /// Removes `key`; an absent key is no error. Committed on return.
    void DeleteKey(const std::string& key) override;
    /// Removes every key. Committed on return.
    void DeleteAll() override;
    /// Moves committed writes from the write-ahead log into the database file and syncs both to
    /// the disk, so they also survive a power loss; returns at once when this store has written
    /// nothing since its last completed save. Errors are logged.
    void Save() override;
    /// Opens a transaction (BEGIN IMMEDIATE) unless one is open already; see Prefs.
    void BeginTransaction() override;
    /// Commits the outermost transaction; a failed commit is rolled back on the disk and logged,
    /// and its values hold for this run only.
    void CommitTransaction() override;
    /// Every key with its value: ints and floats as numbers (NaN as null), strings as strings.
    nlohmann::json ToJson() const override;

    /// The database file; ":memory:" for an in-memory store (also after a fallback).
    const std::string& path() const { return path_; }
    /// False when the store keeps its values in memory only.
    bool isPersistent() const { return path_ != ":memory:"; }
    /// True when the file could only be opened for reading: writes hold for this run only.
    bool isReadOnly() const { return readOnly_; }

  private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, NotADatabase, CannotOpen };

    SqlitePrefs() = default;
    /// Opens `path`, sets the database up and loads every row; `why` gets the reason on failure.
    /// With `readOnly` the file is only read (nothing is set up or written; see readOnly_).
    OpenResult OpenDatabase(const std::string& path, std::string& why, bool readOnly = false);
    void CloseDatabase();
    /// Writes one value through (INSERT OR REPLACE); logs a failed write.
    void Write(const std::string& key, const Value& value);
    /// Runs a prepared statement to completion and resets it; logs and returns false on failure.
    bool Step(sqlite3_stmt* stmt, const char* what, const std::string& key);

    std::string path_ = ":memory:";
    sqlite3* db_ = nullptr;              // null only if even an in-memory database failed
    sqlite3_stmt* upsert_ = nullptr;     // INSERT OR REPLACE one row
    sqlite3_stmt* deleteOne_ = nullptr;  // DELETE one key
    sqlite3_stmt* deleteAll_ = nullptr;  // DELETE every row
    /// Runs a statement without results (BEGIN, COMMIT, ROLLBACK); logs and returns false on failure.
    bool Exec(const char* sql);
    /// The error line of a write to a read-only store.
    void ReportReadOnly(const char* what, const std::string& key);

    bool readOnly_ = false;                // opened read-only: every write is an error line, kept in memory
    int txDepth_ = 0;                      // open transactions (nested ones count)
    bool txBroken_ = false;                // a write of the open transaction failed: none of it goes to disk
    int txWrites_ = 0;                     // writes in the open transaction
    bool saveAfterCommit_ = false;         // Save() was called inside the transaction
    long long savedChanges_ = -1;          // sqlite3_total_changes64 at the last checkpoint; -1: none yet
    std::map<std::string, Value> values_;  // the table as committed (or as written, if a write failed)
};

}  // namespace fw
