#pragma once
// The spell selection popup the level start popup opens from a slot's add
// button: five columns, one a spell colour, of up to four spells each. A
// press picks the column's spell for the profile; the chosen one shows full,
// the others empty, slots without a spell locked.

#include <array>
#include <cstdint>
#include <functional>

#include "demos/bms/ui/ui_base.h"

struct KL3SpellInfo;

class KL3SpellSelectUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "spellselection_vert";
  static constexpr const char* kLockedImage = "powermeter_icon_locked";
  static constexpr int32_t kColumnCount = 5;
  static constexpr int32_t kSlotCount = 4;

  // Runs after every choice, so the owner can show it.
  explicit KL3SpellSelectUI(std::function<void()> onChosen = nullptr);
  ~KL3SpellSelectUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  ui::UIWidget* GetRoot() const { return m_Root; }
  // Nothing more when the popup cannot be shown.
  void Open(int32_t level);
  void Close();
  // The level it was last opened for.
  int32_t GetLevel() const { return m_Level; }

  struct Column;
  struct Slot {
    const KL3SpellInfo* m_Spell = nullptr;  // null for a locked slot
    Column* m_Column = nullptr;
    ui::UIWidget* m_Widget = nullptr;
  };
  struct Column {
    int32_t m_Color = 0;
    std::array<Slot, kSlotCount> m_Slots;
    ui::UIWidget* m_Chosen = nullptr;
    ui::UIWidget* m_Name = nullptr;  // the chosen spell's name under it
  };
  const Column& GetColumn(int32_t i) const { return m_Columns[static_cast<size_t>(i)]; }

  void OnClose(int32_t event, ui::UIWidget* sender);
  void OnSlotClicked(int32_t event, ui::UIWidget* sender);

 private:
  void FillColumn(Column& column, int32_t color);
  void FillSlot(Column& column, int32_t index, const KL3SpellInfo* spell, const KL3SpellInfo* chosen);
  static void ShowName(const Column& column, const KL3SpellInfo* spell);
  void ShowSlot(const Slot& slot, bool full);

  std::array<Column, kColumnCount> m_Columns;
  ui::UIWidget* m_Root = nullptr;
  gameflow::UIPopup* m_Popup = nullptr;
  std::function<void()> m_OnChosen;
  int32_t m_Level = 0;
};
