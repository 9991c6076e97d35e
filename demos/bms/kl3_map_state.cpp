/*
 * Runs the world map as a game state: it owns the map, binds the widgets of the panel laid over it
 * and passes input and ticks on. The map and its panel are made on the first entry and kept, while
 * widget pointers and callbacks are bound anew on each entry. The entry count, which a profile
 * change sets back to zero, decides how the avatar is placed. Most methods test m_Map, since it is
 * null until the first entry.
 */
#include "demos/bms/kl3_map_state.h"

#include "demos/bms/kl3_app.h"
#include "demos/bms/kl3_facebook_login_ui.h"
#include "demos/bms/kl3_game_constants.h"
#include "demos/bms/kl3_iap.h"
#include "demos/bms/kl3_invite_rewards_ui.h"
#include "demos/bms/kl3_main_menu.h"
#include "demos/bms/kl3_map.h"
#include "demos/bms/kl3_playconfirm_ui.h"
#include "demos/bms/kl3_save.h"
#include "demos/bms/kl3_server.h"
#include "demos/bms/kl3_side_menu.h"
#include "demos/bms/kl3_store_ui.h"
#include "demos/bms/kl3_utils.h"
#include "engine/app/achievements.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

namespace {

constexpr int32_t kKeyEscape = 27;

}  // namespace

KL3MapState::KL3MapState(camera::AbstractCamera* camera)
    : UIState(camera, ""), m_InviteRewards(std::make_unique<KL3InviteRewardsUI>()) {
  // The map draws its own scene; the panel has no script beside it.
  m_NoScene = true;
  m_BackStateName = "menu";
}

KL3MapState::~KL3MapState() = default;

ui::UIWidget* KL3MapState::Find(const char* name) const { return m_Root ? m_Root->FindChild(name) : nullptr; }

bool KL3MapState::OnEnter() {
  // Runs once per state object. The panel has to be added before FindPanel below looks for it;
  // later entries find the one already there.
  if (m_FirstEntry) {
    m_Map = std::make_unique<KL3Map>(KL3Map::kFile, m_MapAudio);
    m_FirstEntry = false;
    AddPanel(kLayout, true);
  }
  if (KL3Save* save = KL3Save::GetCurrent(); save && save->PlayerGender == 2) save->SetPlayerGender(1);
  m_Root = ui::UIManager::Instance().FindPanel(kPanel);
  BindWidgets();
  UIState::OnEnter();
  if (m_Map) {
    m_Map->Activate();
    // With a count of 0 the avatar is placed as on a first visit and nothing opens by itself. From
    // the second entry on PlaceAvatar gets false and m_OpenOnArrival is set. The count goes up
    // only afterwards.
    m_Map->PlaceAvatar(m_EntryCount == 0);
    if (m_EntryCount > 0) m_Map->m_OpenOnArrival = true;
  }
  ++m_EntryCount;
  return true;
}

// The map outlives the exit, so its passing state is reset and the level start screen closed here;
// otherwise the next entry would still find that screen shown.
bool KL3MapState::OnExit() {
  if (m_Map) {
    m_Map->ResetForExit();
    m_Map->GetPlayconfirm()->Close();
  }
  return UIState::OnExit();
}

// m_FirstEntry stays false, so the map object is kept; only the count restarts, which makes the
// next OnEnter treat the new profile as a first visit.
void KL3MapState::OnProfileChanged() {
  m_EntryCount = 0;
  if (m_Map) m_Map->m_MuteEvents = true;
}

