/*
 * Builds a level's tutorial steps from the data table and runs them in chains, with one step shown
 * at a time. LoadLevel fills m_Steps, which owns the steps, and queues the steps that chains start
 * with in m_Waiting; Tick updates the shown step and the waiting ones. A step calls back from its
 * SetState: SetCurrent grants or refuses it the screen, and FinishStep records it and queues its
 * successor. m_Current and m_Waiting are plain pointers into m_Steps. LoadLevel locks the blocks
 * when there are steps, and FreeBoard releases them.
 */
#include "demos/bms/tutorial/manager.h"

#include <algorithm>
#include <set>

#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/save/save.h"
#include "demos/bms/tutorial/step.h"
#include "demos/bms/tutorial/utils.h"
#include "demos/bms/tutorial/visuals.h"
#include "engine/util/logger.h"

// Defined here, like the destructor, because the header only forward-declares the step and visuals
// types, which the unique_ptr members need complete for deletion.
KL3TutorialManager::KL3TutorialManager() = default;

KL3TutorialManager::~KL3TutorialManager() = default;

KL3WellTutorial& KL3WellTutorial::Instance() { return KL3TutorialManager::Instance(); }

std::unique_ptr<KL3Tutorial> KL3TutorialManager::CreateTutorial(KL3Well* board, const KL3TutorialInfo* info) {
  if (info == nullptr) return nullptr;
  using T = eTutorialType;
  switch (info->m_Type) {
    case T::MatchBlocks: return std::make_unique<KL3TutorialMatchBlocks>(board, info);
    case T::MoveCamera: return std::make_unique<KL3TutorialMoveCamera>(board, info);
    case T::ShowDialog: return std::make_unique<KL3TutorialShowDialog>(board, info);
    case T::GoToBlock: return std::make_unique<KL3TutorialGoToTile>(board, info);
    case T::ArriveToBlock: return std::make_unique<KL3TutorialArriveToTile>(board, info);
    case T::CastSpell: return std::make_unique<KL3TutorialCastSpell>(board, info);
    case T::AddReward: return std::make_unique<KL3TutorialAddReward>(board, info);
    case T::SetPath: return std::make_unique<KL3TutorialSetPath>(board, info);
    case T::OpenMinimap: return std::make_unique<KL3TutorialOpenMinimap>(board, info);
    case T::ActivateWalker: return std::make_unique<KL3TutorialActivateWalker>(board, info);
    case T::CameraFlyby: return std::make_unique<KL3TutorialCameraFlyby>(board, info);
    default:
      KL3_LOG(MSG_ERROR, "Unknown tutorial type ", info->m_Type, " of ", info->m_Name.m_Name);
      return nullptr;
  }
}

void KL3TutorialManager::Clear() {
  m_Current = nullptr;
  m_Waiting.clear();
  // The step destructors run here, and a CameraFlyby that made a path still calls into its board,
  // so the board must be alive at this point.
  m_Steps.clear();
  m_Visuals.reset();
  m_Board = nullptr;
}

void KL3TutorialManager::LoadLevel(int32_t levelID, KL3Well* board) {
  Clear();
  if (board == nullptr) return;
  KL3Save* save = KL3Save::GetCurrent();
  if (save != nullptr && !save->m_ShouldReplayTutorials) {
    for (const auto& record : save->Levels)
      if (record && record->GetLevelId() == levelID && record->GetState() > eLevelState::Played) return;
  }
  m_Board = board;
  const KL3TutorialData& data = KL3TutorialData::Instance();
  for (uint32_t i = 0; i < data.Count(); ++i) {
    const KL3TutorialInfo* info = data.At(i);
    if (info == nullptr || info->m_LevelID != levelID) continue;
    // A one-shot step already triggered is not built at all, which splits its chain. With A
    // chained to B, B to C and B triggered, A finds no successor, while C is named by no built
    // step and so waits from the start as a head of its own.
    if (save != nullptr && save->IsTutorialTriggered(info->m_OneShotID)) continue;
    if (std::unique_ptr<KL3Tutorial> step = CreateTutorial(board, info)) m_Steps.push_back(std::move(step));
  }
  KL3_LOG(MSG_COMMENT, "Tutorial of level ", levelID, ": ", m_Steps.size(), " steps");
  for (const auto& step : m_Steps) {
    const uint32_t name = step->GetInfo().m_Name.m_Hash;
    const bool named = std::any_of(m_Steps.begin(), m_Steps.end(), [&](const auto& other) {
      return other != step && other->GetInfo().m_ChainedTutorial.m_Hash == name;
    });
    if (named) continue;
    // A switched-off head is never shown: its chain starts at its first step that is on.
    KL3Tutorial* head = step->GetInfo().m_DisableTutorial ? FindNextStep(*step) : step.get();
    if (head != nullptr && std::find(m_Waiting.begin(), m_Waiting.end(), head) == m_Waiting.end())
      m_Waiting.push_back(head);
  }
  if (m_Steps.empty()) return;
  KL3TutorialUtils::LockAllBlocks(*board, true);
  if (KL3WellDisplay* display = board->GetDisplay()) display->DisableSlotsExcept("");
}

