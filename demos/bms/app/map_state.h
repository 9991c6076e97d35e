#pragma once
// The "map" screen: owns the world map, shows the map panel (lives counter
// and timer, store, achievements, pause, downloads), ticks and draws the map
// under the panel, offers the next region's content pack once the player is
// half way through a region, and hands the map the pointer and, in developer
// builds, the keys.

#include <cstdint>
#include <memory>

#include "demos/bms/base/delegate_list.h"
#include "engine/gameflow/ui_state.h"

class KL3InviteRewardsUI;
class KL3MainMenuSettingsUI;
struct KL3NotificationDesc;
class KL3Map;
class KL3MapAudio;

class KL3MapState : public gameflow::UIState {
 public:
  static constexpr const char* kName = "map";
  static constexpr const char* kLayout = "ui/map_ui.ui";
  static constexpr const char* kPanel = "map_ui";

  explicit KL3MapState(camera::AbstractCamera* camera);
  ~KL3MapState() override;

  bool OnEnter() override;
  bool OnExit() override;
  bool Tick(float dt) override;
  bool TransitionTick(float dt) override { return Tick(dt); }
  bool RenderBackHook() override;
  void RenderWorld();

  // Raised by the main menu on its way here.
  void CountEntry() { ++m_EntryCount; }
  // A new profile: the next entry snaps, and the change itself plays no map sounds.
  void OnProfileChanged();
  // Queues a notification of that kind, at most one download notice between two entries.
  void RaiseDownloadNotice(int32_t kind);

  KL3Map* GetMap() const { return m_Map.get(); }
  int32_t GetEntryCount() const { return m_EntryCount; }
  // The map is made on the first entry with this audio (null: the sound device).
  void SetMapAudio(KL3MapAudio* audio) { m_MapAudio = audio; }
  KL3InviteRewardsUI* GetInviteRewards() const { return m_InviteRewards.get(); }
  KL3MainMenuSettingsUI* GetSettings() const { return m_Settings.get(); }
  // The notices that light the mail icon: unclaimed bonuses and mail.
  static bool IsMailNotice(int32_t kind) { return kind == 30 || kind == 34; }

  void KeyDown(const input::KeyState& key) override;
  void KeyHeld(const input::KeyState& key) override;
  void MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseWheel(int32_t direction, const input::MouseInfo& mouse) override;
  void MouseMove(const math::Vec2& from, const math::Vec2& to) override;

 private:
  ui::UIWidget* Find(const char* name) const;
  void BindWidgets();
  void UpdateWidgets();
  // The download holder and the offers of content packs, every tick.
  void CheckDownloads();
  void OnNoticeShown(KL3NotificationDesc* note);
  void OnNoticeHidden(KL3NotificationDesc* note);

  std::unique_ptr<KL3Map> m_Map;
  std::unique_ptr<KL3InviteRewardsUI> m_InviteRewards;
  std::unique_ptr<KL3MainMenuSettingsUI> m_Settings;
  util::RefPtr<KL3DelegateConnection> m_NoticeShown;
  util::RefPtr<KL3DelegateConnection> m_NoticeHidden;
  KL3MapAudio* m_MapAudio = nullptr;
  bool m_FirstEntry = true;
  // Set once a map without waypoints has sent the player back to the menu.
  bool m_LeavingBrokenMap = false;
  bool m_DownloadNoticeRaised = false;
  int32_t m_EntryCount = 0;
  ui::UIWidget* m_Root = nullptr;
  ui::UIWidget* m_LifeCounter = nullptr;
  ui::UIWidget* m_Timer = nullptr;
  ui::UIWidget* m_MailCounter = nullptr;
  ui::UIWidget* m_Shop = nullptr;
  ui::UIWidget* m_MailIcon = nullptr;
  ui::UIWidget* m_SocialIcon = nullptr;
  ui::UIWidget* m_RewardHolder = nullptr;
  ui::UIWidget* m_DownloadHolder = nullptr;
  ui::UIWidget* m_MailLight = nullptr;
};
