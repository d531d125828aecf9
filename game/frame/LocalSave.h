#pragma once
// The typed facade over the engine's settings store, through which all progress is saved.
// Conventions on top of the store's int, float and string values:
// - booleans are the ints 1 (true) and 0 (false); a read is true exactly when the int is 1;
// - an object used as a key stands for its text form: an enum value's member name, which the
//   enum's owner supplies as `ToString(value)` beside the enum (found by argument-dependent
//   lookup), or an integer's decimal digits;
// - lists are one string holding {"target":[...]} (see Serialization).
// A key holds one typed value: reading it with another type than it was written with gives the
// caller's default. Without a settings store (none set on the engine) every operation writes an
// error line; reads give the default and writes are dropped.
//
// Every write is already durable when it returns (the store commits it), so SaveAll is only
// needed to push the store's log into its main file, e.g. at exit. The writes of one logical step
// (a level's reward and both level counters, a purchase and its unlock) are made inside one
// LocalSave::Transaction, so that storage holds all of them or none whatever ends the process.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/prefs/PrefsTransaction.h"
#include "game/frame/Serialization.h"

class LocalSave {
  public:
    /// The writes made while one lives go to storage as one commit (nested ones join the
    /// outermost). Without a settings store it does nothing.
    class Transaction {
      public:
        Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        fw::PrefsTransaction tx_;  // the engine's store's transaction
    };

    /// The stored int, or `defaultValue` when absent or not an int.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// Stores an int under `key`.
    static void SetInt(const std::string& key, int value);
    /// GetInt with the text form of `obj` as the key ("BestScore" for TaskType::BestScore).
    template <class T, std::enable_if_t<!std::is_convertible_v<const T&, std::string>, int> = 0>
    static int GetInt(const T& obj, int defaultValue = 0) {
        return GetInt(KeyText(obj), defaultValue);
    }
    /// SetInt with the text form of `obj` as the key.
    template <class T, std::enable_if_t<!std::is_convertible_v<const T&, std::string>, int> = 0>
    static void SetInt(const T& obj, int value) {
        SetInt(KeyText(obj), value);
    }

    /// The stored float, or `defaultValue` when absent or not a float.
    static float GetFloat(const std::string& key, float defaultValue = 0);
    /// Stores a float under `key`.
    static void SetFloat(const std::string& key, float value);
    /// The stored string, or `defaultValue` when absent or not a string.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// Stores a string under `key`.
    static void SetString(const std::string& key, const std::string& value);

    /// True exactly when the int under `key` is 1; absent (or not an int) gives `defaultValue`.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    /// Stores 1 or 0 under `key`.
    static void SetBool(const std::string& key, bool value);

    /// Whether the store holds any value under `key`; false without a store.
    static bool HasKey(const std::string& key);

    /// The list stored under `key`; empty when absent, "" or not a string, and empty with an
    /// error line when the string is not a list of T.
    template <class T>
    static std::vector<T> GetList(const std::string& key) {
        std::string text = GetString(key, "");
        if (text.empty()) return {};
        return Serialization<T>::FromJson(text, "list \"" + key + "\"").target;
    }
    /// Stores `list` under `key` as {"target":[...]}.
    template <class T>
    static void SetList(const std::string& key, const std::vector<T>& list) {
        SetString(key, Serialization<T>(list).ToJson());
    }

    /// Pushes every write into the store's main file and syncs it to the disk.
    static void SaveAll();
    /// Deletes every key of the store.
    static void DeleteAll();

    /// The text form of a key object: strings as they are, integers in decimal, anything else
    /// through its owner's `ToString(value)` (an enum's member name).
    template <class T>
    static std::string KeyText(const T& obj) {
        if constexpr (std::is_constructible_v<std::string, const T&>) {
            return std::string(obj);
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            return std::to_string(obj);
        } else {
            static_assert(
                requires(const T& v) { std::string(ToString(v)); },
                "a save key object needs a ToString(value) beside its type giving its text form");
            return std::string(ToString(obj));
        }
    }
};
