// The game's cheat commands, group by group in the order the board lists
// them. Each is a label function: asked with perform false it only names
// itself; with perform true it acts first. A command whose target (a board,
// its display, the constants, a service) is missing does nothing and still
// names itself.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "demos/bms/base/app_services.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/editor/game_cheats.h"
#include "demos/bms/editor/split_tool.h"
#include "demos/bms/gamedata/app_parameters.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/level/level_state_link.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/map/map.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/download_manager_ui.h"
#include "demos/bms/social/server.h"
#include "engine/app/achievements.h"
#include "engine/app/game_app.h"
#include "engine/app/game_script.h"
#include "engine/gameflow/game_state.h"
#include "engine/render/graphics.h"
#include "engine/script/script_constants.h"
#include "engine/util/logger.h"

namespace {

using Label = std::string;

// Stores the text in the caller's string and returns that same string, so a command can act and
// name itself in one return statement.
Label& Named(Label& label, const char* text) { return label = text; }

// The user pointer is the board for the rows marked m_TakesBoard and null for the others, so
// commands test it before they call this.
KL3GameCheats* Self(void* user) { return static_cast<KL3GameCheats*>(user); }

// The result can be null, which is why the commands check it next to perform. The lookup itself
// also runs when only the label is wanted, and it changes nothing.
KL3Save* Save() { return KL3Save::GetCurrent(); }

// The commands that reach a part this build lacks say so once per press.
void Absent(bool perform, const char* what) {
  if (perform) KL3_LOG(MSG_WARNING, "Cheat: ", what, " is not part of this build");
}

// ---- language ----

// The row shows the language as written on it; the script layer takes the name.
template <const char* Language, const char* Shown>
Label& SetLanguage(Label& label, bool perform, void*) {
  if (perform) {
    GameApp* app = GameApp::Instance();
    // Without an application or a script layer the language stays as it is, and the row still
    // shows its text.
    if (GameScript* script = app ? app->GetScriptAPI() : nullptr) script->SetupLanguage(Language, "");
  }
  return label = Shown;
}

// Named arrays, because a string literal cannot be a template argument. Each language has one
// array for the script layer and one for the row.
constexpr char kEnglish[] = "english";
constexpr char kEnglishShown[] = "English";
constexpr char kFrench[] = "french";
constexpr char kFrenchShown[] = "French";
constexpr char kGerman[] = "german";
constexpr char kGermanShown[] = "German";
constexpr char kItalian[] = "italian";
constexpr char kItalianShown[] = "Italian";
constexpr char kSpanish[] = "spanish";
constexpr char kSpanishShown[] = "Spanish";
// Used for both template arguments, so the row shows the same text that the script layer receives.
constexpr char kBrazilian[] = "BRAZILIAN_PORTUGUESE";

// ---- profile ----

Label& ResetLives(Label& label, bool perform, void*) {
  // The lives are set to the profile's own MaxLives, not to a fixed number.
  if (KL3Save* save = Save(); perform && save) save->SetLives(save->MaxLives);
  return Named(label, "reset lifes");
}

Label& ResetProfile(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) save->Reset(false);
  return Named(label, "reset profile");
}

Label& ResetCutscenes(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) save->TriggeredCutscenes.clear();
  return Named(label, "reset cutscenes");
}

Label& ResetTutorials(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) {
    save->TriggeredTutorials.clear();
    save->TutorialsState.clear();
    // The rewards go together with the tutorials, so this command includes what ResetRewards does.
    save->Rewards.clear();
  }
  return Named(label, "reset tutorials");
}

Label& ResetRewards(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) save->Rewards.clear();
  return Named(label, "reset rewards");
}

Label& UnlockAllFeatures(Label& label, bool perform, void*) {
  if (perform) {
    // The flag flips with each press. The loop below does not look at the flag: it adds the
    // rewards of the offers that have one whichever way it went.
    KL3Utils::SetUnlockAll(!KL3Utils::IsUnlockAll());
    if (KL3Save* save = Save()) {
      const KL3IapData& offers = KL3IapData::Instance();
      for (uint32_t i = 0; i < offers.Count(); ++i) {
        if (offers.At(i)->m_HasReward) save->AddReward(offers.At(i)->m_ID);
      }
    }
  }
  return Named(label, "unlock all features");
}

