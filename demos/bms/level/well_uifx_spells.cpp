// The in-level display's six spell slots: matches charge the slot of their
// colour, a full slot is selected with a click and hands the board its spell
// brush, and spell charges, the tutorial and the developer tools refill or
// restrict them.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "demos/bms/base/event_tracker.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/ui/utils_ui.h"
#include "demos/bms/walkers/brush_spell.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/cutscene/video.h"
#include "engine/ui/ui_progress.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_data.h"

namespace {

// The spell notices' kind: one at a time.
constexpr int32_t kNoteSpell = 11;

constexpr int32_t kClickEvent = 8;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// A full meter takes five seconds to show.
constexpr float kMeterRate = 0.2f;
// One fewer than the six slots, so the sixth slot is set up without a spell even when a level
// offers more spells.
constexpr int32_t kMaxActiveSpells = 5;
constexpr const char* kSelectedImage = "spell_selected";
constexpr const char* kPlainImage = "spell_slot_01";

// How long a charging slot waits before its glow plays.
float RefillMoveTime() {
  static const float time = 1.5f;
  return time;
}

// A cost that is not above 0 is bad data: such a spell counts as always full.
float Cost(const KL3SpellInfo* spell) {
  // A null spell and a cost of 0 or below both give 0, and a charge of 0 already meets that. The
  // result is never negative, which ChargeColor needs for the upper bound of its clamp.
  return spell ? static_cast<float>(std::max(spell->m_ActivationCost, 0)) : 0.0f;
}

// The number fills the format's one integer field: "slot_%02i" with 3 gives "slot_03". A name
// longer than 63 characters is cut off.
std::string Numbered(const char* format, int32_t number) {
  char name[64];
  std::snprintf(name, sizeof(name), format, static_cast<int>(number));
  return name;
}

// False for null, for a widget that is no video widget and for one without a video, so
// TickSpellSlots leaves those as they are.
bool HasPlayedThrough(ui::UIWidget* widget) {
  const auto* video = dynamic_cast<ui::UIVideoWidget*>(widget);
  return video && video->GetVideo() && video->GetVideo()->IsFinished();
}

// The kind code of a spell's logic for the developer tools' refill.
int32_t LogicKind(const KL3SpellInfo& spell) {
  // The position in this list is the code returned, so reordering it changes what
  // RefillSpellsOfKind fills. A new name also needs the loop bound and the fallback of 6 moved.
  static constexpr const char* kKinds[] = {"ClearTile", "FortifyTile", "Damage", "Teleport", "SwapBlocks", "Summon"};
  for (int32_t i = 0; i < 6; ++i)
    if (util::EqualsIgnoreCase(spell.m_Logic.m_Name, kKinds[i])) return i;
  return 6;
}

}  // namespace

