#pragma once
// The key-value settings store: int, float and string values per key. A write is visible at once
// and durable when the call returns (see SqlitePrefs). Writes that belong together (a reward and
// the level counters it pays for) go into one transaction (PrefsTransaction): storage then holds
// all of them or none, whatever ends the process in between.

#include <string>

#include <nlohmann/json.hpp>

namespace fw {

class Prefs {
  public:
    virtual ~Prefs() = default;
    /// Stores an integer under `key` (replacing any value of any type).
    virtual void SetInt(const std::string& key, int value) = 0;
    /// The integer under `key`; `def` when absent or stored with another type.
    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    /// The float under `key`; `def` when absent or stored with another type.
    virtual float GetFloat(const std::string& key, float def = 0) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    /// The string under `key`; `def` when absent or stored with another type.
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    /// Whether any value is stored under `key`.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    /// Removes every key.
    virtual void DeleteAll() = 0;
    /// Flushes pending writes (writes are already durable; kept for callers that ask).
    virtual void Save() = 0;
    /// Opens a transaction: the writes until the matching CommitTransaction() reach storage
    /// together, all or none. Transactions nest; only the outermost commit commits. Reads see
    /// every write at once, inside a transaction as outside. Prefer PrefsTransaction.
    virtual void BeginTransaction() {}
    /// Closes the transaction opened by the matching BeginTransaction(); the outermost one commits
    /// its writes as one (a failure is an error line, and the values hold for this run only).
    virtual void CommitTransaction() {}
    /// Every key with its value (numbers or strings), for the harness's final state line.
    virtual nlohmann::json ToJson() const { return nlohmann::json::object(); }
};

}  // namespace fw