Label& UnlockAllGates(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) {
    // Walks the game's gate records rather than the profile's. GetOrCreateGateData then makes the
    // missing entries, so gates the profile has not met yet get their key too.
    const KL3GateData& gates = KL3GateData::Instance();
    for (uint32_t i = 0; i < gates.Count(); ++i) {
      if (GateData* gate = save->GetOrCreateGateData(gates.At(i)->m_ID)) gate->SetHasKey(true);
    }
  }
  return Named(label, "unlock all gates");
}

Label& LockAllGates(Label& label, bool perform, void*) {
  KL3Save* save = Save();
  if (perform && save) {
    // The profile goes back to level 1 with no quest wait and no unlocked regions before the gates
    // lose their keys.
    save->SetLastVisitedLevel(1, false);
    save->SkipQuestRecharge();
    save->UnlockedRegions.clear();
    const KL3GateData& gates = KL3GateData::Instance();
    for (uint32_t i = 0; i < gates.Count(); ++i) {
      if (GateData* gate = save->GetOrCreateGateData(gates.At(i)->m_ID)) {
        gate->SetHasKey(false);
        // A gate can also hold friends in its slots. They are emptied along with the key, so the
        // gate starts without help.
        for (int32_t slot = 0; slot < GateData::GetFriendSlotCount(); ++slot) gate->SetFriendSlot(slot, "");
      }
      for (int32_t id = 0; id <= 2; ++id) {
        LevelData* level = save->GetOrCreateLevelData(id);
        if (!level) continue;
        *level = LevelData();
        // The assignment above wipes the whole record, its id included. The id is written back so
        // that the entry made for level 2, for example, is still level 2 afterwards.
        level->LevelID = id;
        level->IsSyncronizedWithDB = true;
      }
    }
  }
  return Named(label, "lock all gates");
}

Label& ResetQuestTimer(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) save->SkipQuestRecharge();
  return Named(label, "reset quest timer");
}

Label& ResetAchievements(Label& label, bool perform, void*) {
  if (Achievements* achievements = KL3Utils::GetAchievements(); perform && achievements) achievements->ResetAll();
  return Named(label, "reset achievements");
}

Label& ShowAchievements(Label& label, bool perform, void*) {
  if (Achievements* achievements = KL3Utils::GetAchievements(); perform && achievements) achievements->OpenScreen();
  return Named(label, "show achievements");
}

// For rows that only show a text. Perform is ignored, so a press has no effect.
template <const char* Text>
Label& Nothing(Label& label, bool, void*) {
  return label = Text;
}

constexpr char kShowOnlineAchievements[] = "show online achievements";

Label& UnlockAllLevels(Label& label, bool perform, void*) {
  KL3Save* save = Save();
  // Asked for the name only, or without a profile, the command returns before it touches the map.
  if (!perform || !save) return Named(label, "unlock all levels");
  KL3Map* map = KL3Utils::GetMap();
  // The former state is remembered and put back at the end, so a map that was already muted stays
  // muted. The map may be missing; the levels and gates are unlocked all the same.
  const bool muted = map && map->m_MuteEvents;
  // Unlocking queues no map events while the map is held back.
  if (map) map->m_MuteEvents = true;
  // The ids are copied first, so the unlocking loop does not depend on save->Levels staying
  // unchanged while UnlockLevel runs. Entries with an id of zero or less are left out.
  std::vector<int32_t> ids;
  for (const auto& level : save->Levels) {
    if (level && level->LevelID > 0) ids.push_back(level->LevelID);
  }
  for (const int32_t id : ids) KL3Utils::UnlockLevel(id);
  // Only gates the profile already has an entry for; UnlockAllGates is the command that creates
  // the missing ones.
  for (const auto& gate : save->Gates) {
    if (gate) gate->SetHasKey(true);
  }
  if (map) {
    // The waypoints are brought up to date while the map is still muted. Restoring the flag first
    // would let this update queue events.
    map->UpdateWaypointStates(true);
    map->m_MuteEvents = muted;
  }
  return Named(label, "unlock all levels");
}

Label& DrainLives(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) save->SetLives(0);
  return Named(label, "drain lifes");
}

Label& ResetInviteRewards(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) {
    save->NotifiedInviteRewards.clear();
    save->InviteLivesUnclaimed.clear();
    save->InviteFriendLivesCache.clear();
    save->ClaimedInviteRewards.clear();
    save->MarkDirty();
  }
  return Named(label, "reset invite rewards");
}

// ---- game ----

