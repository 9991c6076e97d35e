#pragma once
// The version tags of this build (edition and variants). Panels, sound sets and
// the credits ask for a tag to pick their per-version variants.

#include <string>
#include <vector>

class UIVersionReplacer {
 public:
  static UIVersionReplacer& Instance();

  // With replaceAll the set is emptied first; otherwise a tag already present
  // is not added again.
  void AddVersion(const std::string& tag, bool replaceAll);
  bool HasVersion(const std::string& tag) const;
  // In the order they were added.
  const std::vector<std::string>& GetVersions() const { return m_Versions; }

 private:
  UIVersionReplacer() = default;

  std::vector<std::string> m_Versions;
};
