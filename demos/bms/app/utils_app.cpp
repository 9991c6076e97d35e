#include "demos/bms/base/utils.h"

#include "demos/bms/base/notification_manager.h"

#include <algorithm>
#include <ctime>

#include "demos/bms/app/app.h"
#include "demos/bms/app/branding.h"
#include "demos/bms/app/cutscene_state.h"
#include "demos/bms/app/game_state.h"
#include "demos/bms/app/main_menu.h"
#include "demos/bms/app/map_state.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/level/pause_ui.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/map/map.h"
#include "demos/bms/menus/how_to_play_ui.h"
#include "demos/bms/menus/main_menu_settings_ui.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/server.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/store/store_ui.h"
#include "demos/bms/ui/notification_ui.h"
#include "demos/bms/ui/side_menu.h"
#include "engine/app/achievement_data.h"
#include "engine/app/game_app.h"
#include "engine/app/game_script.h"
#include "engine/cutscene/dialog_data.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/num/prob_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/disk.h"
#include "engine/util/logger.h"
#include "engine/util/saturate.h"
#include "engine/util/string_utils.h"

int64_t KL3UtilsHost::GetTime() { return static_cast<int64_t>(std::time(nullptr)); }

namespace {

KL3UtilsHost* g_Host = nullptr;
bool g_UnlockAll = false;

// Store offers and data records are walked in their load order: "first" is the lowest index.
template <typename Set, typename Match>
auto FindFirst(const Set& set, Match match) -> decltype(set.At(0)) {
  for (uint32_t i = 0; i < set.Count(); ++i) {
    if (match(*set.At(i))) return set.At(i);
  }
  return nullptr;
}

KL3IapInfo* FindOffer(int32_t logic, bool KL3IapInfo::*flag) {
  return FindFirst(KL3IapData::Instance(),
                   [&](const KL3IapInfo& offer) { return offer.m_Logic == logic && offer.*flag; });
}

bool IsUnlocked(KL3GameConstant KL3GameConstants::*constant) {
  return g_UnlockAll || KL3Utils::GetProgressLevel() >= KL3Utils::GetConstantInt(constant);
}

}  // namespace

