#include "demos/bms/app/map_state.h"

#include "demos/bms/app/app.h"
#include "demos/bms/app/main_menu.h"
#include "demos/bms/app/utils_app.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/map.h"
#include "demos/bms/map/playconfirm_ui.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/download_manager_ui.h"
#include "demos/bms/social/facebook_login_ui.h"
#include "demos/bms/social/invite_rewards_ui.h"
#include "demos/bms/social/server.h"
#include "demos/bms/social/utils_social.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/store/store_ui.h"
#include "demos/bms/ui/side_menu.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/app/achievements.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace {

constexpr int32_t kKeyEscape = 27;
// The download notices: a pack to fetch, more content coming soon, downloaded levels installed.
constexpr int32_t kNoteDownloadOffered = 6;
constexpr int32_t kNoteComingSoon = 7;
constexpr int32_t kNoteDownloadsComplete = 8;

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
  m_LeavingBrokenMap = false;
  if (m_FirstEntry) {
    m_Map = std::make_unique<KL3Map>(KL3Map::kFile, m_MapAudio);
    m_Settings = std::make_unique<KL3MainMenuSettingsUI>();
    m_FirstEntry = false;
    AddPanel(kLayout, true);
  }
  if (KL3Save* save = KL3Save::GetCurrent(); save && save->PlayerGender == 2) save->SetPlayerGender(1);
  m_Root = ui::UIManager::Instance().FindPanel(kPanel);
  BindWidgets();
  UIState::OnEnter();
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) {
    m_NoticeShown = notices->m_OnShown.Connect({this, &KL3MapState::OnNoticeShown});
    m_NoticeHidden = notices->m_OnHidden.Connect({this, &KL3MapState::OnNoticeHidden});
  }
  if (m_Map) {
    // A new traveller sees the map first after level 1: back from a level,
    // even on that first entry, the avatar walks on and the next start opens.
    const gameflow::GameState* previous = gameflow::GameFlowManager::Instance().m_PreviousState;
    const bool fromLevel = previous != nullptr && previous == KL3Utils::GetGameState();
    const bool snap = m_EntryCount == 0 && !fromLevel;
    m_Map->Activate();
    m_Map->PlaceAvatar(snap);
    if (!snap) m_Map->m_OpenOnArrival = true;
  }
  ++m_EntryCount;
  m_DownloadNoticeRaised = false;
  return true;
}

bool KL3MapState::OnExit() {
  m_NoticeShown.Release();
  m_NoticeHidden.Release();
  if (m_Map) {
    m_Map->ResetForExit();
    m_Map->GetPlayconfirm()->Close();
  }
  return UIState::OnExit();
}

void KL3MapState::OnProfileChanged() {
  m_EntryCount = 0;
  if (m_Map) m_Map->m_MuteEvents = true;
}