void KL3TutorialManager::Tick(float dt) {
  if (!m_Visuals) m_Visuals = std::make_unique<KL3TutorialDefaultVis>();
  m_Visuals->SetActive(m_Current != nullptr);
  m_Visuals->Tick(dt);
  if (m_Board != nullptr && m_Board->IsFullBoardSequenceRunning()) {
    // Comes before the step updates, so the steps are destroyed while none of them is inside its
    // own method.
    EndForBoardSequence();
    return;
  }
  // Between steps nothing is shown, yet the blocks stay held: tokens that
  // came in since (a refill during a start delay) are locked too.
  if (m_Current == nullptr && HoldsBlocks()) KL3TutorialUtils::LockAllBlocks(*m_Board, true);
  // The shown step goes first: if it finishes here, FinishStep queues its successor before the
  // copy below is taken, so the successor is updated again in this same tick and may already be
  // shown.
  if (m_Current != nullptr) m_Current->Update(dt);
  // A step finished on the way adds its successor: walk a copy.
  const std::vector<KL3Tutorial*> waiting = m_Waiting;
  for (KL3Tutorial* step : waiting) {
    step->Update(dt);
    // A step that got the screen is updated through m_Current from now on; left in the list, it
    // would be updated twice a tick.
    if (step == m_Current) m_Waiting.erase(std::remove(m_Waiting.begin(), m_Waiting.end(), step), m_Waiting.end());
  }
}

void KL3TutorialManager::Render(const math::Vec2& offset, float zoom) {
  if (m_Visuals) m_Visuals->Render(offset, zoom);
  if (m_Current != nullptr) m_Current->Render(offset, zoom);
}

void KL3TutorialManager::EndInterfacePass() {
  if (m_Visuals) m_Visuals->EndInterfacePass();
}

// Called from the step's SetState before its m_State changes, so the step does not read Active
// yet. A refusal records and shows nothing.
bool KL3TutorialManager::SetCurrent(KL3Tutorial* step) {
  if (m_Current != nullptr && m_Current != step) return false;
  m_Current = step;
  KL3_LOG(MSG_COMMENT, "Tutorial step ", step->GetInfo().m_Name.m_Name, " shown");
  if (!m_Visuals) m_Visuals = std::make_unique<KL3TutorialDefaultVis>();
  m_Visuals->ShowStep(step);
  if (KL3Save* save = KL3Save::GetCurrent()) save->CountTutorialShown(step->GetInfo().m_Name.m_Name);
  return true;
}

void KL3TutorialManager::FinishStep(KL3Tutorial* step) {
  const KL3TutorialInfo& info = step->GetInfo();
  KL3_LOG(MSG_COMMENT, "Tutorial step ", info.m_Name.m_Name, " done");
  if (KL3Save* save = KL3Save::GetCurrent()) {
    if (info.m_OneShotID > 0) save->SetTutorialTriggered(info.m_OneShotID);
    save->CountTutorialCompleted(info.m_Name.m_Name);
  }
  if (m_Current == step) m_Current = nullptr;
  m_Waiting.erase(std::remove(m_Waiting.begin(), m_Waiting.end(), step), m_Waiting.end());
  if (KL3Tutorial* next = FindNextStep(*step)) {
    m_Waiting.push_back(next);
    // A zero-length update lets a successor whose delay is already over turn Ready now. It cannot
    // be shown inside this call, since one Update takes a waiting step no further than Ready.
    next->Update(0.0f);
  }
  // Other chains may still be waiting, so the board is freed only when none is left.
  if (m_Waiting.empty())
    FreeBoard();
  else if (m_Board != nullptr)
    KL3TutorialUtils::LockAllBlocks(*m_Board, true);  // the finished step's blocks are not the next one's
}