// Pairs the level's active spells with the slots in the order they were collected, after resetting
// each slot. Charges and widget pointers from before are dropped, so this must run once the panel
// is found.
void KL3WellUIFX::SetupSpellSlots() {
  std::vector<KL3SpellInfo*> spells;
  if (m_Board) KL3Utils::CollectActiveSpells(spells, m_Board->m_LevelID);
  if (spells.size() > static_cast<size_t>(kMaxActiveSpells)) spells.resize(kMaxActiveSpells);
  for (int32_t i = 0; i < kSpellSlots; ++i) {
    KL3SpellSlot& slot = m_SpellSlots[static_cast<size_t>(i)];
    const int32_t number = i + 1;
    // A fresh slot forgets any earlier spell, and its timer starts as already run out.
    // ScheduleChargeVideo only starts a timer in that state.
    slot = KL3SpellSlot{};
    slot.m_ChargeVideoTimer.m_Remaining = -1.0f;
    if (m_Root) {
      // The layout counts its slots from 1, the array from 0. A widget that is missing stays null
      // and is checked for wherever it is used.
      slot.m_Button = m_Root->FindProgress(Numbered("slot_%02i", number));
      slot.m_Icon = Find(Numbered("Slot_%02i_Icon", number).c_str());
      slot.m_EmptyFrame = Find(Numbered("empty_slot_%02i", number).c_str());
      slot.m_ChargeVideo = m_Root->FindVideoWidget(Numbered("Slot_%02i_charge", number));
      slot.m_FullVideo = m_Root->FindVideoWidget(Numbered("Slot_%02i_full", number));
    }
    // Every slot keeps its empty frame; only a slot with a spell shows its meter.
    KL3Utils::ShowWidget(slot.m_EmptyFrame, true);
    // Both videos start hidden because PlaySlotVideo only starts one that is not visible.
    KL3Utils::ShowWidget(slot.m_FullVideo, false);
    KL3Utils::ShowWidget(slot.m_ChargeVideo, false);
    if (static_cast<size_t>(i) >= spells.size()) {
      KL3Utils::ShowWidget(slot.m_Button, false);
      KL3Utils::ShowWidget(slot.m_Icon, false);
      continue;
    }
    KL3SpellInfo* spell = spells[static_cast<size_t>(i)];
    slot.m_Spell = spell;
    // The colour is kept as a number to compare with a block's colour when a spark looks for its
    // slot; ChargeColor compares the names instead.
    slot.m_Color = wx::BlockColorFromName(spell->m_Color.m_Name);
    if (spell->m_ActivationCost <= 0)
      KL3_LOG(MSG_BADDATA, "Spell ", spell->m_Name.m_Name, " has the activation cost ", spell->m_ActivationCost,
              ": it is always full");
    if (slot.m_Button) {
      slot.m_Button->Show();
      slot.m_Button->SetColor(kOpaqueWhite);
      // All slots share this handler, which finds its slot again by comparing the sender with each
      // button.
      slot.m_Button->SetEventHandler(kClickEvent, ui::UIWidget::EventHandler(this, &KL3WellUIFX::OnSlotClicked));
      slot.m_Button->SetImage(ui::UIProgress::kFullSlot, spell->m_Icon + "_full");
      slot.m_Button->SetImage(ui::UIProgress::kEmptySlot, spell->m_Icon + "_empty");
      // The meter runs backwards: 1 is an empty slot and 0 a full one. A spell that costs nothing
      // therefore starts at 0.
      slot.m_Button->SetProgress(Cost(spell) > 0.0f ? 1.0f : 0.0f, true);
    }
  }
}

// A video already showing is left to play on, so calling this again does not start it over. A
// widget that is no video is simply shown.
void KL3WellUIFX::PlaySlotVideo(ui::UIWidget* video) {
  if (!video) return;
  if (!video->IsVisible()) {
    if (auto* clip = dynamic_cast<ui::UIVideoWidget*>(video)) clip->Restart();
    video->Show();
  }
}

// Starts the wait before the charge glow, unless the glow is showing or a wait is already running.
// Without these checks, the call TickSpellSlots makes each frame for a full slot would restart the
// wait forever.
void KL3WellUIFX::ScheduleChargeVideo(KL3SpellSlot& slot) {
  if (!slot.m_ChargeVideo || slot.m_ChargeVideo->IsVisible() || !slot.m_ChargeVideoTimer.HasElapsed()) return;
  slot.m_ChargeVideoTimer.m_Duration = slot.m_ChargeVideoTimer.m_Remaining = RefillMoveTime();
}

// Adds the fill to every slot of the colour, disabled ones included, and stops at the spell's
// cost. With a cost of 10, a charge of 8 and a fill of 3 the slot ends at 10, not 11.
void KL3WellUIFX::ChargeColor(uint32_t color, int32_t count) {
  if (count <= 0) return;
  // Sizes above 5 fill as 5 does, and sizes 1 and 2 fill as 3 does.
  const float fill = count >= 5   ? KL3Utils::GetConstant(&KL3GameConstants::SPELL_FILL_PER_MATCH_5)
                     : count == 4 ? KL3Utils::GetConstant(&KL3GameConstants::SPELL_FILL_PER_MATCH_4)
                                  : KL3Utils::GetConstant(&KL3GameConstants::SPELL_FILL_PER_MATCH_3);
  const char* name = wx::BlockColorName(color);
  for (KL3SpellSlot& slot : m_SpellSlots) {
    if (!slot.m_Spell || !util::EqualsIgnoreCase(slot.m_Spell->m_Color.m_Name, name)) continue;
    const float cost = Cost(slot.m_Spell);
    const float old = slot.m_Charge;
    slot.m_Charge = std::clamp(old + fill, 0.0f, cost);
    // True only on the match that completes the charge. The cost is a whole number, so cutting the
    // old charge down does not change the test: 9.5 of 10 still counts as not full, while 10 of 10
    // does not repeat the video and sound. A spell costing 0 never gets here.
    if (slot.m_Charge >= cost && static_cast<float>(static_cast<int32_t>(old)) < cost) {
      KL3_LOG(MSG_COMMENT, "Spell ", slot.m_Spell->m_Name.m_Name, " is charged");
      PlaySlotVideo(slot.m_FullVideo);
      KL3LevelSound::Play("power_recharge_full", 1.0f);
    } else if (slot.m_Charge < cost) {
      ScheduleChargeVideo(slot);
    }
  }
}