void KL3MapState::BindWidgets() {
  m_LifeCounter = Find("lifecounter");
  m_Timer = Find("Timer");
  m_MailCounter = Find("mail_counter");
  m_Shop = Find("Shop");
  m_MailIcon = Find("Mail_icon");
  m_SocialIcon = Find("fb_icon");
  m_RewardHolder = Find("reward_holder");
  m_DownloadHolder = Find("DL_holder");
  m_MailLight = Find("mail_fx");
  if (!m_Root) return;
  m_Root->SetVisible(true);
  // The side menu binds its own widgets of the panel, the "Shop" button with them.
  if (m_Map) m_Map->GetSideMenu()->Init(m_Root, "menu");
  // The rewards and the lights show when their occasion comes.
  for (ui::UIWidget* widget : {m_RewardHolder, Find("reward_fx"), m_MailLight}) {
    if (widget) widget->SetVisible(false);
  }
  if (m_MailIcon) KL3Utils::SetAllStateImages(m_MailIcon, "map_mail_icon");
  SetWidgetCallback("DL_manager_icon", [](int32_t, int32_t) {
    if (KL3DownloadManagerUI* screen = KL3Utils::GetDownloadScreen()) screen->Show();
  });
  // The book's pictures take their clicks, so none reaches the map under them.
  SetWidgetCallback("spellbook", [](int32_t, int32_t) {});
  SetWidgetCallback("book_image", [](int32_t, int32_t) {});
  SetWidgetCallback("reward_icon", [this](int32_t, int32_t) { m_InviteRewards->Show(); });
  SetWidgetCallback("fb_icon", [](int32_t, int32_t) {
    auto* menu = dynamic_cast<KL3MainMenuState*>(KL3Utils::GetMainMenuState());
    if (KL3FacebookLoginUI* login = menu ? menu->GetSocialLogin() : nullptr) login->Show();
  });
  SetWidgetCallback("Achievements", [this](int32_t, int32_t) {
    Achievements* achievements = KL3Utils::GetAchievements();
    if (achievements && !(m_Map && m_Map->GetPlayconfirm()->IsShown())) achievements->OpenScreen();
  });
  SetWidgetCallback("pause_btn", [this](int32_t, int32_t) {
    if (m_Settings) m_Settings->Show();
  });
}

void KL3MapState::OnNoticeShown(KL3NotificationDesc* note) {
  if (!note || !IsMailNotice(note->m_Kind) || !m_MailLight) return;
  if (auto* video = dynamic_cast<ui::UIVideoWidget*>(m_MailLight)) video->Restart();
  m_MailLight->SetVisible(true);
}

void KL3MapState::OnNoticeHidden(KL3NotificationDesc* note) {
  if (note && IsMailNotice(note->m_Kind) && m_MailLight) m_MailLight->SetVisible(false);
}

void KL3MapState::UpdateWidgets() {
  const KL3Save* save = KL3Save::GetCurrent();
  if (m_LifeCounter) m_LifeCounter->SetText(std::to_string(save ? save->CurrentLives : 0));
  if (m_MailCounter) m_MailCounter->SetText("");
  // The social icon asks for a login while the profile has the social side on
  // and is not logged in; the mail icon stands in its place otherwise.
  if (m_SocialIcon) {
    auto* menu = dynamic_cast<KL3MainMenuState*>(KL3Utils::GetMainMenuState());
    const KL3FacebookLoginUI* login = menu ? menu->GetSocialLogin() : nullptr;
    const bool loginShowing = login && login->IsShown();
    if (!save || !save->IsSocialEnabled()) m_SocialIcon->SetVisible(false);
    else if (!loginShowing) m_SocialIcon->SetVisible(!save->GetAllowFacebook());
  }
  if (m_MailIcon) m_MailIcon->SetVisible(!(m_SocialIcon && m_SocialIcon->IsVisible()));
  if (m_RewardHolder) m_RewardHolder->SetVisible(save && save->GetAllowFacebook());
  CheckDownloads();
  if (m_Timer) {
    // The widget shows what it is given, so the text comes looked up.
    if (!save || save->CurrentLives >= save->MaxLives) m_Timer->SetTextW(lang::StrMan::Instance().GetString("LIVES_FULL", u""));
    else m_Timer->SetText(util::FormatMinutesSeconds(static_cast<int32_t>(save->GetLifeTimeLeft())));
  }
  if (m_Shop) {
    m_Shop->SetVisible(KL3Utils::GetProgressLevel() >= KL3Utils::GetConstantInt(&KL3GameConstants::UNLOCK_SHOP_LEVEL));
  }
}

void KL3MapState::RaiseDownloadNotice(int32_t kind) {
  if (m_DownloadNoticeRaised) return;
  m_DownloadNoticeRaised = true;
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) notices->Queue(kind);
}