Label& ClearTilesMode(Label& label, bool perform, void*) {
  KL3Well* well = KL3Utils::GetWell();
  // Outside a level there is no mode to switch, so the row explains itself instead of naming an
  // action.
  if (!well) return Named(label, "clear tiles works only inside a level");
  // The label is chosen before the switch. With the mode off, a press returns "clear tiles enable"
  // and turns it on; the next query returns "clear tiles disable".
  Named(label, well->m_TileClearMode ? "clear tiles disable" : "clear tiles enable");
  if (perform) well->m_TileClearMode = !well->m_TileClearMode;
  return label;
}

// Free, unlike the store's refill: no spell charge is spent and no sound plays.
// The six spell logics are kinds 0 (ClearTile) to 5 (Summon); a slot of any
// other logic (kind 6) stays as it is.
Label& RefillSpells(Label& label, bool perform, void*) {
  constexpr int32_t kSpellLogicKinds = 6;
  if (KL3WellUIFX* display = KL3Utils::GetWellUIFX(); perform && display) {
    for (int32_t kind = 0; kind < kSpellLogicKinds; ++kind) display->RefillSpellsOfKind(kind);
  }
  return Named(label, "refill spells");
}

// The result shows under a closed board.
Label& ForceLose(Label& label, bool perform, void* user) {
  if (KL3Well* well = KL3Utils::GetWell(); perform && well) {
    well->ForceLose();
    // The outcome does not depend on the board: without a user pointer the level is still lost,
    // and just the closing is left out.
    if (user) Self(user)->ScheduleClose();
  }
  return Named(label, "force lose");
}

Label& ForceWin(Label& label, bool perform, void* user) {
  if (KL3Well* well = KL3Utils::GetWell(); perform && well) {
    well->ForceWin();
    if (user) Self(user)->ScheduleClose();
  }
  return Named(label, "force win");
}

Label& AddTurns(Label& label, bool perform, void*) {
  // Adds to the turns that are left: 3 become 13. LastTurn below sets the number instead.
  if (KL3Well* well = KL3Utils::GetWell(); perform && well) well->AddTurns(10);
  return Named(label, "add turns");
}

Label& LastTurn(Label& label, bool perform, void*) {
  if (KL3Well* well = KL3Utils::GetWell(); perform && well) well->SetTurnsLeft(1);
  return Named(label, "last turn");
}

Label& KillAllCritters(Label& label, bool perform, void*) {
  if (KL3Well* well = KL3Utils::GetWell(); perform && well) well->KillAllEnemies();
  return Named(label, "kill all critters");
}

Label& ReloadScripts(Label& label, bool perform, void* user) {
  // Works only inside a level. Anywhere else a press reloads nothing.
  if (!perform || !KL3Utils::GetWell()) return Named(label, "reload scripts");
  // The data is reloaded first, because the steps after it build on it: the board's level list is
  // refreshed, and then the running level is set again.
  KL3Utils::ReloadAllData();
  if (user) Self(user)->RefreshLevelList();
  // The cast gives null for a game state that is not a level's, and the level is then not set
  // again.
  if (auto* game = dynamic_cast<KL3LevelStateLink*>(KL3Utils::GetGameState())) game->SetLevel(game->GetCurrentLevel());
  if (KL3GameConstants* constants = KL3Utils::GetGameConstants()) constants->RegisterDefaults();
  return Named(label, "reload scripts");
}

Label& TurnTokens(Label& label, bool perform, void*) {
  KL3GameConstants* constants = KL3Utils::GetGameConstants();
  // This is the state before the press. The label, the new value of the constant and the offers
  // below all follow from it, so it must be read before SetFloat.
  const bool enabled = constants && constants->ENABLE_TURN_TOKENS.GetInt() != 0;
  Named(label, enabled ? "disable turn tokens" : "enable turn tokens");
  if (!perform || !constants) return label;
  constants->ENABLE_TURN_TOKENS.SetFloat(enabled ? 0.0f : 1.0f);
  const KL3IapData& offers = KL3IapData::Instance();
  for (uint32_t i = 0; i < offers.Count(); ++i) {
    KL3IapInfo* offer = offers.At(i);
    // Offers not marked for single purchase keep their validity in both directions.
    if (!offer->m_IsValidSinglePurchase) continue;
    // Turn tokens replace buying turns outright by the turns bonus.
    if (offer->m_Logic == eIapLogic::AddTurns) offer->m_IsValidIAP = enabled;
    // Exactly one of the two kinds is on sale after a press. Switching the tokens on (enabled was
    // false) makes AddTurns offers invalid and TurnsBonus offers valid; the next press reverses
    // both.
    if (offer->m_Logic == eIapLogic::TurnsBonus) offer->m_IsValidIAP = !enabled;
  }
  return label;
}