namespace KL3Utils {

void SetHost(KL3UtilsHost* host) { g_Host = host; }
KL3UtilsHost* GetHost() { return g_Host; }

KL3GameConstants* GetGameConstants() { return g_Host ? g_Host->GetGameConstants() : nullptr; }

KL3App* GetApp() { return dynamic_cast<KL3App*>(GameApp::Instance()); }
KL3AppServices* GetAppServices() { return GetApp(); }
KL3Iap* GetIap() {
  if (GetApp()) return GetApp()->GetIap();
  return GetHost() ? GetHost()->GetStandInIap() : nullptr;
}
KL3EventTracker* GetEventTracker() { return GetApp() ? GetApp()->GetEventTracker() : nullptr; }
KL3Ads* GetAds() { return GetApp() ? GetApp()->GetAds() : nullptr; }
KL3UIManager* GetUIManager() { return GetApp() ? GetApp()->GetUIManager() : nullptr; }
KL3NotificationManager* GetNotificationManager() {
  if (GetApp()) return GetApp()->GetNotificationManager();
  return GetHost() != nullptr ? GetHost()->GetNotificationManager() : nullptr;
}

void QueueNotification(int32_t kind, const char* header, const char* body) {
  KL3NotificationManager* notices = GetNotificationManager();
  if (notices == nullptr) return;
  KL3NotificationDesc note(kind);
  note.m_HeaderKey = header;
  note.m_BodyKey = body;
  notices->Queue(note);
}
std::unique_ptr<KL3NotificationPopup> MakeNotificationPopup() { return std::make_unique<KL3NotificationUI>(); }
KL3DataConflictUI* GetDataConflictUI() { return GetApp() ? GetApp()->GetDataConflictUI() : nullptr; }
Achievements* GetAchievements() {
  if (GameApp::Instance()) return GameApp::Instance()->GetAchievements();
  return g_Host ? g_Host->GetStandInAchievements() : nullptr;
}
KL3Server* GetServer() { return g_Host ? g_Host->GetServer() : nullptr; }
KL3ServerCopy* GetServerCopy() { return GetServer(); }
KL3DownloadManager* GetDownloadManager() {
  if (GetApp()) return GetApp()->GetDownloadManager();
  return g_Host ? g_Host->GetStandInDownloadManager() : nullptr;
}
KL3DownloadManagerUI* GetDownloadScreen() {
  if (GetApp()) return GetApp()->GetDownloadScreen();
  return g_Host ? g_Host->GetStandInDownloadScreen() : nullptr;
}
void* GetRemoteServices() { return nullptr; }
bool HideWindowControls() { return false; }

const std::string& GetEmptyString() {
  static const std::string s_Empty;
  return s_Empty;
}

bool CopyFile(const std::string& source, const std::string& target) { return util::CopyFile(source, target); }

KL3Well* GetWell() {
  if (auto* state = dynamic_cast<KL3GameState*>(GetGameState()); state && state->GetWell()) return state->GetWell();
  return KL3Well::GetCurrent();
}

KL3WellUIFX* GetWellUIFX() {
  const KL3Well* well = GetWell();
  return well ? well->GetUIFX() : nullptr;
}

int32_t GetTurnsUsed() {
  const KL3Well* well = GetWell();
  return well ? well->GetTurnsUsed() : 0;
}

KL3LevelInfo* GetCurrentLevelInfo() {
  const KL3Well* well = GetWell();
  return well ? well->GetLevelInfo() : nullptr;
}

gameflow::GameState* GetGameState() { return gameflow::GameFlowManager::Instance().FindState("game"); }
gameflow::GameState* GetMapState() { return gameflow::GameFlowManager::Instance().FindState("map"); }
KL3StoreUI* GetStoreUI() {
  gameflow::GameState* current = gameflow::GameFlowManager::Instance().GetCurrentState();
  if (!current) return nullptr;
  KL3SideMenu* menu = nullptr;
  if (current == GetGameState()) {
    if (KL3WellUIFX* display = GetWellUIFX()) menu = display->GetSideMenu();
  } else if (current == GetMapState()) {
    auto* mapState = dynamic_cast<KL3MapState*>(current);
    if (KL3Map* map = mapState ? mapState->GetMap() : nullptr) menu = map->GetSideMenu();
  }
  return menu ? menu->GetStoreUI() : nullptr;
}

gameflow::GameState* GetMainMenuState() { return gameflow::GameFlowManager::Instance().FindState("menu"); }

KL3HowToPlayUI* GetHowToPlayUI() {
  const auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState());
  const KL3MainMenuSettingsUI* settings = menu ? menu->GetSettings() : nullptr;
  return settings ? settings->GetHowToPlayUI() : nullptr;
}

std::unique_ptr<KL3SideMenuStore> MakeSideMenuStore() { return std::make_unique<KL3StoreUI>(); }

void ShowHowToPlay(int32_t page, bool arrows) {
  if (KL3HowToPlayUI* help = GetHowToPlayUI()) help->Show(page, arrows);
}

bool AskLeaveLevel() {
  KL3WellUIFX* display = GetWellUIFX();
  KL3PauseUI* pause = display ? display->GetPauseUI() : nullptr;
  if (!pause) return false;
  pause->OnQuitLevel(0, nullptr);
  return true;
}

void CheckFriendBeaten() {
  if (KL3WellUIFX* display = GetWellUIFX()) display->CheckFriendBeaten();
}

bool ApplyOffer(KL3IapInfo* offer) {
  KL3Iap* iap = GetIap() ? GetIap() : KL3Iap::Active();
  if (offer == nullptr || iap == nullptr) return false;
  iap->ApplyOffer(offer);
  return true;
}

void HideRatingButton() {
  if (auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState())) menu->HideRatingButton();
}

KL3FacebookLoginUI* GetFacebookLoginUI() {
  auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState());
  return menu ? menu->GetSocialLogin() : nullptr;
}

void UpdateMapWaypointStates(bool silent) {
  if (KL3Map* map = GetMap()) map->UpdateWaypointStates(silent);
}

