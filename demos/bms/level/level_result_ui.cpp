/*
 * Runs the popup that ends a level, from opening to the choice of the next state. Show fills the
 * popup, records the level in m_LevelID and, for a win at a high enough level, arms the reward; it
 * has to come before the rest, since the buttons, Tick and the way out work on what it set. Tick
 * counts the reward delay down and draws the reward once. OnContinue holds the click back while a
 * reward is outstanding, then offers the exit to a cutscene and to the advertisements before it
 * falls back to the map.
 */
#include "demos/bms/level/level_result_ui.h"

#include <string>
#include <vector>

#include "demos/bms/base/app_services.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/cutscene/cutscene_player.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/level/level_state_link.h"
#include "demos/bms/level/powerup_ui.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/save.h"
#include "demos/bms/store/ads.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/audio/audio_manager.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/num/random.h"
#include "engine/script/script_constants.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

namespace {

using Handler = gameflow::UIPopupManager::Handler;

// Null when the current state is not the in-level one, so callers test the result.
KL3LevelStateLink* GameState() { return dynamic_cast<KL3LevelStateLink*>(KL3Utils::GetGameState()); }

using KL3Utils::SetShown;

// The first won level that may earn a reward, read once for the whole run.
float RewardStartLevel() {
  // Initialised on the first call, which Show makes for a won level, not at program start.
  static const float start = script::ScriptConstants::GetFloat("START_REWARDS", 3.0f);
  return start;
}

}  // namespace

// Defined here because the header only forward-declares KL3PowerupUI, and the unique_ptr needs the
// complete type to destroy it.
KL3LevelResultUI::KL3LevelResultUI() = default;

KL3LevelResultUI::~KL3LevelResultUI() { Close(); }

