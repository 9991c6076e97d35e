#pragma once
// The named colours of "infos/colors.lua", each with optional named variants,
// looked up by texts such as Red or Red[Dark].

#include <cstdint>
#include <string>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"

namespace script {

class ScriptColors {
 public:
  struct ColorInfo {
    math::Vec3 m_Color;  // 0..1
    uint32_t m_ARGB = 0xFFFFFFFFu;
  };
  // Both sets keep their defaults: owning, names without case, duplicates
  // refused silently.
  struct ColorSet : ColorInfo {
    num::NamedSet<ColorInfo*> m_Variants;
  };

  // Read on first use, and again once the mounted archives have changed.
  static ScriptColors& Instance();
  // Reads the file at once; the first definition of a name stays.
  ScriptColors();
  ScriptColors(const ScriptColors&) = delete;
  ScriptColors& operator=(const ScriptColors&) = delete;

  void Init();
  // An unknown variant, or one asked of a colour without any, gives the base colour.
  const ColorInfo* Find(const std::string& name, const std::string& variant) const;
  const ColorInfo* FindByText(const std::string& text) const;
  uint32_t GetARGB(const std::string& text, uint32_t defaultValue) const;
  static void ScaleToUnit(math::Vec3& color);

  const num::NamedSet<ColorSet*>& GetColors() const { return m_Colors; }

 private:
  num::NamedSet<ColorSet*> m_Colors;
};

}  // namespace script
