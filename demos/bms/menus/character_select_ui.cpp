/*
 * Runs the screen where the player picks a profile and its hero, together with the form that
 * creates a profile. GameRMS holds the profiles and the current index, and KL3Save holds the hero.
 * Every change to the profiles ends in RefreshProfiles, which rebuilds the slots and the two hero
 * boxes from those stores. The create form is a separate popup, found by name when it is
 * confirmed.
 */
#include "demos/bms/menus/character_select_ui.h"

#include <cstdlib>
#include <string>

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/menus/settings_advanced_ui.h"
#include "demos/bms/save/save.h"
#include "demos/bms/ui/popup.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/app/game_rms.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/ui/ui_widget_text.h"
#include "engine/util/string_utils.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

constexpr int32_t kRelease = ui::eWidgetEvent::LmbRelease;

using KL3Settings::SetChecked;

using KL3Utils::SetShown;

int32_t ProfileCount() {
  // Without a store the count is 0, which takes callers down the same path as a player who has no
  // profile yet.
  GameRMS* store = GameRMS::Instance();
  return store ? store->m_Header.m_ProfileCount : 0;
}

void HideCreateProfile() { gameflow::UIPopupManager::Instance().HidePopup("Create_Profile", 0, 0, false); }

}  // namespace

// The popup's handlers point at this object, so both popups are closed before it goes away.
KL3CharacterSelectUI::~KL3CharacterSelectUI() { Close(); }

void KL3CharacterSelectUI::Show() {
  ++m_ShowCount;
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup || !m_Popup->m_Root) return;
  ui::UIWidget* root = m_Popup->m_Root;
  m_Popup->SetEventHandler("close_btn", kRelease, Handler(this, &KL3CharacterSelectUI::Close));
  m_Popup->SetEventHandler("delete_profile", kRelease, Handler(this, &KL3CharacterSelectUI::AskDeleteProfile));
  m_BoyBox = KL3Settings::AsCheckBox(root->FindCheckBox("boy_panel_selection"));
  m_GirlBox = KL3Settings::AsCheckBox(root->FindCheckBox("girl_panel_selection"));
  // A starting state only: RefreshProfiles at the end sets both boxes again from the save, or
  // clears them. It therefore needs the box pointers found above.
  SetChecked(m_GirlBox, true);
  SetChecked(m_BoyBox, false);
  m_Popup->SetEventHandler("girl_panel_selection", kRelease, Handler(this, &KL3CharacterSelectUI::OnGirlSelected));
  m_Popup->SetEventHandler("boy_panel_selection", kRelease, Handler(this, &KL3CharacterSelectUI::OnBoySelected));
  m_Popup->SetEventHandler("charconfirm_btn", kRelease, Handler(this, &KL3CharacterSelectUI::OnConfirm));
  RefreshProfiles();
}

void KL3CharacterSelectUI::Close(int32_t, ui::UIWidget*) {
  KL3Utils::ClosePopup(m_Popup);
  // The create form may be open over this screen and is not part of its popup, so it is hidden
  // separately.
  HideCreateProfile();
}

void KL3CharacterSelectUI::RefreshProfiles() {
  if (!m_Popup || !m_Popup->m_Root) return;
  ui::UIWidget* root = m_Popup->m_Root;
  GameRMS* store = GameRMS::Instance();
  const int32_t count = ProfileCount();
  const int32_t current = store ? store->m_Header.m_CurrentProfile : 0;
  SetShown(root->FindChild("delete_profile"), count >= 1);
  SetShown(root->FindChild("profile_hero"), count >= 1);

  for (int32_t i = 0; i < kSlots; ++i) {
    const std::string name = util::Format("profile0%i", i + 1);
    ui::UIWidget* slot = root->FindChild(name);
    if (!slot) continue;
    slot->SetEventHandler(kRelease, Handler(this, &KL3CharacterSelectUI::OnProfileSlotClicked));
    // With two profiles, slots 0 and 1 show names, slot 2 offers a new profile and the later ones
    // are hidden. Once every slot is taken, no slot offers a new one.
    slot->SetVisible(i <= count);
    // The index can be 0 with no profile at all, so the count is tested too; otherwise an empty
    // first slot would look selected.
    SetShown(slot->FindChild(name + "_selected"), i == current && count >= 1);
    SetShown(slot->FindChild(name + "_deselected"), i != current && i < count);
    if (ui::UIWidget* label = slot->FindChild(name + "_name")) {
      if (i != count) {
        label->SetText(store ? store->GetProfile(i)->m_Name : "");
      } else {
        label->SetText("CREATE_PROFILE_TXT");
      }
    }
    SetShown(slot->FindChild(name + "_new"), i == count);
  }

  KL3Save* save = KL3Save::GetCurrent();
  // There is no hero to show without a profile or a save, so neither box is ticked.
  if (count == 0 || !save) {
    SetChecked(m_BoyBox, false);
    SetChecked(m_GirlBox, false);
    return;
  }
  // A traveller who never chose gets a hero now; an even draw is the girl.
  if (save->PlayerGender == kNoHero) save->SetPlayerGender(std::rand() % 2 == 0 ? kGirl : kBoy);
  // Read after a drawn hero has been stored, so the boxes match the save and the next refresh does
  // not draw again.
  const bool girl = save->PlayerGender == kGirl;
  SetChecked(m_GirlBox, girl);
  SetChecked(m_BoyBox, !girl);
}

