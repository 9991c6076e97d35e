#include "engine/ui/ui_version_replacer.h"

#include <algorithm>

UIVersionReplacer& UIVersionReplacer::Instance() {
  static UIVersionReplacer s_Replacer;
  return s_Replacer;
}

void UIVersionReplacer::AddVersion(const std::string& tag, bool replaceAll) {
  if (replaceAll) {
    m_Versions.clear();
  } else if (HasVersion(tag)) {
    return;
  }
  m_Versions.push_back(tag);
}

bool UIVersionReplacer::HasVersion(const std::string& tag) const {
  return std::find(m_Versions.begin(), m_Versions.end(), tag) != m_Versions.end();
}
