#include "demos/bms/gamedata/spell_data.h"

#include "engine/util/logger.h"
#include "engine/util/saturate.h"
#include "engine/util/string_utils.h"

void KL3SpellData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  auto* spell = new KL3SpellInfo;
  // Stored lower-cased so tutorial steps, which lower-case their spell name, match it as text too.
  spell->m_Name.Set(util::ToLower(Text(entry, "Name")));
  spell->m_Icon = Text(entry, "Icon");
  spell->m_DescTxt = Text(entry, "DescTxt");
  spell->m_Logic.Parse(Text(entry, "Logic"));
  spell->m_Target = Name(entry, "Target");
  spell->m_Size = Int(entry, "Size", 0);
  spell->m_Tutorial.Parse(Text(entry, "Tutorial"));
  spell->m_OverlaySprite = Text(entry, "OverlaySprite");
  spell->m_TriggerSprite = Text(entry, "TriggerSprite");
  spell->m_TriggerProjectile = Text(entry, "TriggerProjectile");
  spell->m_TriggerAnimation = Text(entry, "TriggerAnimation");
  spell->m_TriggerExplosion = Number(entry, "TriggerExplosion", -1.0f);
  spell->m_TriggerVO = Text(entry, "TriggerVO");
  spell->m_TriggerVideo.Parse(Text(entry, "TriggerVideo"));
  spell->m_PlayerVideo.Parse(Text(entry, "PlayerVideo"));
  spell->m_Cursor = Text(entry, "Cursor");
  spell->m_Color = Name(entry, "Color");
  spell->m_ActivationCost = Int(entry, "ActivationCost", 100);
  spell->m_PreCon = Name(entry, "PreCon");
  spell->m_Delay = Number(entry, "Delay", 0.0f);
  spell->m_LevelUnlock = Int(entry, "LevelUnlock", 0);
  spell->m_Range = Int(entry, "Range", -1);
  spell->m_IsDefault = Flag(entry, "IsDefault", false);
  AddByName(spell->m_Name, spell);
}

namespace {

using S = KL3ScoringInfo;

const struct {
  const char* event;
  int32_t S::*member;
} kIntEvents[] = {
    {"BlockDestroyed", &S::m_BlockDestroyed}, {"TurnsLeft", &S::m_TurnsLeft},
    {"TileDestroyed", &S::m_TileDestroyed},   {"IceDestroyed", &S::m_IceDestroyed},
    {"WebDestroyed", &S::m_WebDestroyed},     {"OozeDestroyed", &S::m_OozeDestroyed},
    {"BossDefeat", &S::m_BossDefeat},         {"CritterDestroyed", &S::m_CritterDestroyed},
};

const struct {
  const char* event;
  float S::*member;
} kNumberEvents[] = {
    {"Match4Multiplier", &S::m_Match4Multiplier}, {"Match5Multiplier", &S::m_Match5Multiplier},
    {"Match6Multiplier", &S::m_Match6Multiplier}, {"Match7Multiplier", &S::m_Match7Multiplier},
    {"Match8Multiplier", &S::m_Match8Multiplier}, {"Match9Multiplier", &S::m_Match9Multiplier},
    {"ChainMultiplier", &S::m_ChainMultiplier},   {"SpecialTokenMultiplier", &S::m_SpecialTokenMultiplier},
};

}  // namespace

void KL3ScoringData::LoadData() {
  m_Current = new KL3ScoringInfo;
  // Clearing the set deletes the previous record, never the new one.
  LoadTable(GetFile(), "Score", true);
  CloseState();
  AddByID(kRecordKey, m_Current);
  m_Current = nullptr;
}

void KL3ScoringData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  if (!m_Current) return;
  const std::string event = Text(entry, "Event");
  const float score = Number(entry, "Score", 1.0f);
  for (const auto& field : kIntEvents) {
    if (event == field.event) {
      m_Current->*field.member = util::SaturateToInt(score);
      return;
    }
  }
  for (const auto& field : kNumberEvents) {
    if (event == field.event) {
      m_Current->*field.member = score;
      return;
    }
  }
  KL3_LOG(MSG_ERROR, "Invalid scoring event name");
}
