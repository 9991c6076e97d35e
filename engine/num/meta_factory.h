#pragma once
// Registries from a kind name (case ignored) to a creator function, so families
// of kinds read from data can be made by name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/num/named_set.h"

namespace num {

template <typename Base, typename... Args>
class MetaFactory {
 public:
  using CreateFunc = Base* (*)(Args...);

  struct MetaData {
    std::string m_Name;  // as first registered
    CreateFunc m_Create = nullptr;
  };

  MetaFactory() = default;
  MetaFactory(const MetaFactory&) = delete;
  MetaFactory& operator=(const MetaFactory&) = delete;
  virtual ~MetaFactory() = default;

  // A known name keeps its creator unless overwrite is set. Several names may
  // share one creator.
  void Register(std::string_view name, CreateFunc create, bool overwrite) {
    m_Registry.SetValue(name, &MetaData::m_Create, create, overwrite);
  }

  // Null for a name never registered; callers report their own failure.
  Base* Create(std::string_view name, Args... args) const {
    const MetaData* data = m_Registry.Find(name);
    if (data == nullptr || data->m_Create == nullptr) return nullptr;
    return data->m_Create(args...);
  }

  // Registered with a creator (a kind registered as null counts as gone).
  bool Has(std::string_view name) const {
    const MetaData* data = m_Registry.Find(name);
    return data != nullptr && data->m_Create != nullptr;
  }
  // The creator under a name, null when there is none: what a temporary
  // registration must put back.
  CreateFunc Creator(std::string_view name) const {
    const MetaData* data = m_Registry.Find(name);
    return data != nullptr ? data->m_Create : nullptr;
  }
  uint32_t Count() const { return m_Registry.Count(); }
  // The kind at a position of the registry's own order (for a random pick);
  // null past the end.
  Base* CreateAt(uint32_t index, Args... args) const {
    if (index >= m_Registry.Count()) return nullptr;
    const MetaData* data = m_Registry.ValueAt(index);
    if (data == nullptr || data->m_Create == nullptr) return nullptr;
    return data->m_Create(args...);
  }

  // Appends every registered kind, for editors that offer the choice.
  void List(std::vector<const MetaData*>& out) const {
    for (uint32_t i = 0; i < m_Registry.Count(); ++i) out.push_back(m_Registry.ValueAt(i));
  }

 protected:
  NamedSet<MetaData*> m_Registry;  // owning, case ignored, duplicates not logged
};

template <typename Base>
using MetaFactory0 = MetaFactory<Base>;
template <typename Base, typename A1>
using MetaFactory1 = MetaFactory<Base, A1>;
template <typename Base, typename A1, typename A2>
using MetaFactory2 = MetaFactory<Base, A1, A2>;

}  // namespace num