Label& ClearAllTiles(Label& label, bool perform, void*) {
  KL3Well* well = KL3Utils::GetWell();
  if (perform && well) {
    for (int32_t x = 0; x < well->GetWidth(); ++x) {
      for (int32_t y = 0; y < well->GetHeight(); ++y) {
        // Cells without a block are passed over, and so are cells without a tile. On the rest
        // layer 0 is set directly, with no move played.
        if (!well->GetBlock(x, y)) continue;
        if (KL3Tile* tile = well->m_Tiles.GetTile(x, y)) tile->SetLayer(0, false);
      }
    }
  }
  return Named(label, "clear all tiles");
}

Label& AddScore(Label& label, bool perform, void*) {
  if (KL3WellUIFX* display = KL3Utils::GetWellUIFX(); perform && display) display->AddScore(100000, false);
  return Named(label, "add score");
}

Label& RemoveScore(Label& label, bool perform, void*) {
  if (KL3WellUIFX* display = KL3Utils::GetWellUIFX(); perform && display) {
    // There is no setter in use here, so the present score is added with its sign turned: at 2500
    // the command adds -2500 and leaves 0.
    display->AddScore(-display->GetScore(), false);
  }
  return Named(label, "remove score");
}

Label& AddPowerups(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) {
    // These calls set the stock and do not add to it: 20 becomes 100, and 140 becomes 100 as well.
    save->SetBombBundles(100);
    save->SetSpellCharges(100);
    save->SetWildBundles(100);
    save->SetRowBundles(100);
  }
  return Named(label, "add powerups");
}

Label& OpenMinimap(Label& label, bool perform, void*) {
  Absent(perform, "the in-level minimap popup");
  return Named(label, "open minimap");
}

// ---- levels ----

Label& SelectLevel(Label& label, bool perform, void* user) {
  if (perform && user) {
    // Needs the board, since the level selection belongs to it. The selection is shown and the
    // board is marked closed at once, without ScheduleClose.
    Self(user)->GetLevelSelect().Show();
    Self(user)->m_IsOpen = false;
  }
  return Named(label, "select level");
}

Label& BigBadLevel(Label& label, bool perform, void* user) {
  constexpr int32_t kBigBadLevel = 221;
  // The level is looked up first. When the loaded level data has no such id, the press starts
  // nothing and the board stays open.
  if (perform && KL3LevelData::Instance().FindByID(kBigBadLevel)) {
    KL3Utils::StartLevel(kBigBadLevel);
    if (user) Self(user)->ScheduleClose();
  }
  return Named(label, "Big Bad level");
}

Label& ReloadShaders(Label& label, bool perform, void*) {
  if (Graphics* graphics = Graphics::Instance(); perform && graphics) graphics->LoadShaderPackages();
  return Named(label, "Reload shader packages");
}

// ---- debug ----

Label& CrashBuild(Label& label, bool perform, void*) {
  // The crash reporter's handler takes it as it takes a stray access.
  if (perform) std::raise(SIGSEGV);
  return Named(label, "crash build");
}

// One body serves both rows. Each row sets its own state rather than switching, so pressing the
// same one twice changes nothing more.
template <bool On>
Label& VerboseLog(Label& label, bool perform, void*) {
  if (KL3AppServices* app = KL3Utils::GetAppServices(); perform && app) app->SetVerboseLogging(On);
  return Named(label, On ? "log verbose enable" : "log verbose disable");
}

// Texts for rows built on Nothing: they appear on the board and do nothing when pressed.
constexpr char kGameCenterNotify[] = "show gamecenter ach notify";
constexpr char kAchievementList[] = "show achievement list";
constexpr char kEmailLog[] = "email log";
constexpr char kTestNannigans[] = "test nannigans";
constexpr char kRequestAd[] = "request ad";
constexpr char kIsAdAvailable[] = "is ad available?";
constexpr char kIsOfferAvailable[] = "is iap offer available?";
constexpr char kShowAd[] = "show ad";
constexpr char kDeprecated[] = "deprecated";

Label& ExportParameters(Label& label, bool perform, void*) {
  KL3AppServices* app = KL3Utils::GetAppServices();
  // The chain ends in null when the services or their parameters are missing, and then nothing is
  // exported.
  if (KL3AppParameters* parameters = app ? app->GetParameters() : nullptr; perform && parameters) {
    if (!parameters->ExportParameters()) KL3_LOG(MSG_ERROR, "Cheat: the tuning export was not written");
  }
  return Named(label, "export varuderu parameters");
}

