/*
 * Puts a button on the level display for each unlocked item kind and spends an item when one is
 * pressed. A table ties each type number to its picture, unlock level, stock getter and bundle
 * kind, and both classes read it through KindOf. The bar's Setup must run first: it finds the
 * widgets and packs the available types into the slots. A press then goes from the slot's OnPress
 * to Use, which reaches the board and the display through the bar. Tick hides or fades the bar and
 * refreshes the counters.
 */
#include "demos/bms/level/powerup_bar.h"

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/token_bundle_gen.h"
#include "demos/bms/board/well.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/tutorial/manager.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/audio/bass_audio.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

namespace {

constexpr int32_t kNoteActivateSpellCharge = 11;

// The unlock level and the stock are stored as pointers to members, so one piece of code serves
// all kinds without a switch.
struct SlotKind {
  const char* m_Image;
  KL3GameConstant KL3GameConstants::*m_Unlock;
  int32_t (KL3Save::*m_Count)() const;
  int32_t m_BundleKind;  // the token-bundle kind, -1 for the spell charge
};

// The row index is the type number, so the order must follow KL3PowerupSlot's constants: row 0,
// bomb 1, wild 2, spell charge 3.
constexpr SlotKind kKinds[] = {
    {"iap_slashbundle_01", &KL3GameConstants::UNLOCK_SLASH_TOKEN, &KL3Save::GetRowBundles, KL3TokenBundleGen::kRow},
    {"iap_bombbundle_01", &KL3GameConstants::UNLOCK_BOMB_TOKEN, &KL3Save::GetBombBundles, KL3TokenBundleGen::kBomb},
    {"iap_wildbundle_01", &KL3GameConstants::UNLOCK_WILD_TOKEN, &KL3Save::GetWildBundles, KL3TokenBundleGen::kWild},
    {KL3PowerupSlot::kChargeImage, &KL3GameConstants::UNLOCK_SPELL_CHARGE, &KL3Save::GetSpellCharges, -1},
};
// Four rows fit the bar's five slots; more than five could write past m_Slots. A sixth row would
// also turn kNone, which is 5, into a valid type.
constexpr int32_t kKindCount = static_cast<int32_t>(sizeof(kKinds) / sizeof(kKinds[0]));

// Null for kNone and any other number outside the table; callers treat that as no item.
const SlotKind* KindOf(int32_t type) { return type >= 0 && type < kKindCount ? &kKinds[type] : nullptr; }

void SetVideo(ui::UIWidget* widget, const char* name) {
  // A null widget or one of another class fails the cast and is ignored.
  if (auto* video = dynamic_cast<ui::UIVideoWidget*>(widget)) video->SetVideo(name);
}

void RestartVideo(ui::UIWidget* widget) {
  if (auto* video = dynamic_cast<ui::UIVideoWidget*>(widget)) video->Restart();
}

// A level without a turn limit never runs out, and neither does a missing board.
bool OutOfTurns(const KL3Well* board) { return board && board->HasTurnLimit() && board->GetTurnsLeft() <= 0; }

}  // namespace

// ---- a slot ----

int32_t KL3PowerupSlot::OwnedCount(int32_t type) {
  const SlotKind* kind = KindOf(type);
  const KL3Save* save = KL3Save::GetCurrent();
  // Calls the row's getter on the current save. Without a save the count is 0, so OnPress does
  // nothing.
  return kind && save ? (save->*kind->m_Count)() : 0;
}

const char* KL3PowerupSlot::ImageOf(int32_t type) {
  const SlotKind* kind = KindOf(type);
  return kind ? kind->m_Image : "";
}

void KL3PowerupSlot::Reset() {
  m_Type = kNone;
  // No real stock is -1, so the first UpdateCounter after a reset writes the text even when the
  // player owns 0.
  m_ShownCount = -1;
  m_Button = m_Counter = m_Video = nullptr;
  m_Connection = nullptr;
}