// The pending reward is cleared before the popup is asked for, so the early return leaves Tick
// nothing to draw. On that return m_LevelID still holds the level of the previous Show.
void KL3LevelResultUI::Show(bool won) {
  ++m_ShowCount;
  m_Won = won;
  m_RewardPending = false;
  // Both values are set so that a second Show counts the full delay again.
  m_RewardDelay.m_Duration = m_RewardDelay.m_Remaining = kRewardDelay;
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(won ? kWinPopup : kFailPopup, 0, 0, false, false);
  if (!m_Popup) return;
  m_Popup->SetEventHandler("closebutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3LevelResultUI::OnContinue));

  KL3Save* save = KL3Save::GetCurrent();
  // Without a save the other figure, vix, is shown; ShowStars repeats this test so that the pose
  // matches.
  const bool jorr = save && save->PlayerGender == 0;
  SetShown(m_Popup->GetWidget("jorr"), jorr);
  SetShown(m_Popup->GetWidget("vix"), !jorr);

  const KL3LevelStateLink* game = GameState();
  m_LevelID = game ? game->GetCurrentLevel() : 0;
  const KL3WellUIFX* display = KL3Utils::GetWellUIFX();
  const int32_t score = display ? display->GetScore() : 0;
  const KL3Well* board = KL3Utils::GetWell();
  const KL3LevelInfo* info = board ? board->GetLevelInfo() : nullptr;
  const std::string goalKey = info ? info->m_GoalTxt : std::string();

  const lang::StrMan& text = lang::StrMan::Instance();
  if (ui::UIWidget* earned = m_Popup->GetWidget("ScoreEarned"))
    earned->SetTextW(text.FormatParam("result_score", util::FormatIntGrouped(score, ',', 3)));
  if (ui::UIWidget* name = m_Popup->GetWidget("levelcount")) name->SetText(info ? info->m_LevelName.m_Name : "");

  m_Popup->SetEventHandler("retrybutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3LevelResultUI::OnRetry));
  audio::AudioManager& audio = audio::AudioManager::Instance();
  if (won) {
    m_Popup->SetEventHandler("next", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3LevelResultUI::OnNext));
    audio.PlayMusic("theme_level_win", true);
    if (save) save->GetOrCreateLevelData(m_LevelID);
    // With a start of 3, level 2 arms nothing and level 3 does; a negative level stays below any
    // positive start.
    if (RewardStartLevel() <= static_cast<float>(m_LevelID)) m_RewardPending = true;
  } else {
    const bool ownText = text.Has(goalKey);
    if (ui::UIWidget* recap = m_Popup->GetWidget("MissionRecap"))
      recap->SetTextW(text.GetEither(ownText ? goalKey : "Objective", "Objective"));
    audio.PlayMusic("theme_level_lose", true);
  }
  ShowStars();
  m_Leaderboard.Attach(m_Popup->m_Root, m_LevelID);
}

// Hides all stars first, then shows as many as were earned. With 2 stars, star_1 and star_2 appear
// together with the one pose whose number equals the count; with 0 no star and no pose is shown.
void KL3LevelResultUI::ShowStars() {
  ui::UIWidget* root = m_Popup ? m_Popup->m_Root : nullptr;
  if (!root) return;
  for (int32_t k = 1; k <= 3; ++k) SetShown(root->FindChildF("star_%d", k), false);
  const KL3WellUIFX* display = KL3Utils::GetWellUIFX();
  const int32_t stars = display ? display->GetStarCount() : 0;
  const KL3Save* save = KL3Save::GetCurrent();
  const bool jorr = save && save->PlayerGender == 0;
  for (int32_t i = 1; i <= 3; ++i) {
    SetShown(root->FindChildF("jorr_%istar", i), jorr && i == stars);
    SetShown(root->FindChildF("vix_%istar", i), !jorr && i == stars);
  }
  for (int32_t k = 1; k <= stars && k <= 3; ++k) {
    ui::UIWidget* star = root->FindChildF("star_%d", k);
    if (auto* video = dynamic_cast<ui::UIVideoWidget*>(star)) video->Restart();
    SetShown(star, true);
  }
}

void KL3LevelResultUI::Tick(float dt) {
  if (m_RewardPending) {
    m_RewardDelay.Step(dt);
    if (m_RewardDelay.HasElapsed()) {
      // Cleared before the draw, so a reward is drawn at most once for each Show, even when no
      // offer is found.
      m_RewardPending = false;
      DrawReward();
    }
  }
  if (KL3Utils::IsPopupShown(m_Popup, true)) m_Leaderboard.UpdateVisibility(dt);
}

// Collects the kinds whose unlock level has been reached and picks one evenly by remainder. If the
// unlock levels were 5, 12, 20 and 30, level 15 would offer the first two and the pick would be
// the random number modulo 2.
void KL3LevelResultUI::DrawReward() {
  struct Kind {
    const char* logic;
    KL3GameConstant KL3GameConstants::*unlock;
  };
  static constexpr Kind kKinds[] = {{"WildTokens", &KL3GameConstants::UNLOCK_WILD_TOKEN},
                                    {"BombTokens", &KL3GameConstants::UNLOCK_BOMB_TOKEN},
                                    {"RowTokens", &KL3GameConstants::UNLOCK_SLASH_TOKEN},
                                    {"SpellCharge", &KL3GameConstants::UNLOCK_SPELL_CHARGE}};
  std::vector<const char*> offered;
  for (const Kind& kind : kKinds)
    if (m_LevelID >= KL3Utils::GetConstantInt(kind.unlock)) offered.push_back(kind.logic);
  // Also keeps the remainder below from dividing by zero.
  if (offered.empty()) return;
  // The game's own generator, so that a seeded run draws the same reward.
  const uint32_t pick = num::Random::Instance().Next() % static_cast<uint32_t>(offered.size());
  KL3IapInfo* offer = KL3Utils::FindRewardIapByLogicName(offered[pick]);
  if (!offer) return;
  m_RewardScreen = std::make_unique<KL3PowerupUI>();
  m_RewardScreen->Show(offer);
}

bool KL3LevelResultUI::IsShown() { return KL3Utils::IsPopupShown(m_Popup, true); }

void KL3LevelResultUI::Close() {
  KL3Utils::ClosePopup(m_Popup);
  m_Popup = nullptr;
  if (m_RewardScreen) {
    m_RewardScreen->Close();
    m_RewardScreen.reset();
  }
  m_Leaderboard.Detach();
}

// The checks run in a fixed order: busy popup, negative level, outstanding reward, cutscene,
// advertisements, map. Each one that applies ends the call, so at most one way out is taken.
void KL3LevelResultUI::OnContinue(int32_t, ui::UIWidget*) {
  if (KL3Utils::IsPopupBusy(m_Popup)) return;
  KL3Utils::SetMenuReturnLevel(m_LevelID);
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  // Negative levels go straight to the menu and take none of the steps below.
  if (m_LevelID < 0) {
    flow.GoToState("fade", "menu", "", nullptr, nullptr);
    return;
  }
  // The player takes the reward before leaving.
  if (m_RewardPending && !m_RewardDelay.HasElapsed()) return;
  // A reward screen that never got a popup does not hold the player back.
  if (m_RewardScreen && m_RewardScreen->GetPopup() && !KL3PowerupUI::IsPopupClosed()) return;
  Close();

  const KL3Well* board = KL3Utils::GetWell();
  const int32_t boardLevel = board ? board->GetLevelID() : 0;
  KL3AppServices* app = KL3Utils::GetAppServices();
  KL3CutscenePlayer* cutscenes = app ? app->GetCutscenePlayer() : nullptr;
  // True means the cutscene player has taken over the way out, so no second state change may
  // follow here.
  if (cutscenes && cutscenes->OnLevelFinished(boardLevel)) return;

  const KL3WellUIFX* display = KL3Utils::GetWellUIFX();
  // Asked of the display again, not taken from m_Won; without a display the level counts as not
  // won.
  const bool won = display && display->GetResultKind() == KL3WellUIFX::kResultVictory;
  KL3Ads* ads = KL3Utils::GetAds();
  if (ads) {
    // Won levels ask without the result state, lost ones with it.
    if (ads->TryShowAtLevelEnd(boardLevel, !won)) return;
    if (ads->TryShowAfterResult(ads->GetPlacement())) return;
    if (ads->IsShowingAd()) return;
  }
  flow.GoToState("fade", "map", "", nullptr, nullptr);
}

// Unlike OnContinue alone, this stores the return level even while the popup is busy.
void KL3LevelResultUI::OnNext(int32_t event, ui::UIWidget* sender) {
  KL3Utils::SetMenuReturnLevel(m_LevelID);
  OnContinue(event, sender);
}

// Reloads the level the state reports as current, with no reward check, cutscene or advertisement
// in between.
void KL3LevelResultUI::OnRetry(int32_t, ui::UIWidget*) {
  Close();
  if (KL3LevelStateLink* game = GameState()) game->SetLevel(game->GetCurrentLevel());
}