Label& TestNotify(Label& label, bool perform, void*) {
  // Queues one notification with fixed texts, to look at how it is displayed.
  constexpr int32_t kTestKind = 34;
  KL3NotificationManager* notices = KL3Utils::GetNotificationManager();
  if (perform && notices) {
    KL3NotificationDesc desc(kTestKind);
    const KL3Save* save = Save();
    if (const FriendData* me = save ? save->GetMyFriendData() : nullptr) {
      // A player without an avatar image gets "userimg". Without friend data for the player the
      // icon keeps what the description's constructor gave it.
      desc.m_Icon = me->GetAvatarImage().empty() ? "userimg" : me->GetAvatarImage();
    }
    desc.m_HeaderKey = "Test";
    desc.m_BodyKey = "Test";
    notices->Queue(desc);
  }
  return Named(label, "test notify");
}

Label& ShowRating(Label& label, bool perform, void*) {
  Absent(perform, "the rating popup");
  return Named(label, "show rating");
}

// ---- content ----

KL3DownloadManager* Downloads() { return KL3Utils::GetDownloadManager(); }

// Does nothing when the services or the screen are missing; a download asked for before is not
// affected.
void ShowDownloadScreen() {
  KL3AppServices* app = KL3Utils::GetAppServices();
  if (KL3DownloadManagerUI* screen = app ? app->GetDownloadScreen() : nullptr) screen->Show();
}

// Leaves the label alone. The wrappers RequestPak2 and RequestPak3 call it for the action and then
// write their own text.
template <const char* Pack>
Label& RequestPak(Label& label, bool perform, void*) {
  if (KL3DownloadManager* downloads = Downloads(); perform && downloads) {
    // The installation is requested before the screen opens. Without a download manager neither
    // happens, so no screen appears for a download that was not requested.
    downloads->InstallPak(Pack);
    ShowDownloadScreen();
  }
  return label;
}

// The counterpart of RequestPak, which likewise leaves the label to its wrappers. It opens no
// screen.
template <const char* Pack>
Label& ErasePak(Label& label, bool perform, void*) {
  if (KL3DownloadManager* downloads = Downloads(); perform && downloads) downloads->ErasePak(Pack);
  return label;
}

// The pack names are fixed here once and shared by the request and erase commands, so both act on
// the same pack.
constexpr char kPak2[] = "academy_pak2";
constexpr char kPak3[] = "deepgloom_pak3";

Label& RequestPak2(Label& label, bool perform, void* user) {
  RequestPak<kPak2>(label, perform, user);
  return Named(label, "request pak2");
}
Label& RequestPak3(Label& label, bool perform, void* user) {
  RequestPak<kPak3>(label, perform, user);
  return Named(label, "request pak3");
}
Label& ErasePak2(Label& label, bool perform, void* user) {
  ErasePak<kPak2>(label, perform, user);
  return Named(label, "erase pak2");
}
Label& ErasePak3(Label& label, bool perform, void* user) {
  ErasePak<kPak3>(label, perform, user);
  return Named(label, "erase pak3");
}

Label& EraseMetadata(Label& label, bool perform, void*) {
  if (KL3DownloadManager* downloads = Downloads(); perform && downloads) downloads->ResetContentLists();
  return Named(label, "erase metadata");
}

Label& DownloadAllContent(Label& label, bool perform, void*) {
  // Same order as RequestPak, but the download manager itself works out which packs are missing.
  if (KL3DownloadManager* downloads = Downloads(); perform && downloads) {
    downloads->InstallMissingPaks();
    ShowDownloadScreen();
  }
  return Named(label, "download all content");
}

Label& EraseContent(Label& label, bool perform, void*) {
  if (KL3DownloadManager* downloads = Downloads(); perform && downloads) downloads->EraseContent();
  return Named(label, "erase content");
}

// ---- character skins ----

template <int Skin>
Label& CharacterSkin(Label& label, bool perform, void*) {
  // A table of pointers to members, so one body can serve the four constants. Skin counts from 0:
  // CharacterSkin<0> reads CHARACTER_SKIN_1. It must stay within 0 to 3, the size of the table.
  KL3GameConstant KL3GameConstants::*const skins[] = {&KL3GameConstants::CHARACTER_SKIN_1,
                                                      &KL3GameConstants::CHARACTER_SKIN_2,
                                                      &KL3GameConstants::CHARACTER_SKIN_3,
                                                      &KL3GameConstants::CHARACTER_SKIN_4};
  KL3GameConstants* constants = KL3Utils::GetGameConstants();
  const char* value = constants ? (constants->*skins[Skin]).GetString() : nullptr;
  // The row shows the constant's own value. The null check is needed because a std::string must
  // not be assigned from a null pointer.
  label = value ? value : "";
  KL3Well* well = KL3Utils::GetWell();
  // Acts only in a level whose player is a KL3Walker, and only when the constant has a string. The
  // value on the row is also the animation prefix.
  if (auto* hero = well ? dynamic_cast<KL3Walker*>(well->m_Player) : nullptr; perform && hero && value) {
    hero->SetAnimPrefix(value);
  }
  return label;
}

