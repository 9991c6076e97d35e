#pragma once
// The collapsible side menu inside a screen's own panel, on the map (back
// leads to the main menu) and in a level (back asks, as the pause menu's
// Leave level does, before it leads to the map and counts the level as a
// failed attempt): back, sound and music switches, how to
// play, and the screen's store, which the menu owns. Every widget is found by
// name under the panel and may be missing. It starts closed after Init.

#include <cstdint>
#include <memory>
#include <string>

#include "demos/bms/ui/side_menu_store.h"
#include "demos/bms/ui/volume_toggles.h"

namespace ui {
class UIWidget;
}

class KL3SideMenu {
 public:
  KL3SideMenu();
  ~KL3SideMenu();
  KL3SideMenu(const KL3SideMenu&) = delete;
  KL3SideMenu& operator=(const KL3SideMenu&) = delete;

  void Init(ui::UIWidget* root, const std::string& backState);
  // Shows or hides the switches, the how-to-play button and the backgrounds;
  // the back and toggle buttons always stay.
  void SetOpen(bool on);
  // Ticks the store.
  void Tick(float dt);

  void OnToggle(int32_t event, ui::UIWidget* sender);
  void OnBackMenu(int32_t event, ui::UIWidget* sender);
  void OnSoundSwitch(int32_t event, ui::UIWidget* sender);
  void OnMusicSwitch(int32_t event, ui::UIWidget* sender);
  void OnHowToPlay(int32_t event, ui::UIWidget* sender);
  // The panel's "Shop" button: the store from its first page.
  void OnShop(int32_t event, ui::UIWidget* sender);

  bool IsOpen() const { return m_Open; }
  const std::string& GetBackState() const { return m_BackState; }
  KL3StoreUI* GetStoreUI() const { return m_Store ? m_Store->GetStoreUI() : nullptr; }
  const KL3VolumeToggles& GetToggles() const { return m_Toggles; }

 private:
  std::unique_ptr<KL3SideMenuStore> m_Store;
  ui::UIWidget* m_MusicSwitch = nullptr;
  ui::UIWidget* m_SoundSwitch = nullptr;
  ui::UIWidget* m_HowToPlay = nullptr;
  ui::UIWidget* m_BackButton = nullptr;
  ui::UIWidget* m_Background = nullptr;
  ui::UIWidget* m_ToggleButton = nullptr;
  ui::UIWidget* m_PauseBackground = nullptr;
  KL3VolumeToggles m_Toggles;
  std::string m_BackState;
  bool m_Open = true;
};