bool StartCutscene(const KL3CutsceneTriggerInfo& trigger) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  auto* state = dynamic_cast<KL3CutsceneState*>(flow.FindState(KL3CutsceneState::kName));
  if (!state || !state->Prepare(trigger)) return false;
  flow.GoToState("fade", KL3CutsceneState::kName, "", nullptr, nullptr);
  return true;
}

KL3Map* GetMap() {
  auto* mapState = dynamic_cast<KL3MapState*>(GetMapState());
  return mapState ? mapState->GetMap() : nullptr;
}

void StartLevel(int32_t levelID) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  auto* game = dynamic_cast<KL3GameState*>(flow.FindState(KL3GameState::kName));
  if (!game) return;
  game->SetLevel(levelID);
  if (flow.GetCurrentState() != game) flow.GoToState("fade", KL3GameState::kName, "", nullptr, nullptr);
}

void OnMapProfileChanged() {
  if (auto* map = dynamic_cast<KL3MapState*>(GetMapState())) map->OnProfileChanged();
}

void RefreshMenuBranding() {
  if (auto* menu = dynamic_cast<KL3MainMenuState*>(GetMainMenuState())) menu->RefreshBranding();
}

void SetMenuReturnLevel(int32_t levelID) { KL3MainMenuState::SetReturnLevel(levelID); }

bool AreLinksEnabled() { return KL3Branding::Instance().EnableURLs; }
const std::string& GetLanguageScreen() { return KL3Branding::Instance().LanguageScreen; }

void GenColorProbs(num::ProbSet& set, const int32_t* excluded, int32_t count) {
  const KL3Well* well = GetWell();
  if (well == nullptr) return;
  if (const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(well->m_LevelID)) {
    set.SetCount(KL3LevelInfo::kColorCount);
    for (uint32_t i = 0; i < static_cast<uint32_t>(KL3LevelInfo::kColorCount); ++i)
      set.SetWeight(i, info->m_Colors[i] ? 1.0f : 0.0f, true);
  } else {
    KL3_LOG(MSG_ERROR, "No info for level # ", well->m_LevelID);
    const uint32_t colors = static_cast<uint32_t>(std::max(well->m_ColorCount, 0));
    set.SetCount(colors);
    for (uint32_t i = 0; i < colors; ++i) set.SetWeight(i, 1.0f, true);
  }
  for (int32_t i = 0; excluded != nullptr && i < count; ++i)
    if (excluded[i] >= 0) set.SetWeight(static_cast<uint32_t>(excluded[i]), 0.0f, true);
  set.UpdateTotal();
}

void ClosePopup(gameflow::UIPopup* popup) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (!popup || !popups.Contains(popup)) return;
  ui::UIWidget* root = popup->m_Root;
  if (!root) return;
  popups.HidePopup(root->GetName(), 0, 0, false);
  if (ui::UIManager::IsAlive() && ui::UIManager::Instance().IsPanel(root)) {
    root->ClearEventHandlers(true);
    root->StopMovers();
  }
}

bool IsPopupShown(gameflow::UIPopup* popup, bool settled) {
  if (!popup || !gameflow::UIPopupManager::Instance().Contains(popup) || !popup->m_Root) return false;
  const ui::UIWidget* root = popup->m_Root;
  if (!settled) return root->IsVisible();
  return root->IsVisible() && !root->HasActiveMover();
}

bool IsPopupBusy(const gameflow::UIPopup* popup) {
  if (!popup) return false;
  return popup->m_Animator != nullptr || (popup->m_Root && popup->m_Root->HasActiveMover());
}

void SetShown(ui::UIWidget* widget, bool on) {
  if (widget) widget->SetVisible(on);
}

void SetWidgetFaded(ui::UIWidget* widget, bool faded, bool withChildren) {
  if (!widget) return;
  const float alpha = faded ? 0.3f : 1.0f;
  const auto fade = [alpha](ui::UIWidget* w) {
    w->SetColorF(1.0f, 1.0f, 1.0f, alpha);
    w->SetTextColorF(1.0f, 1.0f, 1.0f, alpha);
  };
  fade(widget);
  if (!withChildren) return;
  std::vector<ui::UIWidget*> all;
  widget->CollectChildren(all, true);
  for (ui::UIWidget* child : all) fade(child);
}