// ---- server ----

Label& ResetGifts(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) {
    // The accumulator is set to the full recharge constant, not to zero. The cast drops a
    // fraction: 90.5 is stored as 90.
    save->GiftsAccumulator = static_cast<int64_t>(KL3Utils::GetConstant(&KL3GameConstants::GIFT_RECHARGE_SPEED));
  }
  return Named(label, "reset gifts");
}

// The save keeps no life-gift caches to clear.
constexpr char kClearLifeGiftCaches[] = "clear life gift caches";

// The second argument follows the first: the link row passes true and 1, the unlink row false and
// 0.
template <bool Link>
Label& Facebook(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) save->SetAllowFacebook(Link, Link ? 1 : 0);
  return Named(label, Link ? "facebook link" : "facebook unlink");
}

Label& GetCsActions(Label& label, bool perform, void*) {
  if (KL3Server* server = KL3Utils::GetServer(); perform && server) server->CsToolConsumeActionsAll();
  return Named(label, "get cs actions");
}

// The two address sets are named after who runs them.
constexpr const char* kDevelopmentSetName = "vendrel";
// The label below shows the name of the set that the next press switches to, not of the one in
// use.
constexpr const char* kProductionSetName = "brindlemoorwest";

Label& SwitchServer(Label& label, bool perform, void*) {
  KL3GameConstants* constants = KL3Utils::GetGameConstants();
  // Without the constants there is no mode to read or change, so the row says so and the profile
  // and server are left alone.
  if (!constants) return Named(label, "no const");
  using Mode = KL3GameConstants::eServiceMode;
  if (perform) {
    // Any mode other than production switches to production, so repeated presses alternate between
    // the two sets.
    if (constants->GetServiceMode() == Mode::Production) {
      constants->UseDevelopmentServices();
    } else {
      constants->UseProductionServices();
    }
    if (KL3Save* save = Save()) {
      // The Facebook permission and the installation id belong to the set that was just left. They
      // are cleared before the connection is reset, so the new one does not start with them.
      save->SetAllowFacebook(false, 0);
      save->InstallationGuid.clear();
    }
    if (KL3Server* server = KL3Utils::GetServer()) server->ResetConnection();
  }
  // The mode is read again after the switch. A press in production moves to development, and the
  // label then offers the production set.
  const bool production = constants->GetServiceMode() == Mode::Production;
  return label = std::string("switch server to ") + (production ? kDevelopmentSetName : kProductionSetName);
}

Label& ArchiveServerMessages(Label& label, bool perform, void*) {
  if (KL3Server* server = KL3Utils::GetServer(); perform && server) server->ArchiveAllMessages();
  return Named(label, "archive server messages");
}

// ---- ads ----

template <bool Test>
Label& OffersZone(Label& label, bool perform, void*) {
  if (KL3GameConstants* constants = KL3Utils::GetGameConstants(); perform && constants) {
    constants->TEST_OFFERS_ZONE_ID.SetString(Test ? "t108255" : "");
  }
  return Named(label, Test ? "switch to test zone" : "switch to default zone");
}

Label& ResetAds(Label& label, bool perform, void*) {
  KL3Save* save = Save();
  if (KL3GameConstants* constants = KL3Utils::GetGameConstants(); perform && save && constants) {
    // The accumulator jumps to the flood control constant itself instead of going back to zero:
    // with a constant of 300 it becomes 300.
    save->AdAccumulator = constants->INTERSTITIAL_FLOODCONTROL.GetInt();
  }
  return Named(label, "reset ads");
}

// ---- daily game ----

Label& AdvanceDay(Label& label, bool perform, void*) {
  // The day is added to the profile's accumulator, and the device's clock is not touched. Presses
  // add up: three of them move it by three days.
  if (KL3Save* save = Save(); perform && save) save->TimeAccumulator += KL3Utils::GetSecondsPerDay();
  return Named(label, "advance day");
}

