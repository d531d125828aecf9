/*
 * Forwards typed reads and writes to the current engine's settings store. Store looks the store up
 * again on each call and logs an error when there is none, after which reads return their default
 * and writes do nothing. Booleans pass through GetInt and SetInt, so they have no stored type of
 * their own.
 */
#include "game/frame/LocalSave.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

constexpr const char* kDefault = "using the default";
constexpr const char* kDropped = "the value is not stored";
constexpr const char* kNothing = "nothing done";

fw::Prefs* StoreOrNull();

// The engine's settings store, or null after an error line naming the operation, its key and
// what happens instead.
fw::Prefs* Store(const char* operation, const std::string& key, const char* instead) {
    fw::Prefs* prefs = StoreOrNull();
    if (!prefs) {
        // An empty key marks an operation on the whole store: SaveAll is logged as
        // LocalSave.SaveAll(), a read of "gold" as LocalSave.GetInt("gold").
        std::string call = std::string("LocalSave.") + operation + (key.empty() ? "()" : "(\"" + key + "\")");
        fw::Log::Error(call + ": no settings store is set; " + instead);
    }
    return prefs;
}

// The lookup without an error line; null means either no current engine or an engine without a
// store.
fw::Prefs* StoreOrNull() {
    fw::Engine* engine = fw::Engine::TryCurrent();
    return engine ? engine->prefs() : nullptr;
}

}  // namespace

// Uses the silent lookup, since each write inside the transaction reports a missing store itself.
// The store is picked once, here, while those writes look it up anew.
LocalSave::Transaction::Transaction() : tx_(StoreOrNull()) {}

int LocalSave::GetInt(const std::string& key, int defaultValue) {
    fw::Prefs* p = Store("GetInt", key, kDefault);
    return p ? p->GetInt(key, defaultValue) : defaultValue;
}

void LocalSave::SetInt(const std::string& key, int value) {
    if (fw::Prefs* p = Store("SetInt", key, kDropped)) p->SetInt(key, value);
}

float LocalSave::GetFloat(const std::string& key, float defaultValue) {
    fw::Prefs* p = Store("GetFloat", key, kDefault);
    return p ? p->GetFloat(key, defaultValue) : defaultValue;
}

void LocalSave::SetFloat(const std::string& key, float value) {
    if (fw::Prefs* p = Store("SetFloat", key, kDropped)) p->SetFloat(key, value);
}

std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    fw::Prefs* p = Store("GetString", key, kDefault);
    return p ? p->GetString(key, defaultValue) : defaultValue;
}

void LocalSave::SetString(const std::string& key, const std::string& value) {
    if (fw::Prefs* p = Store("SetString", key, kDropped)) p->SetString(key, value);
}

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    // The default travels as 1 or 0 and meets the same comparison. A stored 2 reads as false even
    // when the default is true.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool LocalSave::HasKey(const std::string& key) {
    fw::Prefs* p = Store("HasKey", key, kDefault);
    // The default named in the error line is false here.
    return p && p->HasKey(key);
}

void LocalSave::SaveAll() {
    if (fw::Prefs* p = Store("SaveAll", "", kNothing)) p->Save();
}

void LocalSave::DeleteAll() {
    if (fw::Prefs* p = Store("DeleteAll", "", kNothing)) p->DeleteAll();
}