ui::UIWidget* FindVideoWidget(ui::UIWidget* panel, const std::string& name) {
  ui::UIWidget* child = panel ? panel->FindChild(name) : nullptr;
  return child && child->GetType() == ui::eWidgetKind::Video ? child : nullptr;
}

void ShowWidget(ui::UIWidget* widget, bool on) {
  if (!widget) return;
  if (on)
    widget->Show();
  else
    widget->Hide();
}

void SetAllStateImages(ui::UIWidget* widget, const std::string& image) {
  if (!widget) return;
  for (int32_t state = 0; state < 3; ++state) widget->SetStateImage(state, image);
}

bool IsAnyMouseButtonDown() {
  const input::Mouse& mouse = input::Mouse::Instance();
  for (const input::MouseInfo& m : mouse.m_Mice) {
    for (const input::ButtonState& b : m.m_Buttons) {
      if (b.m_Down) return true;
    }
  }
  return false;
}

float GetConstant(KL3GameConstant KL3GameConstants::*constant) {
  const KL3GameConstants* constants = GetGameConstants();
  // A registered handle always has a text half, if only an empty one.
  if (constants && (constants->*constant).GetString()) return (constants->*constant).GetFloat();
  for (const KL3GameConstants::Descriptor& d : KL3GameConstants::Descriptors()) {
    if (d.m_Handle == constant) return d.m_Default;
  }
  return 0.0f;
}

int32_t GetConstantInt(KL3GameConstant KL3GameConstants::*constant) {
  return util::SaturateToInt(GetConstant(constant));
}

int64_t GetSecondsPerMinute() { return 60; }
int64_t GetSecondsPerHour() { return 3600; }
int64_t GetSecondsPerDay() { return 86400; }
int64_t GetTime() { return g_Host ? g_Host->GetTime() : static_cast<int64_t>(std::time(nullptr)); }
int32_t GetIntMax() { return 2147483647; }

bool IsUnlockAll() { return g_UnlockAll; }
void SetUnlockAll(bool on) { g_UnlockAll = on; }

int32_t GetProgressLevel() {
  KL3Save* save = KL3Save::GetCurrent();
  return save ? save->GetProgressLevel() : 1;
}

bool IsTurnsBundleUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_TURNS_BUNDLE); }
bool IsSetPathUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_SET_PATH); }
bool IsWildTokenUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_WILD_TOKEN); }
bool IsBombTokenUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_BOMB_TOKEN); }
bool IsSlashTokenUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_SLASH_TOKEN); }
bool IsSpellChargeUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_SPELL_CHARGE); }
bool IsCameraScrollUnlocked() { return IsUnlocked(&KL3GameConstants::UNLOCK_CAMERA_SCROLL); }

KL3MapRegionInfo* FindMapRegionInfo(const std::string& name) {
  // Regions are keyed by the case-blind hash of their name, the first of a name kept.
  return KL3MapRegionData::Instance().FindByName(num::HashedName(name));
}

KL3MapRegionInfo* FindMapRegionByContentPak(const std::string& pack) {
  return FindFirst(KL3MapRegionData::Instance(),
                   [&](const KL3MapRegionInfo& r) { return r.m_RequiredContentPak == pack; });
}

KL3MapRegionInfo* FindMapRegionForLevel(int32_t levelID) {
  const KL3MapRegionData& regions = KL3MapRegionData::Instance();
  KL3MapRegionInfo* furthest = nullptr;
  for (uint32_t i = 0; i < regions.Count(); ++i) {
    KL3MapRegionInfo* region = regions.At(i);
    if (region->m_FirstLevelID <= levelID && region->m_LastLevelID >= levelID) return region;
    if (!furthest || region->m_LastLevelID > furthest->m_LastLevelID) furthest = region;
  }
  return furthest;
}

KL3MapRegionInfo* FindNextMapRegion() {
  const int32_t progress = GetProgressLevel();
  const KL3MapRegionInfo* region = FindMapRegionForLevel(progress > 1 ? progress - 1 : progress);
  if (!region) return nullptr;
  const int32_t next = region->m_RegionID + 1;
  return FindFirst(KL3MapRegionData::Instance(), [next](const KL3MapRegionInfo& r) { return r.m_RegionID == next; });
}