Label& ResetBonuses(Label& label, bool perform, void*) {
  if (KL3Save* save = Save(); perform && save) save->UnclaimedBonusesDG.clear();
  return Named(label, "reset bonuses");
}

// ---- map tools ----

template <const char* Config>
Label& RunSplitTool(Label& label, bool perform, void*) {
  // Only under the game's application, into its user folder.
  if (GameApp* app = KL3Utils::GetAppServices() ? GameApp::Instance() : nullptr; perform && app) {
    // The folder is joined without a separator, so the save folder has to end in one: "user/"
    // gives "user/split/".
    if (!KL3ResourceSplitTool::RunConfig(Config, app->GetSaveFolder() + "split/")) {
      KL3_LOG(MSG_ERROR, "The resource split tool did not run: ", Config);
    }
  }
  return label;
}

constexpr char kSplitIos[] = "resource_split_ios.lua";
constexpr char kSplitAndroid[] = "resource_split_android.lua";

// As with the packs, the template does the work and the wrapper writes the label.
Label& SplitToolIos(Label& label, bool perform, void* user) {
  RunSplitTool<kSplitIos>(label, perform, user);
  return Named(label, "run split tool ios");
}
Label& SplitToolAndroid(Label& label, bool perform, void* user) {
  RunSplitTool<kSplitAndroid>(label, perform, user);
  return Named(label, "run split tool android");
}

Label& ReloadGame(Label& label, bool perform, void*) {
  // The reload is only requested here; the command returns and names itself as usual.
  if (GameApp* app = GameApp::Instance(); perform && app) app->RequestReload();
  return Named(label, "reload game");
}

// ---- constants ----

template <bool Increase>
Label& PanSpeed(Label& label, bool perform, void*) {
  constexpr const char* kName = "TWO_FINGER_PAN_SPEED_MULT";
  // Looked up by name among the script constants, unlike the switches below, which use members of
  // KL3GameConstants. If the scripts do not define it, the row says so and a press changes
  // nothing.
  script::ScriptConstants::ValueSet* value = script::ScriptConstants::Instance().Find(kName);
  if (!value) return Named(label, "TWO_FINGER_PAN_SPEED_MULT is not found");
  // Changed before the text is made, so the row shows the new value: from 0.005 a press on the
  // first row gives "Inc TWO_FINGER_PAN_SPEED_MULT = 0.00600".
  if (perform) value->m_Data += Increase ? 0.001f : -0.001f;
  // Large enough for any finite float: 32 characters come before the number, the number takes at
  // most 46 with its sign and five decimals, and the terminator makes 79.
  char text[96];
  std::snprintf(text, sizeof text, "%s %s = %.5f", Increase ? "Inc" : "Dec", kName,
                static_cast<double>(value->m_Data));
  return label = text;
}

// A switch between 0 and 1, labelled after the change.
Label& EventSwitch(Label& label, bool perform, KL3GameConstant KL3GameConstants::*state, const char* enable,
                   const char* disable) {
  KL3GameConstants* constants = KL3Utils::GetGameConstants();
  // With no constants the state is unknown; the row shows the enabling text and a press does
  // nothing.
  if (!constants) return Named(label, enable);
  // A reference, so that the label below sees the value the press has just written.
  KL3GameConstant& value = constants->*state;
  // Only 1 counts as on. From 0 a press writes 1 and the label becomes the disabling text; from 1
  // it writes 0; any other number goes to 1.
  if (perform) value.SetFloat(value.GetInt() == 1 ? 0.0f : 1.0f);
  return Named(label, value.GetInt() == 1 ? disable : enable);
}

// Passes the member to switch and its two texts; the logic is in EventSwitch, which NewYearSwitch
// shares.
Label& XmasSwitch(Label& label, bool perform, void*) {
  return EventSwitch(label, perform, &KL3GameConstants::XMAS_EVENT_STATE, "enable xmas", "disable xmas");
}

Label& NewYearSwitch(Label& label, bool perform, void*) {
  return EventSwitch(label, perform, &KL3GameConstants::NEW_YEAR_EVENT_STATE, "enable new year", "disable new year");
}

// One line of the board: the group it is listed under, the label function, and whether that
// function receives the board as its user pointer.
struct CommandRow {
  const char* m_Group;
  gameflow::CheatLabelFunc m_Func;
  // The board itself is handed to the command.
  bool m_TakesBoard;
};

