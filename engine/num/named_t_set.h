#pragma once
// An ordered map from a key to a record pointer, optionally owning the records.

#include <cstdint>
#include <map>

namespace num {

template <typename K, typename V>
class NamedTSet {
 public:
  using Func = void (*)(V value, void* userData);

  explicit NamedTSet(bool ownsValues) : m_OwnsValues(ownsValues ? 1 : 0) {}
  NamedTSet(const NamedTSet&) = delete;
  NamedTSet& operator=(const NamedTSet&) = delete;
  virtual ~NamedTSet() { Clear(); }

  uint32_t Count() const { return static_cast<uint32_t>(m_Map.size()); }

  V Find(const K& key) const {
    const auto it = m_Map.find(key);
    return it == m_Map.end() ? nullptr : it->second;
  }

  // Refused when the key holds a record; a null entry is filled in.
  bool Insert(const K& key, V value) {
    V& slot = m_Map[key];
    if (slot != nullptr) return false;
    slot = value;
    return true;
  }

  // Erases the key, deleting its record when the set owns it.
  void Remove(const K& key) {
    const auto it = m_Map.find(key);
    if (it == m_Map.end()) return;
    if (m_OwnsValues) delete it->second;
    m_Map.erase(it);
  }

  // Calls func in ascending key order. With a watched byte, the walk stops as
  // soon as a call changes it: that is how a callback says it has altered the set.
  void ForEach(Func func, void* userData, const uint8_t* watched = nullptr) const {
    const uint8_t before = watched ? *watched : 0;
    for (auto it = m_Map.begin(); it != m_Map.end(); ++it) {
      func(it->second, userData);
      if (watched && *watched != before) return;
    }
  }

  void Clear() {
    if (m_OwnsValues) {
      for (auto& [key, value] : m_Map) delete value;
    }
    m_Map.clear();
  }

  uint8_t m_OwnsValues;

 private:
  std::map<K, V> m_Map;
};

}  // namespace num