int32_t GetMaxOfferedRegionId() {
  // With a download manager only the regions whose pack the server lists count.
  const KL3DownloadManager* downloads = GetDownloadManager();
  int32_t highest = 0;
  const KL3MapRegionData& regions = KL3MapRegionData::Instance();
  for (uint32_t i = 0; i < regions.Count(); ++i) {
    const KL3MapRegionInfo* region = regions.At(i);
    uint32_t size = 0;
    if (downloads && !downloads->GetServerPakSize(region->m_RequiredContentPak, size)) continue;
    highest = std::max(highest, region->m_RegionID);
  }
  return highest;
}

bool IsLevelAwaitingContent(int32_t levelID) {
  const KL3MapRegionInfo* region = FindFirst(KL3MapRegionData::Instance(), [levelID](const KL3MapRegionInfo& r) {
    return r.m_FirstLevelID <= levelID && r.m_LastLevelID >= levelID;
  });
  if (!region || region->m_RequiredContentPak.empty()) return false;
  const KL3LevelInfo* level = KL3LevelData::Instance().FindByID(levelID);
  return !level || !level->HasBoardFile();
}

KL3GateInfo* FindGateInfoByQuestLevel(int32_t levelID) {
  return FindFirst(KL3GateData::Instance(), [levelID](const KL3GateInfo& gate) {
    return std::find(gate.m_QuestIDs.begin(), gate.m_QuestIDs.end(), levelID) != gate.m_QuestIDs.end();
  });
}

bool IsGateReached(const KL3GateInfo* gate) {
  if (!gate) return false;
  KL3Save* save = KL3Save::GetCurrent();
  if (save) save->GetOrCreateGateData(gate->m_ID);
  const KL3MapRegionInfo* previous = FindMapRegionInfo(gate->m_PreviousRegion);
  return previous && previous->m_LastLevelID < GetProgressLevel();
}

KL3IapInfo* FindRewardIap(int32_t logic) { return FindOffer(logic, &KL3IapInfo::m_HasReward); }
KL3IapInfo* FindDailyGameRewardIap(int32_t logic) { return FindOffer(logic, &KL3IapInfo::m_IsValidDailyGameReward); }
KL3IapInfo* FindFriendInviteRewardIap(int32_t logic) {
  return FindOffer(logic, &KL3IapInfo::m_IsValidFriendInviteReward);
}
KL3IapInfo* FindChallengeRewardIap(int32_t logic) { return FindOffer(logic, &KL3IapInfo::m_IsValidChallengeReward); }
KL3IapInfo* FindSinglePurchaseIap(int32_t logic) { return FindOffer(logic, &KL3IapInfo::m_IsValidSinglePurchase); }

KL3IapInfo* FindRewardIapByLogicName(const std::string& logicName) {
  return FindRewardIap(KL3IapData::ParseLogic(logicName));
}

KL3IapInfo* FindIapByProductId(const std::string& productID) {
  return FindFirst(KL3IapData::Instance(), [&](const KL3IapInfo& offer) { return offer.m_ProductID == productID; });
}

bool IsBundleLogic(int32_t logic) { return logic == eIapLogic::Bundle2 || logic == eIapLogic::Bundle3; }

const int32_t* GetSpellColors(int32_t& count) {
  static constexpr int32_t kColors[] = {1, 2, 4, 3, 0};
  count = static_cast<int32_t>(std::size(kColors));
  return kColors;
}

int32_t BlockColorFromName(const std::string& name) {
  const auto& names = KL3LevelInfo::ColorNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (util::EqualsIgnoreCase(name, names[i])) return static_cast<int32_t>(i);
  }
  return 2;
}

bool HasSpellVariantsOfColor(int32_t level, int32_t color) {
  const KL3SpellData& spells = KL3SpellData::Instance();
  int32_t usable = 0;
  for (uint32_t i = 0; i < spells.Count() && usable < 2; ++i) {
    const KL3SpellInfo* spell = spells.At(i);
    if (spell->m_LevelUnlock <= level && BlockColorFromName(spell->m_Color.m_Name) == color) ++usable;
  }
  return usable >= 2;
}