void KL3CharacterSelectUI::OnProfileSlotClicked(int32_t, ui::UIWidget* sender) {
  if (!m_Popup || !m_Popup->m_Root || !sender) return;
  int32_t slot = -1;
  for (int32_t i = 0; i < kSlots && slot < 0; ++i) {
    // Widget names count from 1 and slots from 0, so "profile03" is slot 2. An unknown sender
    // leaves -1 and is ignored.
    if (m_Popup->m_Root->FindChild(util::Format("profile0%i", i + 1)) == sender) slot = i;
  }
  if (slot < 0) return;
  KL3Utils::OnMapProfileChanged();
  // A slot below the count switches to that profile; the slot equal to the count is the one that
  // offers a new profile.
  if (slot < ProfileCount()) {
    if (GameRMS* store = GameRMS::Instance()) store->SetProfile(slot);
    RefreshProfiles();
  } else {
    OpenCreateProfile();
  }
}

void KL3CharacterSelectUI::SelectHero(ui::UICheckBox* chosen, ui::UICheckBox* other, int32_t gender) {
  SetChecked(other, false);
  // If the click has unticked the box that was already chosen, it is ticked again, so the pair
  // behaves like radio buttons. The hero is saved at once, without waiting for the confirm button.
  if (chosen && !chosen->IsChecked()) chosen->SetChecked(true);
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetPlayerGender(gender);
}

void KL3CharacterSelectUI::OnBoySelected(int32_t, ui::UIWidget*) { SelectHero(m_BoyBox, m_GirlBox, kBoy); }

void KL3CharacterSelectUI::OnGirlSelected(int32_t, ui::UIWidget*) { SelectHero(m_GirlBox, m_BoyBox, kGirl); }

void KL3CharacterSelectUI::OnConfirm(int32_t, ui::UIWidget*) {
  // With no profile there is nothing to confirm, so the create form opens and this screen stays up
  // beneath it.
  if (ProfileCount() == 0) {
    OpenCreateProfile();
    return;
  }
  int32_t gender = kGirl;
  if (m_GirlBox && m_GirlBox->IsChecked()) {
    gender = kGirl;
  } else if (m_BoyBox && m_BoyBox->IsChecked()) {
    gender = kBoy;
  } else {
    // With neither box ticked the girl is taken, and her box is ticked to match what gets saved.
    SetChecked(m_GirlBox, true);
  }
  // Saved before m_OnConfirmed is invoked, so whoever listens finds the chosen hero in the save.
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetPlayerGender(gender);
  KL3Utils::ClosePopup(m_Popup);
  m_OnConfirmed.Invoke();
}

void KL3CharacterSelectUI::OpenCreateProfile() {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // The popup is added first and shown at the very end, once its flags, handlers and text are in
  // place.
  gameflow::UIPopup* popup = popups.AddPopup(kCreateFile, "");
  if (!popup || !popup->m_Root) return;
  // The form blocks the screen beneath it.
  popup->m_BlockInput = true;
  popup->m_Modal = true;
  popup->SetEventHandler("btn_ok", kRelease, Handler(this, &KL3CharacterSelectUI::OnCreateConfirmed));
  popup->SetEventHandler("btn_cancel", kRelease, Handler(this, &KL3CharacterSelectUI::OnCreateCancelled));
  if (ui::UIWidget* field = popup->m_Root->FindChild("profile_name")) {
    // Enter in the name field does the same as the OK button.
    field->SetEventHandler(ui::eWidgetEvent::TextEnter, Handler(this, &KL3CharacterSelectUI::OnCreateConfirmed));
    field->SetText(kDefaultName);
    field->SetCanEdit(true);
    field->m_Text.SetSwearFilter(true);
    // Caret and selection start both sit at the end of the default name, so nothing is selected
    // and typing continues after it.
    field->m_Text.m_Caret = static_cast<int32_t>(field->m_Text.GetCurrentText().size());
    field->m_Text.m_SelectionStart = field->m_Text.m_Caret;
    field->m_Text.m_CharFilter = &ui::UIWidgetText::LettersAndDigitsFilter;
    ui::UIManager::Instance().SetTextFocus(field);
  }
  popups.ShowPopup(kCreatePopupName, 0, 0, false, false);
}

void KL3CharacterSelectUI::OnCreateCancelled(int32_t, ui::UIWidget*) { HideCreateProfile(); }

void KL3CharacterSelectUI::OnCreateConfirmed(int32_t, ui::UIWidget*) {
  ui::UIWidget* panel = ui::UIManager::Instance().FindPanel(kCreatePopupName);
  ui::UIWidget* field = panel ? panel->FindChild("profile_name") : nullptr;
  GameRMS* store = GameRMS::Instance();
  if (!field || !store) return;
  const std::string name = util::Trim(field->GetSourceText());
  // If the store refuses the name, the form stays open with the text for another try.
  if (!store->AddProfile(name, store->GetLanguage(), "")) return;
  HideCreateProfile();
  RefreshProfiles();
}

void KL3CharacterSelectUI::AskDeleteProfile(int32_t, ui::UIWidget*) {
  GameRMS* store = GameRMS::Instance();
  // With no profiles, index 0 is not below count 0, so the question is not asked.
  if (!store || store->m_Header.m_CurrentProfile >= ProfileCount()) return;
  // The deletion hangs on the yes answer alone; no gets an empty handler.
  KL3Popup::ShowYesNo("REALLY_DELETE_PROFILE_TXT", Handler(this, &KL3CharacterSelectUI::DeleteCurrentProfile), Handler(),
                      "YES_TXT", "NO_TXT", false, true);
}

void KL3CharacterSelectUI::DeleteCurrentProfile(int32_t, ui::UIWidget*) {
  GameRMS* store = GameRMS::Instance();
  if (!store) return;
  store->DeleteProfile(store->m_Header.m_CurrentProfile);
  // After the deletion the old index may name another profile or none, so the first slot is made
  // current before the refresh.
  store->SetProfile(0);
  RefreshProfiles();
}