// The type picks the item and the position picks the numbered widgets; they differ once an earlier
// kind is locked. The bar calls this only after finding its root, so the display is not null here.
void KL3PowerupSlot::Setup(KL3PowerupBar* bar, int32_t type, int32_t position) {
  Reset();
  m_Bar = bar;
  m_Type = type;
  ui::UIWidget* root = bar ? bar->GetDisplay()->GetRoot() : nullptr;
  if (!root) return;
  m_Video = root->FindChild(util::Format("powerup_%d_video", position));
  m_Button = root->FindChild(util::Format("powerup_slot_%d", position));
  if (m_Button) {
    m_Button->Show();
    m_Button->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &KL3PowerupSlot::OnPress));
    KL3Utils::SetAllStateImages(m_Button, ImageOf(type));
  }
  m_Counter = root->FindChild(util::Format("powerup_counter_%d", position));
  if (m_Counter) m_Counter->SetText("");
  // Only the charge slot has a selected picture to undo, so only it listens for spent charges.
  if (type == kSpellCharge)
    m_Connection = bar->GetDisplay()->m_OnSpellChargeUsed.Connect({this, &KL3PowerupSlot::OnSpellChargeUsed});
}

void KL3PowerupSlot::OnSpellChargeUsed(bool /*used*/) { KL3Utils::SetAllStateImages(m_Button, kChargeImage); }

void KL3PowerupSlot::OnPress(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  // The stock is checked here and not in Use, so another caller of Use has to check it first.
  if (OwnedCount(m_Type) > 0) Use();
}

void KL3PowerupSlot::Use() {
  KL3Well* board = m_Bar ? m_Bar->GetBoard() : nullptr;
  KL3WellUIFX* display = m_Bar ? m_Bar->GetDisplay() : nullptr;
  if (!board || !display) return;
  // Comes before the fade test, so being out of turns leads to the give-up offer even on a faded
  // bar.
  if (OutOfTurns(board)) {
    display->ShowGiveUp();
    return;
  }
  // Covers the tutorial step and the short wait after it.
  if (m_Bar->IsFaded()) return;
  const SlotKind* kind = KindOf(m_Type);
  if (!kind) return;
  // Kinds 0 and up are token bundles and end in this branch; the -1 of the spell charge falls
  // through to the refill.
  if (kind->m_BundleKind >= 0) {
    // The generator takes the bundle from the player's stock once its tokens are placed.
    if (KL3TokenBundleGen* bundles = board->GetTokenBundleGen()) bundles->GenBundleBlocks(kind->m_BundleKind);
    audio::BassAudio::Instance().PlaySampleByName("shop_special_add", 1.0f, 0.0f);
    return;
  }
  display->RefillAllSpells();
  // The charge button works as a switch: a press while auto-use is on turns it off and brings back
  // the plain picture.
  if (display->IsAutoUseSpellCharge()) {
    display->SetAutoUseSpellCharge(false);
    KL3Utils::SetAllStateImages(m_Button, kChargeImage);
    return;
  }
  // While on, a click on a spell slot that is not full spends one more charge on it.
  display->SetAutoUseSpellCharge(true);
  display->ShowAllSlotsFull();
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) notices->Queue(kNoteActivateSpellCharge);
  KL3Utils::SetAllStateImages(m_Button, kChargeSelectedImage);
}

void KL3PowerupSlot::UpdateCounter() {
  if (!m_Counter || m_Type == kNone) return;
  const int32_t owned = OwnedCount(m_Type);
  // The text is formatted and set only when the number changed, as this runs on each tick of a
  // visible bar.
  if (owned == m_ShownCount) return;
  m_Counter->SetText(util::Format("%d", owned));
  m_ShownCount = owned;
}

// ---- the bar ----

bool KL3PowerupBar::IsTypeAvailable(const KL3Well* board, int32_t type) {
  const SlotKind* kind = KindOf(type);
  // The unlock level itself counts: with a constant of 12, level 12 offers the item and level 11
  // does not.
  return board && kind && board->m_LevelID >= KL3Utils::GetConstantInt(kind->m_Unlock);
}