bool HasSpellChoiceAtLevel(int32_t level) {
  int32_t count = 0;
  const int32_t* colors = GetSpellColors(count);
  return std::any_of(colors, colors + count, [level](int32_t color) { return HasSpellVariantsOfColor(level, color); });
}

void CollectActiveSpells(std::vector<KL3SpellInfo*>& out, int32_t level) {
  const KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  int32_t count = 0;
  const int32_t* colors = GetSpellColors(count);
  for (int32_t i = 0; i < count; ++i) {
    KL3SpellInfo* spell = save->GetActiveSpell(colors[i], level);
    if (spell && spell->m_LevelUnlock <= level) out.push_back(spell);
  }
}

bool UnlockLevel(int32_t levelID) {
  KL3Save* save = KL3Save::GetCurrent();
  LevelData* level = save ? save->GetOrCreateLevelData(levelID) : nullptr;
  if (!level) return false;
  save->SetLevelState(level, eLevelState::OneStar);
  const KL3TutorialData& steps = KL3TutorialData::Instance();
  for (uint32_t i = 0; i < steps.Count(); ++i) {
    const KL3TutorialInfo* step = steps.At(i);
    if (step->m_LevelID != levelID || step->m_Type != eTutorialType::AddReward) continue;
    const KL3IapInfo* offer = FindRewardIap(step->m_Reward);
    if (offer && !save->HasReward(offer->m_ID)) save->AddReward(offer->m_ID);
  }
  return true;
}

void ReloadAllData() {
  // The board's and the cutscenes' data sets join this list as they come;
  // each is loaded and its script state closed.
  KL3LevelData::Instance().LoadData();
  KL3GateData::Instance().LoadData();
  KL3MapRegionData::Instance().LoadData();
  KL3GameEffectData::Instance().LoadData();
  KL3SpellData::Instance().LoadData();
  KL3WalkerData::Instance().LoadData();
  KL3ProjectileData::Instance().LoadData();
  KL3SpawnerData::Instance().LoadData();
  KL3ScoringData::Instance().LoadData();
  KL3TutorialData::Instance().LoadData();
  KL3IapData::Instance().LoadData();
  KL3CutsceneTriggerData::Instance().LoadData();
  cutscene::DialogSceneData::Instance().LoadData();
  cutscene::DialogCharAnimData::Instance().LoadData();
  AchievementData::Instance().LoadData();
  AchievementTriggerData::Instance().LoadData();
}

const std::vector<std::string>& GetOfferedLanguages() {
  static const std::vector<std::string> languages = {
      "portuguese", "dutch",   "english",    "french",     "german",
      "italian",    "spanish", "brazilian_portuguese", "tagalog", "bisaya",
      "thai",       "indonesian", "malay",   "vietnamese", "chinese_simplified",
      "chinese_traditional", "japanese", "korean"};
  return languages;
}

bool IsOfferedLanguage(const std::string& name) {
  const auto& offered = GetOfferedLanguages();
  return std::find(offered.begin(), offered.end(), name) != offered.end();
}

std::string GetLanguage() {
  if (!g_Host) return "english";
  const KL3Save* save = KL3Save::GetCurrent();
  const std::string chosen = save ? save->GetLanguageOverride() : std::string();
  if (chosen.empty()) {
    // The system's name becomes part of a path too.
    const std::string system = g_Host->GetSystemLanguage();
    return IsOfferedLanguage(system) ? system : "english";
  }
  // The name comes from the save file and becomes part of a path: only the game's own names do.
  if (IsOfferedLanguage(chosen)) return chosen;
  KL3_LOG(MSG_BADDATA, "The saved language is not one the game offers: ", chosen);
  return "english";
}

void ApplyLanguage() {
  GameApp* app = GameApp::Instance();
  if (GameScript* script = app ? app->GetScriptAPI() : nullptr) script->SetupLanguage(GetLanguage(), "");
}

}  // namespace KL3Utils
