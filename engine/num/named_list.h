#pragma once
// An ordered list of record pointers keyed by the 32-bit hash of their name:
// the order is the insertion order (the widget tree draws and asks its
// children by it), lookups compare hashes only, so two names with one hash are
// one name. An owning list deletes its records when cleared and destroyed.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/num/hash.h"

namespace num {

template <typename T>
class NamedList {
  static_assert(std::is_pointer_v<T>, "a named list holds record pointers");

 public:
  struct Node {
    uint32_t m_Hash;
    T m_Value;
  };

  NamedList() = default;
  NamedList(const NamedList&) = delete;
  NamedList& operator=(const NamedList&) = delete;
  virtual ~NamedList() { ClearList(); }

  uint32_t HashName(std::string_view name) const { return HashString(name, m_IgnoreCase != 0); }

  // Refused when the hash is listed already; the caller keeps the value then.
  bool Append(uint32_t hash, T value) {
    if (IndexOfHash(hash) >= 0) return false;
    m_Nodes.push_back(Node{hash, value});
    return true;
  }

  T FindHashed(uint32_t hash) const {
    const int32_t i = IndexOfHash(hash);
    return i < 0 ? nullptr : m_Nodes[static_cast<size_t>(i)].m_Value;
  }

  int32_t IndexOfHash(uint32_t hash) const {
    for (size_t i = 0; i < m_Nodes.size(); ++i) {
      if (m_Nodes[i].m_Hash == hash) return static_cast<int32_t>(i);
    }
    return -1;
  }

  int32_t IndexOfValue(T value) const {
    for (size_t i = 0; i < m_Nodes.size(); ++i) {
      if (m_Nodes[i].m_Value == value) return static_cast<int32_t>(i);
    }
    return -1;
  }

  // Takes the node that holds this very record out (not deleted); false when
  // the record is not listed.
  bool Unlink(T value) {
    const int32_t i = IndexOfValue(value);
    if (i < 0) return false;
    m_Nodes.erase(m_Nodes.begin() + i);
    return true;
  }

  // Deletes the records when owning, then empties the list. The nodes leave
  // the list before any record is deleted, so a destructor never sees a
  // half-cleared list.
  void ClearList() {
    std::vector<Node> nodes;
    nodes.swap(m_Nodes);
    if (!m_OwnsValues) return;
    for (Node& n : nodes) delete n.m_Value;
  }

  uint32_t Count() const { return static_cast<uint32_t>(m_Nodes.size()); }
  T At(uint32_t index) const { return m_Nodes[index].m_Value; }
  const std::vector<Node>& Nodes() const { return m_Nodes; }

  uint8_t m_OwnsValues = 1;
  uint8_t m_IgnoreCase = 1;

 protected:
  std::vector<Node> m_Nodes;
};

}  // namespace num
