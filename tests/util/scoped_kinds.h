#pragma once
// Kinds registered over a process-wide factory for the life of the object;
// each name gets back the creator it had (or none), newest first, so a
// fixture's stand-ins never outlive its test.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testutil {

class ScopedKinds {
 public:
  ScopedKinds() = default;
  ScopedKinds(const ScopedKinds&) = delete;
  ScopedKinds& operator=(const ScopedKinds&) = delete;
  ~ScopedKinds() {
    for (auto it = m_Restore.rbegin(); it != m_Restore.rend(); ++it) (*it)();
  }

  template <typename Factory>
  void Set(Factory& factory, std::string_view name, typename Factory::CreateFunc create) {
    const typename Factory::CreateFunc before = factory.Creator(name);
    factory.Register(name, create, true);
    m_Restore.push_back([&factory, key = std::string(name), before] { factory.Register(key, before, true); });
  }

 private:
  std::vector<std::function<void()>> m_Restore;
};

}  // namespace testutil
