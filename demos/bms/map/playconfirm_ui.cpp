/*
 * Fills the level start popup and carries out its buttons. Init chooses the level, shows the popup
 * and sets its widgets, then lets RefreshSpellSlots and the leaderboard fill their parts. The
 * spell picker calls RefreshSpellSlots again through the callback given to it at construction.
 * Play and close both end in Close, which clears m_Popup; a null m_Popup means there is nothing to
 * fill or close.
 */
#include "demos/bms/map/playconfirm_ui.h"

#include <algorithm>
#include <string>
#include <vector>

#include "demos/bms/base/app_services.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/cutscene/cutscene_player.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/level/level_state_link.h"
#include "demos/bms/level/spell_select_ui.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager_ui.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/app/achievements.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace {

using Handler = gameflow::UIPopupManager::Handler;

// A screen that holds the player's attention keeps the start popup away.
bool OtherScreenShown() {
  KL3AppServices* app = KL3Utils::GetAppServices();
  // A missing service or screen counts as not shown, so it does not keep the start popup from
  // opening.
  KL3DownloadManagerUI* downloads = app ? app->GetDownloadScreen() : nullptr;
  if (downloads && KL3Utils::IsPopupShown(downloads->GetPopup(), true)) return true;
  Achievements* achievements = KL3Utils::GetAchievements();
  return achievements && KL3Utils::IsPopupShown(achievements->GetScreen(), true);
}

using KL3Utils::SetShown;

}  // namespace

// The callback captures this object, which works because the picker is its member and is destroyed
// with it.
KL3PlayconfirmUI::KL3PlayconfirmUI()
    : m_SpellSelect(std::make_unique<KL3SpellSelectUI>([this] { RefreshSpellSlots(); })) {}

KL3PlayconfirmUI::~KL3PlayconfirmUI() = default;

void KL3PlayconfirmUI::Init(int32_t levelID) {
  // A tap while the map is already leaving for a level would leave this popup over the board.
  if (OtherScreenShown() || gameflow::GameFlowManager::Instance().IsBusy()) return;
  m_Level = KL3LevelData::Instance().FindByID(levelID);
  if (!m_Level) return;
  KL3Save* save = KL3Save::GetCurrent();
  const LevelData* record = save ? save->GetOrCreateLevelData(levelID) : nullptr;
  // Without a save or record the level counts as not won: no stars and no score.
  const int32_t state = record ? record->State : 0;
  // Level 12 tests spells as 12; an expert level -3 whose record names level 20 tests them as 20.
  // This must be set before RefreshSpellSlots runs below.
  m_UnlockLevel = m_Level->m_ID >= 0 ? levelID : m_Level->m_PreQuestLevelID;

  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup) {
    KL3_LOG(MSG_ERROR, "Unable to show popup playconfirm");
    return;
  }
  m_Popup->SetEventHandler("playbutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3PlayconfirmUI::OnPlay));
  m_Popup->SetEventHandler("closebutton", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3PlayconfirmUI::OnClose));
  if (ui::UIWidget* name = m_Popup->GetWidget("levelcount")) name->SetText(m_Level->m_LevelName.m_Name);

  // States 2, 3 and 4 are one, two and three stars.
  ui::UIWidget* root = m_Popup->m_Root;
  for (int32_t k = 1; k <= 3; ++k) {
    ui::UIWidget* star = KL3Utils::FindVideoWidget(root, "star_" + std::to_string(k));
    // Each star is hidden first, so none stays lit from an earlier level. With state 3, stars 1
    // and 2 pass the test (3 >= 2, 3 >= 3) and star 3 stays hidden.
    SetShown(star, false);
    if (!star || state < k + 1) continue;
    if (auto* video = dynamic_cast<ui::UIVideoWidget*>(star)) video->Restart();
    star->SetVisible(true);
  }

  if (ui::UIWidget* goal = m_Popup->GetWidget("GoalIcon")) {
    goal->SetVisible(!m_Level->m_GoalIcon.empty());
    if (!m_Level->m_GoalIcon.empty()) KL3Utils::SetAllStateImages(goal, m_Level->m_GoalIcon);
  }

  const lang::StrMan& text = lang::StrMan::Instance();
  ui::UIWidget* condition = m_Popup->GetWidget("conditiontype");
  ui::UIWidget* score = m_Popup->GetWidget("player_score");
  // The goal is told whether or not the level was won: one played again is
  // played for the same goal, with the best score under it.
  const bool ownText = text.Has(m_Level->m_PlayTxt);
  // The level's own text is used only if the string table has it; otherwise the general objective
  // text stands in.
  if (condition) condition->SetTextW(text.GetEither(ownText ? m_Level->m_PlayTxt : "Objective", "Objective"));
  // Below state 2 there is no win to report, and the line is emptied so that no earlier level's
  // score remains.
  if (state < 2) {
    if (score) score->SetTextW(u"");
  } else {
    const std::string best = util::FormatIntGrouped(record ? record->Highscore : 0, ',', 3);
    if (score) score->SetTextW(text.FormatParam("playconfirm_score", best));
  }
  RefreshSpellSlots();
  m_Leaderboard.Attach(root, levelID);
}

