/*
 * Builds the spell popup from the spell table and the current save, then turns presses into saved
 * choices. Open finds the popup's root first, since the column and slot filling looks its widgets
 * up there by colour name. A press finds its slot by widget, writes the spell to the save, tells
 * the owner and redraws that column alone.
 */
#include "demos/bms/level/spell_select_ui.h"

#include <cstdio>
#include <string>
#include <utility>

#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_widget.h"
#include "engine/wx/wx_block_data.h"

namespace {

using Handler = gameflow::UIPopupManager::Handler;

}  // namespace

KL3SpellSelectUI::KL3SpellSelectUI(std::function<void()> onChosen) : m_OnChosen(std::move(onChosen)) {}

// The popup's handlers are bound to this object, so the popup is closed before the object goes.
KL3SpellSelectUI::~KL3SpellSelectUI() { Close(); }

void KL3SpellSelectUI::Close() {
  KL3Utils::ClosePopup(m_Popup);
  m_Popup = nullptr;
  m_Root = nullptr;
}

void KL3SpellSelectUI::Open(int32_t level) {
  m_Level = level;
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  // A popup without a root counts as not shown: both pointers end up null and no column is filled.
  m_Root = m_Popup ? m_Popup->m_Root : nullptr;
  if (!m_Root) {
    m_Popup = nullptr;
    return;
  }
  if (ui::UIWidget* close = m_Root->FindChild("close"))
    close->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3SpellSelectUI::OnClose));
  int32_t count = 0;
  const int32_t* colors = KL3Utils::GetSpellColors(count);
  for (int32_t i = 0; i < count && i < kColumnCount; ++i) FillColumn(m_Columns[static_cast<size_t>(i)], colors[i]);
}

void KL3SpellSelectUI::FillColumn(Column& column, int32_t color) {
  // Starting from an empty column drops the widgets and spells of an earlier opening.
  column = Column{};
  column.m_Color = color;
  const KL3Save* save = KL3Save::GetCurrent();
  const KL3SpellInfo* chosen = save ? save->GetActiveSpell(color, m_Level) : nullptr;
  const std::string name = wx::BlockColorName(static_cast<uint32_t>(color));
  column.m_Chosen = m_Root->FindChild(name + "_chosen");
  KL3Utils::SetAllStateImages(column.m_Chosen, chosen ? chosen->m_Icon + "_full" : "");
  column.m_Name = m_Root->FindChild(name + "_name");
  ShowName(column, chosen);

  const KL3SpellData& spells = KL3SpellData::Instance();
  int32_t next = 0;
  // The index i walks the whole table while next counts the matches. If entries 0, 3 and 7 have
  // this colour they fill slots 0, 1 and 2, and the loop below locks slot 3. A fifth match is left
  // out.
  for (uint32_t i = 0; i < spells.Count() && next < kSlotCount; ++i) {
    const KL3SpellInfo* spell = spells.At(i);
    if (KL3Utils::BlockColorFromName(spell->m_Color.m_Name) == color) FillSlot(column, next++, spell, chosen);
  }
  for (; next < kSlotCount; ++next) FillSlot(column, next, nullptr, chosen);
}

void KL3SpellSelectUI::FillSlot(Column& column, int32_t index, const KL3SpellInfo* spell, const KL3SpellInfo* chosen) {
  char widgetName[64];
  // Widget names count from 01: slot 0 of a colour named "red" is "red_img_01".
  std::snprintf(widgetName, sizeof widgetName, "%s_img_%02d", wx::BlockColorName(static_cast<uint32_t>(column.m_Color)),
                index + 1);
  Slot& slot = column.m_Slots[static_cast<size_t>(index)];
  slot.m_Widget = m_Root->FindChild(widgetName);
  slot.m_Column = &column;
  slot.m_Spell = spell;
  if (!spell) {
    KL3Utils::SetAllStateImages(slot.m_Widget, kLockedImage);
    return;
  }
  // This compares addresses, not spell contents.
  ShowSlot(slot, spell == chosen);
  if (slot.m_Widget)
    slot.m_Widget->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3SpellSelectUI::OnSlotClicked));
}

// Drawing a slot full also updates the column's chosen picture and name; drawing it empty touches
// the slot alone.
void KL3SpellSelectUI::ShowSlot(const Slot& slot, bool full) {
  if (!slot.m_Widget || !slot.m_Spell) return;
  const std::string image = slot.m_Spell->m_Icon + (full ? "_full" : "_empty");
  KL3Utils::SetAllStateImages(slot.m_Widget, image);
  if (full && slot.m_Column) {
    KL3Utils::SetAllStateImages(slot.m_Column->m_Chosen, image);
    ShowName(*slot.m_Column, slot.m_Spell);
  }
}

void KL3SpellSelectUI::ShowName(const Column& column, const KL3SpellInfo* spell) {
  if (!column.m_Name) return;
  // A spell's description opens with its name ("Ember burst: strikes ..."),
  // so the name and the description cannot disagree in any language.
  std::u16string text = spell ? lang::StrMan::Instance().GetEither(spell->m_DescTxt, "") : std::u16string();
  // "Ember burst: strikes ..." is cut to "Ember burst". A text without a colon stays whole.
  const size_t colon = text.find(u':');
  if (colon != std::u16string::npos) text.resize(colon);
  column.m_Name->SetTextW(text);
}

void KL3SpellSelectUI::OnClose(int32_t, ui::UIWidget*) { Close(); }

void KL3SpellSelectUI::OnSlotClicked(int32_t, ui::UIWidget* sender) {
  if (!sender) return;
  for (Column& column : m_Columns)
    for (Slot& slot : column.m_Slots) {
      if (slot.m_Widget != sender || !slot.m_Spell) continue;
      // The save changes before the callback runs, so an owner that reads the save there sees the
      // new spell.
      if (KL3Save* save = KL3Save::GetCurrent()) save->SetActiveSpell(slot.m_Spell);
      if (m_OnChosen) m_OnChosen();
      // The whole column is emptied first and the pressed slot filled last; the other way round
      // the loop would empty it again.
      for (const Slot& other : column.m_Slots) ShowSlot(other, false);
      ShowSlot(slot, true);
      return;
    }
}