// The order of the rows is the order of registration. A function may stand in more than one group,
// as RequestPak2 and DownloadAllContent do under debug and content. A command that uses its user
// pointer needs true in the last column; with false it gets null and skips its work on the board.
const CommandRow kCommands[] = {
    {"language", &SetLanguage<kEnglish, kEnglishShown>, false},
    {"language", &SetLanguage<kFrench, kFrenchShown>, false},
    {"language", &SetLanguage<kGerman, kGermanShown>, false},
    {"language", &SetLanguage<kItalian, kItalianShown>, false},
    {"language", &SetLanguage<kSpanish, kSpanishShown>, false},
    {"language", &SetLanguage<kBrazilian, kBrazilian>, false},
    {"profile", &ResetLives, false},
    {"profile", &ResetProfile, false},
    {"profile", &ResetCutscenes, false},
    {"profile", &ResetTutorials, false},
    {"profile", &ResetRewards, false},
    {"profile", &UnlockAllFeatures, false},
    {"profile", &UnlockAllGates, false},
    {"profile", &LockAllGates, false},
    {"profile", &ResetQuestTimer, false},
    {"profile", &ResetAchievements, false},
    {"profile", &ShowAchievements, false},
    {"profile", &Nothing<kShowOnlineAchievements>, false},
    {"profile", &UnlockAllLevels, false},
    {"profile", &DrainLives, false},
    {"profile", &ResetInviteRewards, false},
    {"game", &ClearTilesMode, false},
    {"game", &RefillSpells, false},
    {"game", &ForceLose, true},
    {"game", &ForceWin, true},
    {"game", &AddTurns, false},
    {"game", &LastTurn, false},
    {"game", &KillAllCritters, false},
    {"game", &ReloadScripts, true},
    {"game", &TurnTokens, false},
    {"game", &ClearAllTiles, false},
    {"game", &AddScore, false},
    {"game", &RemoveScore, false},
    {"game", &AddPowerups, false},
    {"game", &OpenMinimap, false},
    {"levels", &SelectLevel, true},
    {"levels", &BigBadLevel, true},
    {"levels", &ReloadShaders, true},
    {"debug", &CrashBuild, false},
    {"debug", &VerboseLog<true>, false},
    {"debug", &VerboseLog<false>, false},
    {"debug", &RequestPak2, false},
    {"debug", &DownloadAllContent, false},
    {"debug", &Nothing<kGameCenterNotify>, false},
    {"debug", &Nothing<kAchievementList>, false},
    {"debug", &ExportParameters, false},
    {"debug", &Nothing<kEmailLog>, false},
    {"debug", &Nothing<kTestNannigans>, false},
    {"debug", &TestNotify, false},
    {"debug", &ShowRating, false},
    {"content", &RequestPak2, false},
    {"content", &RequestPak3, false},
    {"content", &ErasePak2, false},
    {"content", &ErasePak3, false},
    {"content", &EraseMetadata, false},
    {"content", &DownloadAllContent, false},
    {"content", &EraseContent, false},
    {"character skins", &CharacterSkin<0>, false},
    {"character skins", &CharacterSkin<1>, false},
    {"character skins", &CharacterSkin<2>, false},
    {"character skins", &CharacterSkin<3>, false},
    {"server", &ResetGifts, false},
    {"server", &Nothing<kClearLifeGiftCaches>, false},
    {"server", &Facebook<true>, false},
    {"server", &Facebook<false>, false},
    {"server", &GetCsActions, false},
    {"server", &SwitchServer, false},
    {"server", &ArchiveServerMessages, false},
    {"ads", &Nothing<kRequestAd>, false},
    {"ads", &Nothing<kIsAdAvailable>, false},
    {"ads", &Nothing<kIsOfferAvailable>, false},
    {"ads", &Nothing<kShowAd>, false},
    {"ads", &OffersZone<false>, false},
    {"ads", &OffersZone<true>, false},
    {"ads", &ResetAds, false},
    {"daily game", &AdvanceDay, false},
    {"daily game", &Nothing<kDeprecated>, false},
    {"daily game", &ResetBonuses, false},
    {"map tools", &SplitToolIos, false},
    {"map tools", &SplitToolAndroid, false},
    {"map tools", &ReloadGame, false},
    {"constants", &PanSpeed<true>, false},
    {"constants", &PanSpeed<false>, false},
    {"constants", &XmasSwitch, false},
    {"constants", &NewYearSwitch, false},
};

}  // namespace

void KL3GameCheats::RegisterCommands() {
  // Rows that do not take the board get a null user pointer, which the commands that use it check
  // for.
  for (const CommandRow& row : kCommands) AddCommand(row.m_Group, row.m_Func, row.m_TakesBoard ? this : nullptr);
}