ui::UIWidget* KL3PowerupBar::Find(const char* name) const { return m_Root ? m_Root->FindChild(name) : nullptr; }

void KL3PowerupBar::Setup(KL3Well* board) {
  m_Board = board;
  m_Root = m_Display ? m_Display->GetRoot() : nullptr;
  if (!m_Root) return;
  m_Holder = Find("powerups_holder");
  m_SlotsWidget = Find("power_up_slots");
  m_Switch = m_Root->FindVideoWidget("powerup_switch");
  if (m_Switch) {
    m_Switch->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &KL3PowerupBar::OnSwitch));
    // Up to and including this progress level the slots start open. Later they keep the visibility
    // they already have.
    if (KL3Utils::GetProgressLevel() <= KL3Utils::GetConstantInt(&KL3GameConstants::FORCE_OPEN_BAG_UNTIL)) {
      KL3Utils::SetShown(m_SlotsWidget, true);
      SetVideo(m_Switch, "btn_shop_on");
    }
    RestartVideo(m_Switch);
  }
  // All five positions are hidden and reset before any is filled, so a second Setup leaves no
  // button from the previous level.
  for (int32_t i = 0; i < kSlots; ++i) {
    KL3Utils::SetShown(m_Root->FindChild(util::Format("powerup_slot_%d", i)), false);
    KL3Utils::SetShown(m_Root->FindChild(util::Format("powerup_%d_video", i)), false);
    m_Slots[static_cast<size_t>(i)].Reset();
  }
  int32_t placed = 0;
  // Locked types are skipped without leaving a gap: if only types 0 and 2 are available, they take
  // positions 0 and 1.
  for (int32_t type = 0; type < kKindCount; ++type) {
    if (!IsTypeAvailable(board, type)) continue;
    m_Slots[static_cast<size_t>(placed)].Setup(this, type, placed);
    ++placed;
  }
  // With nothing unlocked the whole group disappears, including when the board is null.
  KL3Utils::SetShown(Find("powerups"), placed > 0);
}

void KL3PowerupBar::OnSwitch(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  if (!m_SlotsWidget) return;
  // The widget's own visibility is the open state, so there is no separate flag to keep in step.
  const bool open = !m_SlotsWidget->IsVisible();
  KL3Utils::SetShown(m_SlotsWidget, open);
  SetVideo(m_Switch, open ? "btn_shop_on" : "btn_shop_off");
  RestartVideo(m_Switch);
}

void KL3PowerupBar::Tick(float dt) {
  // While the bar is hidden, the fade timer and the counters stand still.
  if (m_Board && (OutOfTurns(m_Board) || m_Board->GetGameState() != eWellState::Play)) {
    KL3Utils::SetShown(m_Holder, false);
    return;
  }
  // Bought turns bring the bar back.
  KL3Utils::SetShown(m_Holder, true);
  // A replacement callback takes precedence; an empty std::function falls back to the tutorial
  // manager.
  const bool stepRunning =
      m_IsTutorialStepRunning ? m_IsTutorialStepRunning() : KL3TutorialManager::Instance().IsAnyStepActive();
  if (stepRunning) {
    KL3Utils::SetWidgetFaded(m_SlotsWidget, true, true);
    // Refilled on each tick of the step, so the one-second wait starts only when the step ends.
    // With quarter-second ticks the bar comes back after about four of them.
    m_FadeTimer.m_Duration = m_FadeTimer.m_Remaining = kFadeTime;
    m_Faded = true;
  } else if (m_Faded) {
    m_FadeTimer.Step(dt);
    if (m_FadeTimer.HasElapsed()) {
      m_Faded = false;
      KL3Utils::SetWidgetFaded(m_SlotsWidget, false, true);
    }
  }
  // Unused slots have type kNone and return at once.
  for (KL3PowerupSlot& slot : m_Slots) slot.UpdateCounter();
}