// Runs each slot's glow wait, hides finished videos and moves the meter toward the real charge.
void KL3WellUIFX::TickSpellSlots(float dt) {
  for (KL3SpellSlot& slot : m_SpellSlots) {
    // Only a running wait is stepped, so the glow starts once, in the frame the wait ends.
    if (slot.m_ChargeVideo && !slot.m_ChargeVideo->IsVisible() && !slot.m_ChargeVideoTimer.HasElapsed()) {
      slot.m_ChargeVideoTimer.Step(dt);
      if (slot.m_ChargeVideoTimer.HasElapsed()) PlaySlotVideo(slot.m_ChargeVideo);
    }
    for (ui::UIWidget* video : {slot.m_FullVideo, slot.m_ChargeVideo})
      if (video && video->IsVisible() && HasPlayedThrough(video)) video->Hide();
    if (!slot.m_Spell) continue;
    const float cost = Cost(slot.m_Spell);
    // A full spell keeps glowing.
    if (slot.m_Charge >= cost) ScheduleChargeVideo(slot);
    if (!slot.m_Button) continue;
    // The shown charge trails the real one at a speed set by the cost: a cost of 20 climbs 4 a
    // second, so a gain of 6 takes 1.5 seconds. The minimum keeps a long frame from overshooting.
    if (slot.m_ShownCharge < slot.m_Charge) {
      slot.m_Button->SetImage(ui::UIProgress::kFullSlot, slot.m_Spell->m_Icon + "_charging");
      slot.m_ShownCharge = std::min(slot.m_ShownCharge + cost * kMeterRate * dt, slot.m_Charge);
    } else {
      slot.m_Button->SetImage(ui::UIProgress::kFullSlot, slot.m_Spell->m_Icon + "_full");
    }
    // Turned round for the backwards meter: 5 shown of 20 gives 0.75. A cost of 0 is caught before
    // the division and shows as full.
    slot.m_Button->SetProgress(cost > 0.0f ? 1.0f - slot.m_ShownCharge / cost : 0.0f, true);
  }
}

void KL3WellUIFX::OnSlotClicked(int32_t /*event*/, ui::UIWidget* sender) {
  // Kept before the selection is cleared, because the test for a second click needs it.
  const int32_t before = m_SelectedSlot;
  ClearSelectedSlot();
  // The turns shown are the board's turn limit's, as the spell brush reads them.
  if (GetTurnsLeft() <= 0) return;
  const auto found = std::find_if(m_SpellSlots.begin(), m_SpellSlots.end(), [sender](const KL3SpellSlot& slot) {
    return slot.m_Button != nullptr && slot.m_Button == sender;
  });
  if (found == m_SpellSlots.end() || !found->m_Spell || found->m_Disabled) return;
  if (m_Board) m_Board->RemoveBrushOfKind(KL3BrushSpell::kKind);
  const int32_t index = static_cast<int32_t>(found - m_SpellSlots.begin());
  // A second click on the selected slot only deselects it.
  if (index == before) return;
  // Set before the charge is checked, since UseSpellChargeOnSelected works on the selected slot.
  m_SelectedSlot = index;
  KL3SpellSlot& slot = *found;
  if (slot.m_Charge < Cost(slot.m_Spell)) {
    if (m_AutoUseSpellCharge) {
      // Auto-use lasts for one click on a slot that is not full and must then be switched on
      // again.
      m_AutoUseSpellCharge = false;
      UseSpellChargeOnSelected();
      m_OnSpellChargeUsed.Invoke(true);
    } else {
      KL3LevelSound::Play("power_recharge_notfull", 1.0f);
    }
    return;
  }
  // Spells come from the hero: on a board without one the slot says so
  // instead of arming a spell that cannot be cast.
  if (m_Board && m_Board->GetPlayer() == nullptr) {
    // The button has not been given the selected frame yet, so dropping the index is enough.
    m_SelectedSlot = kNoSlot;
    KL3Utils::QueueNotification(kNoteSpell, "gnote_spell_needs_hero_header", "gnote_spell_needs_hero_body");
    return;
  }
  KL3Utils::SetAllStateImages(slot.m_Button, kSelectedImage);
  KL3_LOG(MSG_COMMENT, "Spell ", slot.m_Spell->m_Name.m_Name, " selected in slot ", index + 1);
  // Arming the brush leaves the charge alone; OnSpellCast drains it once the spell is cast.
  if (m_Board) m_Board->BeginSpellBrush(slot.m_Spell->m_Name.m_Name);
}

