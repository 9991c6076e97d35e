#pragma once
// The named one-shot effects of "infos/specialfx.lua" (table SpecialFX): for
// each a kind (a sprite animation, a sound, a video or a particle burst), its
// file, a sound to start with, a drawing layer and optionally the bones of an
// animated object to play on.

#include <cstdint>
#include <string>

#include "engine/script/state_data_abstract.h"
#include "engine/util/name_list.h"

namespace vfx {

struct VFXSystemInfo {
  uint32_t m_NameHash = util::HashedName::kEmptyHash;
  std::string m_Name;
  uint32_t m_TypeHash = util::HashedName::kEmptyHash;
  std::string m_Type;  // "SPRITE", "SOUND", "VIDEO" or "P2D"
  std::string m_File;
  std::string m_Sound;  // played when the effect starts, any kind
  int32_t m_P2DCount = 1;
  // Kept as read; the play calls take their delay from the caller.
  float m_Delay = 0.0f;
  float m_SpriteScale = 1.0f;
  // Kept as read; nothing of the effects reads them.
  float m_TextTime = 1.0f;
  bool m_TextFloating = true;
  bool m_SpriteAdditive = false;
  // 'BONE[head, hand]': the kind is the entry's name, the bones its value.
  util::NameValueEntry m_Target;
  uint32_t m_LayerHash = util::HashedName::kEmptyHash;
  std::string m_Layer;
  bool m_IgnoreScale = false;
};

class VFXSystemData : public script::StateDataAbstract<VFXSystemInfo> {
 public:
  static constexpr const char* kFileName = "infos/specialfx.lua";
  static constexpr const char* kTableName = "SpecialFX";

  // Loaded on the first call, its Lua state closed again.
  static VFXSystemData& Instance();

  VFXSystemData() = default;

  // Clears the set and reads the file again.
  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

}  // namespace vfx
