#pragma once
// Open-addressed table from a 32-bit key to a value. Entries live in one dense
// array (so owners can walk them by position 0..count-1); the slot array keeps
// each key beside its entry index, so a lookup touches the entries only on a hit.

#include <cstdint>
#include <vector>

namespace num {

template <typename V>
class HashTable {
 public:
  struct Entry {
    uint32_t m_Key;
    V m_Value;
  };

  static constexpr uint32_t kInitialSlotBits = 3;  // 8 slots

  HashTable() { Reset(); }

  uint32_t Count() const { return static_cast<uint32_t>(m_Entries.size()); }
  uint32_t SlotCount() const { return static_cast<uint32_t>(m_Slots.size()); }
  const Entry& At(uint32_t index) const { return m_Entries[index]; }
  Entry& At(uint32_t index) { return m_Entries[index]; }

  // Position of the entry with this key, or -1.
  int32_t IndexOf(uint32_t key) const {
    const uint32_t mask = SlotCount() - 1;
    for (uint32_t s = Home(key);; s = (s + 1) & mask) {
      const Slot& slot = m_Slots[s];
      if (slot.m_Index < 0) return -1;
      if (slot.m_Key == key) return slot.m_Index;
    }
  }

  // The caller has made sure the key is absent.
  void Insert(uint32_t key, V value) {
    // At most half the slots in use keeps probe runs short, misses included.
    if ((m_Entries.size() + 1) * 2 > m_Slots.size()) Rehash(m_SlotBits + 1);
    Place(key, static_cast<int32_t>(m_Entries.size()));
    m_Entries.push_back(Entry{key, value});
  }

  // Removes the entry at that position; the others keep their order.
  void EraseAt(uint32_t index) {
    m_Entries.erase(m_Entries.begin() + index);
    Rehash(m_SlotBits);
  }

  // Drops every entry and gives the memory back.
  void Reset() {
    std::vector<Entry>().swap(m_Entries);
    m_SlotBits = kInitialSlotBits;
    m_Slots.assign(size_t{1} << m_SlotBits, Slot{});
  }

 private:
  struct Slot {
    uint32_t m_Key = 0;
    int32_t m_Index = -1;  // -1: empty
  };

  // Name hashes carry little entropy in their low bits (short names that differ
  // only in a late character), so the slot comes from the top bits of a product.
  uint32_t Home(uint32_t key) const { return (key * 0x9E3779B1u) >> (32 - m_SlotBits); }

  void Place(uint32_t key, int32_t index) {
    const uint32_t mask = SlotCount() - 1;
    uint32_t s = Home(key);
    while (m_Slots[s].m_Index >= 0) s = (s + 1) & mask;
    m_Slots[s] = Slot{key, index};
  }

  void Rehash(uint32_t bits) {
    m_SlotBits = bits;
    m_Slots.assign(size_t{1} << bits, Slot{});
    for (size_t i = 0; i < m_Entries.size(); ++i) Place(m_Entries[i].m_Key, static_cast<int32_t>(i));
  }

  std::vector<Entry> m_Entries;
  std::vector<Slot> m_Slots;
  uint32_t m_SlotBits = kInitialSlotBits;
};

}  // namespace num
