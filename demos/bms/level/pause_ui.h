#pragma once
// The in-level pause menu, "pause_settings": the level's name and goal, a
// minimap of the board, the sound and music switches, the settings, and
// restarting or leaving the level behind a yes/no question. The board stays
// paused while it is open. The in-level display owns it, opens and closes it
// by its pause button and draws its backdrop under the popup.

#include <cstdint>
#include <memory>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/level/minimap.h"
#include "demos/bms/ui/ui_base.h"
#include "demos/bms/ui/volume_toggles.h"
#include "engine/ui/ui_sprite.h"

class KL3WellUIFX;
namespace ui {
class UIWidget;
}

class KL3PauseUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "pause_settings";
  static constexpr const char* kMapWidgetName = KL3MapWidget::kBoxChildName;
  static constexpr const char* kBackdropImage = "ui_img/black_bg.png";
  static constexpr uint32_t kBackdropColour = 0x99000000u;  // black at 0.6

  // The display is not owned and may be null.
  explicit KL3PauseUI(KL3WellUIFX* display);
  // Takes the minimap out of the popup and closes it without firing the closed list.
  ~KL3PauseUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  // An outside press only closes: the minimap stays until the next show.
  void OnClickedOutside() override { Close(); }

  void Show();
  void Close();
  // Shown and settled.
  bool IsShown() const;
  void RenderBackdrop();

  void OnSoundToggle(int32_t event, ui::UIWidget* sender);
  void OnMusicToggle(int32_t event, ui::UIWidget* sender);
  void OnSettings(int32_t event, ui::UIWidget* sender);
  void OnRestart(int32_t event, ui::UIWidget* sender);
  void OnQuitLevel(int32_t event, ui::UIWidget* sender);
  void OnCloseButton(int32_t event, ui::UIWidget* sender);
  void OnRestartConfirmed(int32_t event, ui::UIWidget* sender);
  void OnQuitConfirmed(int32_t event, ui::UIWidget* sender);

  KL3WellMap* GetBoardMap() const { return m_BoardMap.get(); }
  const KL3VolumeToggles& GetToggles() const { return m_Toggles; }
  const ui::UISprite& GetBackdrop() const { return m_Backdrop; }

  KL3DelegateList0 m_OnClosed;

 private:
  void SetBoardPaused(bool on);
  void BuildMinimap();
  // The map widget while it still sits in the popup's box; null once the
  // popup's widgets are gone.
  KL3MapWidget* LiveMapWidget() const;

  KL3WellUIFX* m_Display;
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIWidget* m_MusicSwitch = nullptr;
  ui::UIWidget* m_SoundSwitch = nullptr;
  ui::UIWidget* m_Restart = nullptr;
  ui::UIWidget* m_Quit = nullptr;
  ui::UIWidget* m_MinimapBox = nullptr;
  KL3VolumeToggles m_Toggles;
  ui::UISprite m_Backdrop;
  std::unique_ptr<KL3WellMap> m_BoardMap;
  KL3MapWidget* m_MapWidget = nullptr;  // the box's child
};
