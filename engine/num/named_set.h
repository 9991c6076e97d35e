#pragma once
// The registry almost every subsystem keeps its records in: record pointers
// keyed by the 32-bit hash of their name. The key is the hash alone; a record's
// own name is never compared, so two names with one hash are one entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/num/hash.h"
#include "engine/num/hash_table.h"

namespace num {

// Shared by every instantiation so refused insertions are reported from one place.
void LogDuplicateNamedSet(std::string_view name);
void LogDuplicateNamedSet(uint32_t hash);

template <typename T>
class NamedSet {
  static_assert(std::is_pointer_v<T>, "a named set holds record pointers");

 public:
  using Record = std::remove_pointer_t<T>;

  NamedSet() = default;
  NamedSet(const NamedSet&) = delete;
  NamedSet& operator=(const NamedSet&) = delete;
  virtual ~NamedSet() { DeleteOwnedValues(); }

  uint32_t Hash(std::string_view name) const { return HashString(name, m_IgnoreCase != 0); }

  // The first entry stays: a name already present with a record is refused, and
  // the caller keeps the refused value.
  bool Add(std::string_view name, T value) {
    if (Store(Hash(name), value)) return true;
    if (m_LogDuplicates) LogDuplicateNamedSet(name);
    return false;
  }

  bool AddHashed(uint32_t hash, T value) {
    if (Store(hash, value)) return true;
    if (m_LogDuplicates) LogDuplicateNamedSet(hash);
    return false;
  }

  T Find(std::string_view name) const { return Find(Hash(name)); }

  // For owners that keep the hash (a HashedName's m_Hash when the set ignores case).
  T Find(uint32_t hash) const {
    const int32_t index = m_Map.IndexOf(hash);
    return index < 0 ? nullptr : m_Map.At(static_cast<uint32_t>(index)).m_Value;
  }

  // For registries whose records are a name plus one word (factory kinds and
  // the like): makes the record when the name is new, and changes the word of an
  // existing one only when asked to. The set must own its values, since the
  // records made here have no other owner.
  template <typename Word>
  void SetValue(std::string_view name, Word Record::*field, std::type_identity_t<Word> word,
                bool overwrite) {
    const uint32_t hash = Hash(name);
    if (T existing = Find(hash)) {
      if (overwrite) existing->*field = word;
      return;
    }
    T record = new Record();
    record->m_Name.assign(name);
    record->*field = word;
    Store(hash, record);
  }

  // Drops the entry of that name, deleting its record when the set owns it;
  // false when there was none.
  bool Remove(std::string_view name) {
    const int32_t index = m_Map.IndexOf(Hash(name));
    if (index < 0) return false;
    if (m_OwnsValues) delete m_Map.At(static_cast<uint32_t>(index)).m_Value;
    m_Map.EraseAt(static_cast<uint32_t>(index));
    return true;
  }

  void Clear() {
    DeleteOwnedValues();
    m_Map.Reset();
  }

  // Walk by position 0..Count()-1, in the table's own order.
  uint32_t Count() const { return m_Map.Count(); }
  T ValueAt(uint32_t index) const { return m_Map.At(index).m_Value; }
  uint32_t HashAt(uint32_t index) const { return m_Map.At(index).m_Key; }

  uint8_t m_OwnsValues = 1;
  uint8_t m_IgnoreCase = 1;
  uint8_t m_LogDuplicates = 0;

 protected:
  HashTable<T> m_Map;

 private:
  // An entry that holds null is not a record: it is filled in place, so the
  // value is neither lost to a lookup nor leaked by an owning set.
  bool Store(uint32_t hash, T value) {
    const int32_t index = m_Map.IndexOf(hash);
    if (index < 0) {
      m_Map.Insert(hash, value);
      return true;
    }
    T& slot = m_Map.At(static_cast<uint32_t>(index)).m_Value;
    if (slot != nullptr) return false;
    slot = value;
    return true;
  }

  void DeleteOwnedValues() {
    if (!m_OwnsValues) return;
    for (uint32_t i = 0; i < m_Map.Count(); ++i) {
      delete m_Map.At(i).m_Value;
      m_Map.At(i).m_Value = nullptr;
    }
  }
};

}  // namespace num
