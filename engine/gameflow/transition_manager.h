#pragma once
// The screen transitions between states: an out-transition covers the old
// screen, the switch to the target follows when it ends, and the same kind
// running in reverse uncovers the new screen. The UI takes no input while
// either half runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"

namespace ui {
class UIWidget;
}

namespace gameflow {

class GameTransition {
 public:
  // Called once the transition has run its hold phase, with the transition.
  using DoneFunc = void (*)(void* object);

  explicit GameTransition(const std::string& name, float mainSeconds = 0.8f);
  virtual ~GameTransition() = default;
  GameTransition(const GameTransition&) = delete;
  GameTransition& operator=(const GameTransition&) = delete;

  virtual void Render() {}
  virtual void Update(float dt);
  // The covered amount, 0..1; the in-transition runs from 1 to 0.
  virtual float GetProgress() const;
  // Whether the state keeps its time while this transition runs.
  virtual bool TicksStateDuring() const { return true; }
  virtual bool IsFinished() const { return m_MainPhase.m_Remaining < 0.0f && m_HoldPhase.m_Remaining < 0.0f; }

  // Ends both phases at once, without the command or the delegate.
  void FinishNow();
  // The elapsed fraction of the main phase, not reversed.
  float RawFraction() const { return m_MainPhase.GetProgress(); }
  // ARGB of the covering shapes with the given alpha.
  uint32_t ShapeColour(uint8_t alpha) const;

  uint8_t m_Colour[3] = {255, 255, 255};
  math::Counter m_MainPhase;
  math::Counter m_HoldPhase{0.1f};
  void* m_DoneObject = nullptr;
  DoneFunc m_Done = nullptr;
  std::string m_Command;
  std::string m_Name;
  bool m_Reverse = false;

 protected:
  // The command, then the delegate.
  void RunEndActions();
};

class TransitionManager {
 public:
  using DoneFunc = GameTransition::DoneFunc;
  using CreateFunc = GameTransition* (*)(const std::string& name);
  // What a bound widget calls before its transition starts.
  using BeforeFunc = void (*)(void* object, int32_t value);

  struct TransitionCreator {
    CreateFunc m_Create = nullptr;
    std::string m_Name;
  };

  struct WidgetTransition {
    std::string m_Target;
    std::string m_SecondName;
    std::string m_TransitionName;
    ui::UIWidget* m_Widget = nullptr;
    void* m_BeforeObject = nullptr;
    BeforeFunc m_Before = nullptr;
    void* m_DoneObject = nullptr;
    DoneFunc m_Done = nullptr;
  };

  // The ten kinds, the first six eligible for a random choice.
  TransitionManager();
  ~TransitionManager();
  TransitionManager(const TransitionManager&) = delete;
  TransitionManager& operator=(const TransitionManager&) = delete;

  void RegisterTransition(const std::string& name, CreateFunc create, bool inRandom, bool replace);
  // Two fresh transitions of the named kind, the in-transition reversed; an
  // empty name draws one of the random kinds. Unchanged when none is found.
  void GetTransition(const std::string& name, std::unique_ptr<GameTransition>& out,
                     std::unique_ptr<GameTransition>& in);

  bool IsRunning() const { return m_Out != nullptr || m_In != nullptr; }
  bool IsOutRunning() const { return m_Out != nullptr && !m_Out->IsFinished(); }
  // The transition that decides the state's time: the out-transition, or the
  // in-transition once there is no unfinished out-transition.
  const GameTransition* Deciding() const;
  // Ticks the running transitions; a finished one goes, and the end of the
  // out-transition switches to its target.
  void Tick(float dt);
  void Render();
  void Start(const std::string& transition, const std::string& target, const std::string& command, void* doneObject,
             DoneFunc done);
  // Releasing the widget starts a random transition to the target.
  void SetupTransitionDg(ui::UIWidget* widget, const std::string& target, const std::string& secondName,
                         void* beforeObject, BeforeFunc before, void* doneObject, DoneFunc done);
  // Drops the running halves and the target; the kinds and bindings stay.
  void Clear();

  uint8_t m_Colour[3] = {0, 0, 0};
  std::vector<std::unique_ptr<TransitionCreator>> m_Creators;
  std::vector<TransitionCreator*> m_RandomCreators;
  std::unique_ptr<GameTransition> m_Out;
  std::unique_ptr<GameTransition> m_In;
  std::string m_Target;
  std::vector<std::unique_ptr<WidgetTransition>> m_WidgetTransitions;

 private:
  TransitionCreator* FindCreator(const std::string& name) const;
  void OnWidgetRelease(int32_t event, ui::UIWidget* sender);
  static void SetUIInput(bool on);
};

}  // namespace gameflow