void KL3PlayconfirmUI::RefreshSpellSlots() {
  // The picker's callback can arrive when no popup is open, and then there are no slots to fill.
  if (!m_Popup) return;
  ui::UIWidget* root = m_Popup->m_Root;
  // All slots are hidden before the list is read, so a shorter list leaves no old spell behind.
  for (int32_t k = 1; k <= kSlotCount; ++k) SetShown(root ? root->FindChildF("slot%d", k) : nullptr, false);
  if (!root) return;
  std::vector<KL3SpellInfo*> spells;
  KL3Utils::CollectActiveSpells(spells, m_UnlockLevel);
  // Eight active spells fill the six slots and the last two are left out; two spells fill slots 1
  // and 2.
  const int32_t shown = std::min(static_cast<int32_t>(spells.size()), kSlotCount);
  for (int32_t k = 1; k <= shown; ++k) {
    const KL3SpellInfo* spell = spells[k - 1];
    SetShown(root->FindChildF("slot%d", k), true);
    KL3Utils::SetAllStateImages(root->FindChildF("slot%d_icon", k), spell->m_Name.m_Name + "_full");
    ui::UIWidget* add = root->FindChildF("add_button_%d", k);
    if (!add) continue;
    // The add button appears only where the unlock level offers variants of this spell's colour,
    // so the player is not sent to a picker without a choice.
    const bool choice = KL3Utils::HasSpellVariantsOfColor(m_UnlockLevel, KL3Utils::BlockColorFromName(spell->m_Color.m_Name));
    add->SetActive(choice);
    add->SetVisible(choice);
    if (choice) add->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3PlayconfirmUI::OnAddSpell));
  }
}

// The popup is closed and the leaderboard detached before the pointer is cleared. m_Level is kept,
// so GetLevelID still answers with the last level afterwards.
void KL3PlayconfirmUI::Close() {
  KL3Utils::ClosePopup(m_Popup);
  m_Leaderboard.Detach();
  m_Popup = nullptr;
}

void KL3PlayconfirmUI::Tick(float dt) {
  if (KL3Utils::IsPopupShown(m_Popup, true)) m_Leaderboard.UpdateVisibility(dt);
}

int32_t KL3PlayconfirmUI::GetLevelID() const { return m_Level ? m_Level->m_ID : 0; }

bool KL3PlayconfirmUI::IsShown() { return KL3Utils::IsPopupShown(m_Popup, true); }

void KL3PlayconfirmUI::OnClickedOutside() {
  // A click that comes while the popup is busy is dropped, and the popup stays.
  if (m_Popup && KL3Utils::IsPopupBusy(m_Popup)) return;
  Close();
}

void KL3PlayconfirmUI::OnPlay(int32_t, ui::UIWidget*) {
  const int32_t levelID = GetLevelID();
  // The level is handed over before the change of state, so the game state already knows it when
  // it is entered.
  if (auto* game = dynamic_cast<KL3LevelStateLink*>(KL3Utils::GetGameState())) game->SetLevel(levelID);
  KL3AppServices* app = KL3Utils::GetAppServices();
  KL3CutscenePlayer* cutscenes = app ? app->GetCutscenePlayer() : nullptr;
  // When the cutscene player takes over the start of the level, the fade to the game is not
  // requested here.
  if (!cutscenes || !cutscenes->OnLevelStarted(levelID)) {
    gameflow::GameFlowManager::Instance().GoToState("fade", "game", "", nullptr, nullptr);
  }
  // Calls Close directly, without the busy test that OnClickedOutside makes, so the popup does not
  // stay behind after the start.
  Close();
}

void KL3PlayconfirmUI::OnClose(int32_t, ui::UIWidget*) { OnClickedOutside(); }

void KL3PlayconfirmUI::OnAddSpell(int32_t, ui::UIWidget*) {
  // Opened with the unlock level, so an expert level offers the spells of its regular level.
  if (m_SpellSelect) m_SpellSelect->Open(m_UnlockLevel);
}
