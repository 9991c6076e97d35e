#pragma once
// The traveller and hero select screen, "character_select": five profile
// slots (the existing travellers and one for a new one), deleting the
// current traveller, and the boy or the girl as its hero. The main menu opens
// it from the profile slot and, with no traveller yet, from play; its
// confirmation list is what the menu listens to. The new-traveller form,
// "create_profile", opens from the new slot and from confirming with none.

#include <cstdint>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/ui/ui_base.h"

namespace ui {
class UICheckBox;
class UIWidget;
}

class KL3CharacterSelectUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "character_select";
  static constexpr const char* kCreatePopupName = "create_profile";
  static constexpr const char* kCreateFile = "ui/create_profile.ui";
  static constexpr const char* kDefaultName = "Vix";
  static constexpr int32_t kSlots = 5;
  // PlayerGender: the boy, the girl, not chosen yet.
  static constexpr int32_t kBoy = 0;
  static constexpr int32_t kGirl = 1;
  static constexpr int32_t kNoHero = 2;

  KL3CharacterSelectUI() = default;
  // Closes the screen.
  ~KL3CharacterSelectUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override { Close(); }

  void Show();
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);
  void RefreshProfiles();
  void OpenCreateProfile();

  void OnProfileSlotClicked(int32_t event, ui::UIWidget* sender);
  void OnBoySelected(int32_t event, ui::UIWidget* sender);
  void OnGirlSelected(int32_t event, ui::UIWidget* sender);
  void OnConfirm(int32_t event, ui::UIWidget* sender);
  void OnCreateConfirmed(int32_t event, ui::UIWidget* sender);
  void AskDeleteProfile(int32_t event, ui::UIWidget* sender);
  void DeleteCurrentProfile(int32_t event, ui::UIWidget* sender);

  int32_t GetShowCount() const { return m_ShowCount; }
  ui::UICheckBox* GetBoyBox() const { return m_BoyBox; }
  ui::UICheckBox* GetGirlBox() const { return m_GirlBox; }

  KL3DelegateList0 m_OnConfirmed;

 private:
  void OnCreateCancelled(int32_t event, ui::UIWidget* sender);
  // Unticks the other box, ticks this one and stores the hero at once.
  void SelectHero(ui::UICheckBox* chosen, ui::UICheckBox* other, int32_t gender);

  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UICheckBox* m_BoyBox = nullptr;
  ui::UICheckBox* m_GirlBox = nullptr;
  int32_t m_ShowCount = 0;
};
