#pragma once
// A dictionary that enumerates in insertion order. The reference tables need it: the shop lists
// its cells in the order of the table's rows, and replacing a row keeps its place.

#include <map>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
  public:
    using Entry = std::pair<K, V>;

    /// Inserts or replaces; a replaced key keeps its original position.
    void Set(const K& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }
    /// Inserts only when the key is new; false (and no change) when it is already present.
    bool Add(const K& key, V value) {
        if (index_.count(key)) return false;
        Set(key, std::move(value));
        return true;
    }
    /// The value under key, or null.
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    /// The value under key, or null (mutable).
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    /// True when the key is present.
    bool Contains(const K& key) const { return index_.count(key) != 0; }
    /// Number of entries.
    size_t size() const { return entries_.size(); }
    /// True when there are no entries.
    bool empty() const { return entries_.empty(); }
    /// Removes every entry.
    void clear() {
        entries_.clear();
        index_.clear();
    }
    /// Entries in insertion order.
    typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
    std::map<K, size_t> index_;
};