void KL3TutorialManager::EndForBoardSequence() {
  if (m_Steps.empty() && m_Waiting.empty() && m_Current == nullptr) return;
  KL3_LOG(MSG_COMMENT, "The board runs a board-wide sequence: the level's tutorial ends");
  // Going through SetState gives back the step's view and lighting and records it, while the
  // waiting steps are dropped unrecorded. A successor that FinishStep queues on the way is removed
  // by the clear below.
  if (m_Current != nullptr) m_Current->SetState(eTutorialState::Done);
  // The steps go now: the visuals fade out without the last one.
  if (m_Visuals) m_Visuals->ShowStep(nullptr);
  m_Current = nullptr;
  m_Waiting.clear();
  m_Steps.clear();
  // No step is left to free the blocks and the slots at its end.
  FreeBoard();
}

void KL3TutorialManager::FreeBoard() {
  if (m_Board == nullptr) return;
  KL3_LOG(MSG_COMMENT, "The tutorial of the level is over");
  KL3TutorialUtils::LockAllBlocks(*m_Board, false);
  if (KL3WellDisplay* display = m_Board->GetDisplay()) display->ClearSlotDisabling();
}

KL3Tutorial* KL3TutorialManager::FindByName(uint32_t hash) const {
  for (const auto& step : m_Steps)
    if (step->GetInfo().m_Name.m_Hash == hash) return step.get();
  return nullptr;
}

KL3Tutorial* KL3TutorialManager::FindNextStep(const KL3Tutorial& step) const {
  // Stops the walk over switched-off steps, whose state stays Waiting and would not end it. With A
  // chained to B, B to C and C back to B, and both B and C off, the second visit to B ends the
  // search.
  std::set<const KL3Tutorial*> seen{&step};
  const KL3Tutorial* from = &step;
  while (true) {
    KL3Tutorial* next = FindByName(from->GetInfo().m_ChainedTutorial.m_Hash);
    if (next == nullptr) return nullptr;
    const bool started = next->GetState() != eTutorialState::Waiting ||
                         std::find(m_Waiting.begin(), m_Waiting.end(), next) != m_Waiting.end();
    if (!seen.insert(next).second || started) {
      KL3_LOG(MSG_ERROR, "Tutorial chain of ", step.GetInfo().m_Name.m_Name, " leads back to ",
              next->GetInfo().m_Name.m_Name, "; it ends here.");
      return nullptr;
    }
    if (!next->GetInfo().m_DisableTutorial) return next;
    from = next;
  }
}

// Looks at the done and switched-off steps too, so the answer holds until m_Steps is emptied.
bool KL3TutorialManager::HasStepOfType(int32_t type) const {
  return std::any_of(m_Steps.begin(), m_Steps.end(), [type](const auto& step) { return step->GetType() == type; });
}

bool KL3TutorialManager::HasPendingStep() const {
  return std::any_of(m_Steps.begin(), m_Steps.end(), [](const auto& step) {
    return step->GetState() != eTutorialState::Done && !step->GetInfo().m_DisableTutorial;
  });
}

bool KL3TutorialManager::HasObjectiveNotifyStep() const {
  return std::any_of(m_Steps.begin(), m_Steps.end(), [](const auto& step) { return step->GetInfo().m_NotifyObjectives; });
}

bool KL3TutorialManager::HidesPlayerPath() const { return HasStepOfType(eTutorialType::SetPath); }

bool KL3TutorialManager::AllowsCameraControl() const { return m_Current == nullptr || m_Current->AllowsCameraControl(); }

bool KL3TutorialManager::AllowsSpellCell(int32_t x, int32_t y) const {
  return m_Current == nullptr || m_Current->IsUnlockedCell(x, y);
}

// While a board is set, a notice about another well is ignored. Without one the clear still runs
// and drops leftover visuals.
void KL3TutorialManager::OnWellDestroyed(KL3Well* well) {
  if (m_Board == nullptr || well == m_Board) Clear();
}

void KL3TutorialManager::LockAllBlocks(KL3Well& board, bool lock) { KL3TutorialUtils::LockAllBlocks(board, lock); }
