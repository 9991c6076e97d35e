/*
 * Fills a scrolling list with the levels that have a board file, starts the one picked, and sets
 * up the command board that holds this list. Fill empties the rows and the name lookup together
 * before refilling them, so a row's text can be found again when OnItemSelected looks up its
 * level.
 */
#include "demos/bms/editor/game_cheats.h"

#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"

KL3LevelSelect::KL3LevelSelect() {
  m_Levels.m_OwnsValues = 1;
  m_Levels.m_IgnoreCase = 1;
}

KL3LevelSelect::~KL3LevelSelect() {
  m_Levels.m_OwnsValues = 0;
  m_Levels.Clear();
}

void KL3LevelSelect::Fill() {
  m_Entries.clear();
  // The records belong to the level data set.
  m_Levels.m_OwnsValues = 0;
  m_Levels.Clear();
  const KL3LevelData& levels = KL3LevelData::Instance();
  for (uint32_t i = 0; i < levels.Count(); ++i) {
    KL3LevelInfo* level = levels.At(i);
    if (!level) continue;
    if (!level->HasBoardFile()) continue;
    m_Entries.push_back(level->m_LevelName.m_Name);
    m_Levels.Add(level->m_LevelName.m_Name, level);
  }
  BuildRows(kRows);
}

void KL3LevelSelect::OnItemSelected(const std::string& name) {
  const KL3LevelInfo* level = m_Levels.Find(name);
  if (!level) return;
  KL3Utils::StartLevel(level->m_ID);
  if (m_Panel) m_Panel->SetVisible(false);
}

void KL3LevelSelect::Show() {
  if (!m_Panel || m_Panel->IsVisible()) return;
  m_Panel->SetVisible(true);
  ui::UIManager::Instance().BringPanelToFront(m_Panel);
}

void KL3GameCheats::Build() {
  BuildPanel(new KL3GameCheatUI());
  RegisterCommands();
  RefreshLevelList();
  m_IsOpen = false;
  gameflow::GameCheatManager::Tick(0.0f);
}

void KL3GameCheats::Tick(float dt) {
  gameflow::GameCheatManager::Tick(dt);
  // While the board is open the level list is hidden on each tick, so a list shown in that state
  // lasts no longer than the next Tick.
  if (m_IsOpen) {
    if (ui::UIWidget* list = m_LevelSelect.GetPanel()) list->SetVisible(false);
  }
}
