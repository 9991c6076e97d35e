#pragma once
// The tutorial of the running level: its steps, made from the tutorial data
// set when the game state loads a level, shown one at a time while the board
// plays. A shown step decides which blocks the player may touch; the save
// remembers what was seen and done, so one-shot steps never come back.

#include <cstdint>
#include <memory>
#include <vector>

#include "demos/bms/board/well_tutorial.h"
#include "engine/math/vector.h"

class KL3Tutorial;
class KL3TutorialDefaultVis;
class KL3Well;
struct KL3TutorialInfo;

class KL3TutorialManager : public KL3WellTutorial {
 public:
  static KL3TutorialManager& Instance() {
    static KL3TutorialManager manager;
    return manager;
  }
  KL3TutorialManager(const KL3TutorialManager&) = delete;
  KL3TutorialManager& operator=(const KL3TutorialManager&) = delete;
  ~KL3TutorialManager() override;

  // A level won before gets no tutorial unless the player asked to replay them.
  void LoadLevel(int32_t levelID, KL3Well* board);
  void Clear() override;
  void Tick(float dt) override;
  void Render(const math::Vec2& offset, float zoom) override;
  // After the interface has drawn: the text box the board's pass showed for it hides again.
  void EndInterfacePass();
  // Null, logged, for a type outside 1..11.
  static std::unique_ptr<KL3Tutorial> CreateTutorial(KL3Well* board, const KL3TutorialInfo* info);

  bool HasStepOfType(int32_t type) const;
  // Some step is neither done nor switched off.
  bool HasPendingStep() const override;
  bool HasObjectiveNotifyStep() const override;
  KL3Tutorial* GetCurrent() const { return m_Current; }
  // The camera may be moved: no step is shown, or the shown one lets it.
  bool AllowsCameraControl() const override;
  // A spell may aim at the cell: no step is shown, or the shown one unlocks it.
  bool AllowsSpellCell(int32_t x, int32_t y) const override;
  KL3TutorialDefaultVis* GetVisuals() const { return m_Visuals.get(); }
  const std::vector<std::unique_ptr<KL3Tutorial>>& GetSteps() const { return m_Steps; }
  const std::vector<KL3Tutorial*>& GetWaiting() const { return m_Waiting; }

  // ---- the steps' side ----
  // False while another step is shown.
  bool SetCurrent(KL3Tutorial* step);
  // Records the step, queues its chain's next step, frees the board after the last.
  void FinishStep(KL3Tutorial* step);

  // ---- what the board asked before the steps existed ----
  bool IsAnyStepActive() const override { return m_Current != nullptr; }
  // The blocks are the tutorial's from the level's load until its last step
  // is done, between steps and through start delays too: the board must not
  // take those locks for a board without moves.
  bool HoldsBlocks() const override { return m_Board != nullptr && (m_Current != nullptr || !m_Waiting.empty()); }
  bool HoldsGoalNotesBack() const { return HasObjectiveNotifyStep(); }
  bool HidesPlayerPath() const;
  void RenderOverlay(const math::Vec2& offset, float zoom) { Render(offset, zoom); }
  void OnWellDestroyed(KL3Well* well) override;
  // The board's way to the tutorial's own block locks.
  void LockAllBlocks(KL3Well& board, bool lock) override;

 private:
  KL3TutorialManager();
  // The step the chain goes on with, skipping switched-off ones; null at its
  // end, and, logged, when it leads back to a step already on its way.
  KL3Tutorial* FindNextStep(const KL3Tutorial& step) const;
  KL3Tutorial* FindByName(uint32_t hash) const;
  void FreeBoard();
  // The board works over all of it: the shown step is finished, the others
  // dropped, and the tutorial of the level is over.
  void EndForBoardSequence();

  KL3Well* m_Board = nullptr;
  std::vector<std::unique_ptr<KL3Tutorial>> m_Steps;
  std::vector<KL3Tutorial*> m_Waiting;
  KL3Tutorial* m_Current = nullptr;
  std::unique_ptr<KL3TutorialDefaultVis> m_Visuals;
};
