#pragma once
// The title screen, state "menu": play, settings and exit, the current
// profile's name with its hero's clip, the hero on a broom, the rating and
// social buttons and, in the collector's edition, its logo, the bonus and
// expert levels buttons and the change of the hero's outfit. It owns the
// screens that open from it.

#include <cstdint>
#include <memory>

#include "demos/bms/base/delegate_list.h"
#include "engine/gameflow/ui_state.h"

class KL3CEBonusUI;
class KL3CharacterSelectUI;
class KL3ExpertUI;
class KL3FacebookLoginUI;
class KL3GpgsLoginUI;
class KL3MainMenuSettingsUI;
class KL3MenuCharacter;

class KL3MainMenuState : public gameflow::UIState {
 public:
  static constexpr const char* kName = "menu";
  static constexpr const char* kPanelFile = "ui/main_menu.ui";
  static constexpr const char* kPanelName = "main_menu";
  // The highest passed level from which the expert levels open.
  static constexpr int32_t kExpertLevelsFrom = 100;

  explicit KL3MainMenuState(camera::AbstractCamera* camera);
  ~KL3MainMenuState() override;
  // Only the collector's edition has the extras menu; null otherwise.
  KL3CEBonusUI* GetCEBonusUI() const { return m_Bonus.get(); }

  // Builds or refreshes the screen; every entry runs it.
  void Prepare();
  // Reloads the menu character's sprite.
  virtual void RefreshCharacter();
  // The edition logo and the window title again, after a language change.
  void RefreshBranding();
  // The new game's cutscene, else level 1 until it is won, else the map.
  void StartGame();

  bool OnEnter() override;
  bool OnExit() override;
  bool Tick(float dt) override;
  bool RenderFrontHook() override { return true; }
  // Escape cancels an open popup; no other key does anything here.
  void KeyDown(const input::KeyState& key) override;

  // The buttons' actions.
  void OnPlay();
  void OnExitPressed();
  void OnExpertLevels();
  // The next of the four outfits (collector's edition).
  void ChangeOutfit();

  // The level id the level result screen leaves for the menu: negative after
  // an expert level, which reopens the expert levels screen on entry.
  static void SetReturnLevel(int32_t levelID) { s_ReturnLevel = levelID; }
  static int32_t GetReturnLevel() { return s_ReturnLevel; }

  KL3CharacterSelectUI* GetCharacterSelect() const { return m_CharacterSelect.get(); }
  KL3ExpertUI* GetExpertScreen() const { return m_Expert.get(); }
  KL3FacebookLoginUI* GetSocialLogin() const { return m_SocialLogin.get(); }
  KL3MainMenuSettingsUI* GetSettings() const { return m_Settings.get(); }
  // Once the profile has rated, the menu no longer offers the prompt.
  void HideRatingButton();
  ui::UIWidget* GetRatingButton() const { return m_RatingButton; }
  KL3MenuCharacter* GetCharacter() const { return m_Character; }

 private:
  void BuildScreen();
  void OnCharacterConfirmed() { StartGame(); }
  void OnExitConfirmed(int32_t event, ui::UIWidget* sender);
  void OnCharacterClicked(int32_t, ui::UIWidget*) { ChangeOutfit(); }
  void ShowExpertLevels(int32_t levelID);
  ui::UIWidget* Panel();

  static inline int32_t s_ReturnLevel = 0;

  ui::UIWidget* m_SocialButton = nullptr;
  ui::UIWidget* m_RatingButton = nullptr;
  ui::UIWidget* m_ProfileSlot = nullptr;
  ui::UIWidget* m_ChangeOutfitLabel = nullptr;
  ui::UIWidget* m_ExitButton = nullptr;
  std::unique_ptr<KL3ExpertUI> m_Expert;
  std::unique_ptr<KL3MainMenuSettingsUI> m_Settings;
  std::unique_ptr<KL3FacebookLoginUI> m_SocialLogin;
  std::unique_ptr<KL3GpgsLoginUI> m_GpgsLogin;
  std::unique_ptr<KL3CharacterSelectUI> m_CharacterSelect;
  std::unique_ptr<KL3CEBonusUI> m_Bonus;
  KL3DelegateList0::Connection m_CharacterConnection;
  // Owned by the widget tree.
  KL3MenuCharacter* m_Character = nullptr;
};