void KL3MapState::CheckDownloads() {
  const int32_t progress = KL3Utils::GetProgressLevel();
  const int32_t last = progress > 1 ? progress - 1 : progress;
  const KL3MapRegionInfo* region = KL3Utils::FindMapRegionForLevel(last);
  const int32_t offered = KL3Utils::GetMaxOfferedRegionId();
  if (!region || !m_DownloadHolder) return;
  KL3Save* save = KL3Save::GetCurrent();
  if (save && save->IsContentUpdated()) {
    m_DownloadHolder->SetVisible(true);
    RaiseDownloadNotice(kNoteDownloadsComplete);
    return;
  }
  KL3DownloadManager* downloads = KL3Utils::GetDownloadManager();
  if (!downloads) {
    m_DownloadHolder->SetVisible(false);
    return;
  }
  m_DownloadHolder->SetVisible(downloads->CountActive() > 0);
  KL3DownloadManagerUI* screen = KL3Utils::GetDownloadScreen();
  if (region->m_RegionID == offered) {
    // The last region the server offers: the packs still missing, else news of more to come.
    if (downloads->HasMissingPaks()) {
      if (screen) screen->ClearPaks();
      m_DownloadHolder->SetVisible(true);
      RaiseDownloadNotice(kNoteDownloadOffered);
    } else if (save && save->IsComingSoonDue()) {
      save->RestartComingSoonTimer();
      RaiseDownloadNotice(kNoteComingSoon);
    }
    return;
  }
  // Half way through a region its successor's pack is offered, so it is there by the gate.
  if (last < region->m_FirstLevelID + (region->m_LastLevelID - region->m_FirstLevelID) / 2) {
    m_DownloadHolder->SetVisible(false);
    return;
  }
  const KL3MapRegionInfo* next = KL3Utils::FindNextMapRegion();
  if (!next) {
    m_DownloadHolder->SetVisible(true);
    return;
  }
  uint32_t size = 0;
  const std::string& pack = next->m_RequiredContentPak;
  if (!downloads->GetServerPakSize(pack, size) || downloads->IsPakInstalled(pack, size)) return;
  if (screen) screen->AddPak(pack);
  m_DownloadHolder->SetVisible(true);
  RaiseDownloadNotice(kNoteDownloadOffered);
}

bool KL3MapState::Tick(float dt) {
  // A map without a road would leave the player on a black screen; the
  // title says so instead. Between transitions only, so the way back is not
  // lost to the one running.
  if (m_Map && m_Map->GetWaypoints().Count() == 0 && !m_LeavingBrokenMap) {
    m_LeavingBrokenMap = true;
    KL3_LOG(MSG_ERROR, "The world map could not be loaded; back to the menu");
    gameflow::GameFlowManager::Instance().GoToState("fade", "menu", "", nullptr, nullptr);
    if (KL3App* app = KL3Utils::GetApp()) {
      app->PostNotice(u"", lang::StrMan::Instance().GetTextOr("MAP_LOAD_FAILED", "The world map could not be loaded."));
    }
  }
  if (KL3Server* server = KL3Utils::GetServer()) server->UpdateSessionTimer();
  if (m_Map) m_Map->Tick(dt);
  if (m_Settings) m_Settings->Tick(dt);
  UpdateWidgets();
  return UIState::Tick(dt);
}

void KL3MapState::RenderWorld() {
  if (m_Map) m_Map->Render(m_Map->GetScrollOffset(), m_Map->GetZoom());
}

bool KL3MapState::RenderBackHook() {
  RenderWorld();
  // The store's backdrop dims the map under its popup.
  if (m_Map) m_Map->GetSideMenu()->GetStoreUI()->Render();
  if (KL3Iap* iap = KL3Utils::GetIap()) iap->Render();
  return true;
}

void KL3MapState::KeyDown(const input::KeyState& key) {
  if (key.m_Code == kKeyEscape) {
    // The popup on top answers Escape as its back key (the store, the settings).
    gameflow::UIPopupManager::Instance().IsPopupActive(false, nullptr, true);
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