// Needs the old index to find the button to restore, so call it before m_SelectedSlot is
// overwritten or reset. Harmless when nothing is selected.
void KL3WellUIFX::ClearSelectedSlot() {
  if (m_SelectedSlot >= 0 && m_SelectedSlot < kSpellSlots)
    KL3Utils::SetAllStateImages(m_SpellSlots[static_cast<size_t>(m_SelectedSlot)].m_Button, kPlainImage);
  m_SelectedSlot = kNoSlot;
}

KL3SpellInfo* KL3WellUIFX::GetSelectedSpell() const {
  return m_SelectedSlot >= 0 && m_SelectedSlot < kSpellSlots
             ? m_SpellSlots[static_cast<size_t>(m_SelectedSlot)].m_Spell
             : nullptr;
}

// A slot can be selected without being full, so this is a separate question from HasSelectedSpell.
bool KL3WellUIFX::IsSelectedSpellCharged() const {
  if (m_SelectedSlot < 0 || m_SelectedSlot >= kSpellSlots) return false;
  const KL3SpellSlot& slot = m_SpellSlots[static_cast<size_t>(m_SelectedSlot)];
  return slot.m_Spell && slot.m_Charge >= Cost(slot.m_Spell);
}

// The selection goes even for a null spell. The slot is found by the spell's pointer, not its
// name, and a spell held by no slot is neither drained nor reported.
void KL3WellUIFX::OnSpellCast(const KL3SpellInfo* spell) {
  ClearSelectedSlot();
  if (spell == nullptr) return;
  const auto found = std::find_if(m_SpellSlots.begin(), m_SpellSlots.end(),
                                  [spell](const KL3SpellSlot& slot) { return slot.m_Spell == spell; });
  if (found == m_SpellSlots.end()) return;
  found->m_Charge = 0.0f;
  // TickSpellSlots only ever raises the shown charge, so without this the meter would stay full
  // after the cast.
  found->m_ShownCharge = 0.0f;
  KL3_LOG(MSG_COMMENT, "Spell ", spell->m_Name.m_Name, " cast from slot ", found - m_SpellSlots.begin() + 1);
  if (KL3EventTracker* tracker = KL3Utils::GetEventTracker())
    tracker->ReportSpellCast(spell, m_LevelInfo, m_Board ? m_Board->GetTurnsUsed() : 0);
  if (KL3Achievements* achievements = KL3Achievements::Get()) achievements->CountSpellUsed(spell->m_Name.m_Name);
}

// Sets the shown charge too, so the meter jumps to full instead of climbing. The slot should hold
// a spell, as the cost of none is 0.
void KL3WellUIFX::FillSlot(KL3SpellSlot& slot) {
  slot.m_Charge = slot.m_ShownCharge = Cost(slot.m_Spell);
  PlaySlotVideo(slot.m_FullVideo);
}

bool KL3WellUIFX::UseSpellChargeOnSelected() {
  KL3Save* save = KL3Save::GetCurrent();
  const bool usable = m_SelectedSlot >= 0 && m_SelectedSlot < kSpellSlots && save && save->GetSpellCharges() > 0;
  KL3SpellSlot* slot = usable ? &m_SpellSlots[static_cast<size_t>(m_SelectedSlot)] : nullptr;
  // A slot that is already full is refused here, before anything is paid, so no spell charge is
  // wasted on it.
  if (!slot || !slot->m_Spell || slot->m_Charge >= Cost(slot->m_Spell)) {
    ClearSelectedSlot();
    return false;
  }
  FillSlot(*slot);
  KL3LevelSound::Play("shop_spell_charge", 1.0f);
  save->SetSpellCharges(save->GetSpellCharges() - 1);
  ClearSelectedSlot();
  return true;
}

