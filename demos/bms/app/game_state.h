#pragma once
// The state "game": the screen a level is played in. It owns the board,
// makes a new one whenever a level is asked for, hands it the pointer and the
// keys, ticks and draws it under the in-level display and plays the music of
// the level's map region.

#include <cstdint>
#include <memory>

#include "demos/bms/app/cutscene_state.h"
#include "engine/gameflow/ui_state.h"
#include "engine/num/hash.h"

class KL3Well;

class KL3GameState : public gameflow::UIState, public KL3LevelStateLink {
 public:
  static constexpr const char* kName = "game";
  // The pending level's value while none waits.
  static constexpr int32_t kNoLevel = 2147483647;

  explicit KL3GameState(camera::AbstractCamera* camera);
  ~KL3GameState() override;

  // Loads at once without a board, else on the next tick; restarting passes the current level.
  void SetLevel(int32_t levelID) override;
  // Loads the pending level, if any: a failed load leaves no board.
  void LoadLevel();
  // The in-level music of the board's map region, cross-faded.
  void PlayLevelMusic() override;

  void SetBoardPaused(bool on) override { m_BoardPaused = on; }
  bool IsBoardPaused() const { return m_BoardPaused; }
  KL3Well* GetWell() const { return m_Well.get(); }
  int32_t GetPendingLevel() const { return m_PendingLevel; }
  int32_t GetCurrentLevel() const override { return m_CurrentLevel; }
  const num::HashedName& GetLevelName() const { return m_LevelName; }

  bool OnEnter() override;
  bool OnExit() override;
  bool Tick(float dt) override;
  // The board keeps moving under a fade.
  bool TransitionTick(float dt) override;
  bool RenderBackHook() override;
  bool RenderFrontHook() override;

  void KeyDown(const input::KeyState& key) override;
  void MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseWheel(int32_t direction, const input::MouseInfo& mouse) override;
  void MouseMove(const math::Vec2& from, const math::Vec2& to) override;
  void MouseDoubleClick(const input::ButtonState& button, const math::Vec2& pressPosition) override;

 private:
  std::unique_ptr<KL3Well> m_Well;
  num::HashedName m_LevelName;
  int32_t m_PendingLevel = kNoLevel;
  int32_t m_CurrentLevel = -1;
  bool m_BoardPaused = false;
  // The level did not load: the next tick leaves for the map (the menu for
  // expert levels), where the player reads why.
  bool m_LeaveFailedLevel = false;
  void LeaveFailedLevel();
};