void KL3MapState::BindWidgets() {
  m_LifeCounter = Find("lifecounter");
  m_Timer = Find("Timer");
  m_MailCounter = Find("mail_counter");
  m_Shop = Find("Shop");
  if (!m_Root) return;
  m_Root->SetVisible(true);
  // The side menu binds its own widgets of the panel, the "Shop" button with them.
  if (m_Map) m_Map->GetSideMenu()->Init(m_Root, "menu");
  // Nothing behind them yet: the social side is offline and there is no mail.
  for (const char* name : {"reward_holder", "reward_fx", "mail_fx", "fb_icon", "DL_holder"}) {
    if (ui::UIWidget* widget = Find(name)) widget->SetVisible(false);
  }
  if (ui::UIWidget* mail = Find("Mail_icon")) KL3Utils::SetAllStateImages(mail, "map_mail_icon");
  SetWidgetCallback("reward_icon", [this](int32_t, int32_t) { m_InviteRewards->Show(); });
  SetWidgetCallback("fb_icon", [](int32_t, int32_t) {
    auto* menu = dynamic_cast<KL3MainMenuState*>(KL3Utils::GetMainMenuState());
    if (KL3FacebookLoginUI* login = menu ? menu->GetSocialLogin() : nullptr) login->Show();
  });
  SetWidgetCallback("Achievements", [this](int32_t, int32_t) {
    Achievements* achievements = KL3Utils::GetAchievements();
    if (achievements && !(m_Map && m_Map->GetPlayconfirm()->IsShown())) achievements->OpenScreen();
  });
  SetWidgetCallback("pause_btn", [](int32_t, int32_t) {
    gameflow::GameFlowManager::Instance().GoToState("fade", "menu", "", nullptr, nullptr);
  });
}

void KL3MapState::UpdateWidgets() {
  // No part of the game spends a life, so the counter always shows one.
  if (m_LifeCounter) m_LifeCounter->SetText("1");
  if (m_MailCounter) m_MailCounter->SetText("");
  // Without a save, or with lives at or above the maximum, the full text shows: 5 of 5 does, 3 of
  // 5 shows the countdown.
  if (m_Timer) {
    const KL3Save* save = KL3Save::GetCurrent();
    if (!save || save->CurrentLives >= save->MaxLives) m_Timer->SetText("LIVES_FULL");
    else m_Timer->SetText(util::FormatMinutesSeconds(static_cast<int32_t>(save->GetLifeTimeLeft())));
  }
  if (m_Shop) {
    // Checked on each tick, so the button appears as soon as progress equals the unlock level,
    // without entering the map again.
    m_Shop->SetVisible(KL3Utils::GetProgressLevel() >= KL3Utils::GetConstantInt(&KL3GameConstants::UNLOCK_SHOP_LEVEL));
  }
}

bool KL3MapState::Tick(float dt) {
  if (KL3Server* server = KL3Utils::GetServer()) server->UpdateSessionTimer();
  if (m_Map) m_Map->Tick(dt);
  UpdateWidgets();
  return UIState::Tick(dt);
}

void KL3MapState::RenderWorld() {
  if (m_Map) m_Map->Render(m_Map->GetScrollOffset(), m_Map->GetZoom());
}

bool KL3MapState::RenderBackHook() {
  // Drawn back to front: the map has to come first, or it would cover the store's backdrop.
  RenderWorld();
  // The store's backdrop dims the map under its popup.
  if (m_Map) m_Map->GetSideMenu()->GetStoreUI()->Render();
  if (KL3Iap* iap = KL3Utils::GetIap()) iap->Render();
  return true;
}

void KL3MapState::KeyDown(const input::KeyState& key) {
  if (key.m_Code == kKeyEscape) {
    // Escape goes to the popup manager and returns, so the map never gets it as a key press, even
    // in a developer build.
    gameflow::UIPopupManager::Instance().IsPopupActive(true, nullptr, true);
    return;
  }
  // The map's keys are developer tools.
  KL3App* app = KL3Utils::GetApp();
  if (m_Map && app && app->IsDeveloperBuild()) m_Map->KeyPressed(key.m_Code);
}

void KL3MapState::KeyHeld(const input::KeyState& key) {
  if (m_Map) m_Map->KeyHeld(key.m_Code);
}

void KL3MapState::MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (m_Map) m_Map->MouseButtonPressed(button.m_Index, mouse.m_Position);
}

void KL3MapState::MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (m_Map) m_Map->MouseButtonReleased(button.m_Index, mouse.m_Position);
}

void KL3MapState::MouseWheel(int32_t direction, const input::MouseInfo& mouse) {
  if (m_Map) m_Map->MouseWheel(direction, mouse.m_Position);
}

void KL3MapState::MouseMove(const math::Vec2& from, const math::Vec2& to) {
  if (m_Map) m_Map->MouseMove(from, to);
}