// The price is one spell charge however many slots were filled: three slots or one cost the same.
// Disabled slots are passed over.
bool KL3WellUIFX::RefillAllSpells() {
  bool refilled = false;
  for (KL3SpellSlot& slot : m_SpellSlots) {
    if (slot.m_Disabled || !slot.m_Spell || slot.m_Charge >= Cost(slot.m_Spell)) continue;
    FillSlot(slot);
    refilled = true;
  }
  if (!refilled) return false;
  KL3LevelSound::Play("shop_spell_charge", 1.0f);
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetSpellCharges(save->GetSpellCharges() - 1);
  return true;
}

void KL3WellUIFX::RefillSpellByName(const std::string& name) {
  const int32_t index = FindSpellSlot(name);
  // An unknown name leaves the selection as it was.
  if (index == kNoSlot) return;
  m_SelectedSlot = index;
  KL3SpellSlot& slot = m_SpellSlots[static_cast<size_t>(index)];
  // This refill costs no spell charge and works on a disabled slot as well.
  FillSlot(slot);
  KL3LevelSound::Play("shop_spell_charge", 1.0f);
  ClearSelectedSlot();
}

// Sets only the real charge, so unlike FillSlot the meter climbs to full over the next frames, and
// there is no sound.
void KL3WellUIFX::RefillSpellsOfKind(int32_t kind) {
  for (KL3SpellSlot& slot : m_SpellSlots)
    if (slot.m_Spell && LogicKind(*slot.m_Spell) == kind) slot.m_Charge = Cost(slot.m_Spell);
}

// Plays the full glow on every slot with a spell without changing a charge.
void KL3WellUIFX::ShowAllSlotsFull() {
  for (KL3SpellSlot& slot : m_SpellSlots)
    if (slot.m_Spell) PlaySlotVideo(slot.m_FullVideo);
}

// Replaces what SetSpellSlotEnabled set on slots with a spell; a slot without one keeps its flag.
void KL3WellUIFX::DisableSlotsExcept(const std::string& name) {
  for (KL3SpellSlot& slot : m_SpellSlots)
    if (slot.m_Spell) slot.m_Disabled = !util::EqualsIgnoreCase(slot.m_Spell->m_Name.m_Name, name);
}

void KL3WellUIFX::ClearSlotDisabling() {
  for (KL3SpellSlot& slot : m_SpellSlots) slot.m_Disabled = false;
}

void KL3WellUIFX::SetSpellSlotEnabled(int32_t slot, bool enabled) {
  if (slot >= 0 && slot < kSpellSlots) m_SpellSlots[static_cast<size_t>(slot)].m_Disabled = !enabled;
}

// When two slots hold spells of the same name the lower index wins.
int32_t KL3WellUIFX::FindSpellSlot(const std::string& name) const {
  for (int32_t i = 0; i < kSpellSlots; ++i) {
    const KL3SpellInfo* spell = m_SpellSlots[static_cast<size_t>(i)].m_Spell;
    if (spell && util::EqualsIgnoreCase(spell->m_Name.m_Name, name)) return i;
  }
  return kNoSlot;
}

math::Vec2 KL3WellUIFX::GetSpellSlotPosition(int32_t slot) const {
  if (slot < 0 || slot >= kSpellSlots) return math::Vec2(0.0f, 0.0f);
  const ui::UIProgress* button = m_SpellSlots[static_cast<size_t>(slot)].m_Button;
  if (!button) return math::Vec2(0.0f, 0.0f);
  const math::Vec2 centre = button->GetPos(true, true) + button->GetSize() * 0.5f;
  const float zoom = m_Board ? m_Board->GetZoom() : 1.0f;
  const math::Vec2 scroll = m_Board ? m_Board->GetScrollOffset() : math::Vec2(0.0f, 0.0f);
  // Undoes the camera: a centre at (300, 200) with zoom 2 and scroll (50, 10) gives (200, 110). A
  // zoom that is not above 0 skips the division.
  return (zoom > 0.0f ? centre / zoom : centre) + scroll;
}

bool KL3WellUIFX::GetSpellSlotPosition(const wx::WXBlock* block, math::Vec2* position) const {
  if (!block || !position) return false;
  for (int32_t i = 0; i < kSpellSlots; ++i) {
    const KL3SpellSlot& slot = m_SpellSlots[static_cast<size_t>(i)];
    // The charge plays no part, so a full slot still draws sparks. When no slot fits, the caller's
    // position is left untouched.
    if (slot.m_Disabled || !slot.m_Spell || !slot.m_Button || slot.m_Color != block->m_Color) continue;
    *position = GetSpellSlotPosition(i);
    return true;
  }
  return false;
}
