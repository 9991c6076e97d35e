#pragma once
// The level start popup the map opens for a picked level: the level's name,
// the stars earned, its goal icon, the objective (no star yet) or the best
// score, the spells the level will offer with a way to change one, and the
// friends' ranking. Play hands the level to the in-level state; close goes
// back to the map.

#include <cstdint>
#include <memory>

#include "demos/bms/social/friends_leaderboard_ui.h"
#include "demos/bms/ui/ui_base.h"

class KL3SpellSelectUI;
struct KL3LevelInfo;

class KL3PlayconfirmUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "playconfirm";
  static constexpr int32_t kSlotCount = 6;

  KL3PlayconfirmUI();
  ~KL3PlayconfirmUI() override;

  // Nothing while the download or achievements screen is up, or for a level
  // the level data lacks.
  void Init(int32_t levelID);
  // Packs the equipped spells into the slots from slot 1.
  void RefreshSpellSlots();
  void Close();
  void Tick(float dt);
  bool IsShown();

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override;

  void OnPlay(int32_t event, ui::UIWidget* sender);
  void OnClose(int32_t event, ui::UIWidget* sender);
  void OnAddSpell(int32_t event, ui::UIWidget* sender);

  const KL3LevelInfo* GetLevel() const { return m_Level; }
  // The offered level's id; 0 while none is.
  int32_t GetLevelID() const;
  int32_t GetUnlockLevel() const { return m_UnlockLevel; }
  KL3SpellSelectUI* GetSpellSelect() const { return m_SpellSelect.get(); }
  const KL3FriendsLeaderboardUI& GetLeaderboard() const { return m_Leaderboard; }

 private:
  gameflow::UIPopup* m_Popup = nullptr;
  const KL3LevelInfo* m_Level = nullptr;
  KL3FriendsLeaderboardUI m_Leaderboard;
  std::unique_ptr<KL3SpellSelectUI> m_SpellSelect;
  // An expert level (negative id) tests unlocks as the regular level it names.
  int32_t m_UnlockLevel = 0;
};
