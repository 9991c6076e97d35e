#pragma once
// What blocks are made of: the colour vocabulary of the data and save files,
// the block records of "infos/wxblock.lua" and the state effects of
// "infos/wxblockeffect.lua".

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/state_data_abstract.h"
#include "engine/util/name_list.h"

namespace wx {

struct eBlockColor {
  enum Val : uint32_t {
    Blue = 0,
    Green = 1,
    Red = 2,
    Yellow = 3,
    Purple = 4,
    ColorCount = 23,  // the real colours come before this
    Empty = 24,
    Filled = 25,
    None = 26,  // never matches
    Any = 27,   // matches every colour
    Random = 28,
    Count = 29,
  };
};

// "INVALID" for a value outside the table.
const char* BlockColorName(uint32_t value);
// Case ignored; a name outside the table, "BC_COUNT" included, reads as red.
uint32_t BlockColorFromName(std::string_view name);

// Block states; 1..3 are the kinds' own phases. The same numbers name effect
// kinds, where 1 is falling, 2 squashed and 8 created.
struct eBlockState {
  enum Val : uint32_t {
    Idle = 0,
    Falling = 1,
    Squashed = 2,
    Resting = 3,
    Dying = 4,
    Dead = 5,
    Selected = 6,
    Critical = 7,
    Created = 8,  // an effect kind only
    Hilited = 9,
  };
};

// A name with its case-ignoring hash (kEmptyHash for "").
using HashedName = util::HashedName;

struct WXBlockInfo {
  HashedName m_Name;
  util::NameValueEntry m_BaseType;
  util::NameFloatsList m_NumericParams;
  util::NameValueList m_StringParams;
  HashedName m_Vis;
  HashedName m_Color;
  int32_t m_Width = 1;
  int32_t m_Height = 1;
  bool m_CanSelect = true;
  bool m_CanDestroy = true;
  bool m_CanWalk = false;
  bool m_IsStatic = false;
  std::string m_Idle, m_Selected, m_Destroyed, m_Critical, m_Falling, m_Squashed, m_Hilited;
  HashedName m_CreatedFx, m_IdleFx, m_SelectedFx, m_DestroyedFx, m_CriticalFx, m_FallingFx, m_SquashedFx,
      m_HilitedFx;

  // The animation a state plays; "" when the state has none.
  const std::string& AnimationForState(uint32_t state) const;
  // The effect an effect kind plays; null when the kind has none.
  const HashedName* EffectForKind(uint32_t kind) const;
};

struct WXBlockEffectInfo {
  HashedName m_Name;
  util::NameIntEntry m_Particles;
  util::NameList m_AddSprite;
  util::NameList m_AddVanim;
  util::NameList m_AddVideo;
  util::NameIntList m_SoundFX;
};

class WXBlockData : public script::StateDataAbstract<WXBlockInfo> {
 public:
  static constexpr const char* kFileName = "infos/wxblock.lua";
  static constexpr const char* kTableName = "WXBlock";

  // Loaded on first use.
  static WXBlockData& Instance();

  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

class WXBlockEffectData : public script::StateDataAbstract<WXBlockEffectInfo> {
 public:
  static constexpr const char* kFileName = "infos/wxblockeffect.lua";
  static constexpr const char* kTableName = "WXBlockEffect";

  static WXBlockEffectData& Instance();

  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

}  // namespace wx
