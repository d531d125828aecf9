#pragma once
// One logical step's writes as one transaction of the settings store: opened on construction,
// committed on destruction, so every return path of the step commits exactly once.

#include "engine/prefs/Prefs.h"

namespace fw {

class PrefsTransaction {
  public:
    /// Opens a transaction on `prefs`; a null store makes the guard do nothing.
    explicit PrefsTransaction(Prefs* prefs) : prefs_(prefs) {
        if (prefs_) prefs_->BeginTransaction();
    }
    /// Commits the transaction (the outermost of nested ones commits the writes of all).
    ~PrefsTransaction() {
        if (prefs_) prefs_->CommitTransaction();
    }
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

  private:
    Prefs* prefs_;  // the store, not owned; outlives the guard
};

}  // namespace fw
