#pragma once
// The transition kinds: full-screen fades, an iris, a rolling bar, three
// patterns over a grid of cells, a swirl of a captured picture and a
// cross-fade from one. All draw in screen units through the 2-D vertex path.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gameflow/transition_manager.h"
#include "engine/math/vector.h"

class ImageCache;

namespace vfx {
class VFXSwirlGrid;
}

namespace gameflow {

class GameTransitionFade : public GameTransition {
 public:
  explicit GameTransitionFade(const std::string& name, float mainSeconds = 0.8f) : GameTransition(name, mainSeconds) {}
  void Render() override;
};

class GameTransitionFadeWhite : public GameTransitionFade {
 public:
  explicit GameTransitionFadeWhite(const std::string& name) : GameTransitionFade(name, 0.3f) {}
};

class GameTransitionIris : public GameTransition {
 public:
  using GameTransition::GameTransition;
  void Render() override;
};

class GameTransitionRoll : public GameTransition {
 public:
  using GameTransition::GameTransition;
  void Render() override;
};

class GameTransitionGrid : public GameTransition {
 public:
  static constexpr int32_t kColumns = 60;
  static constexpr int32_t kRows = 40;

  using GameTransition::GameTransition;
  void Render() override;
  virtual bool IsCellCovered(int32_t column, int32_t row) const;
};

class GameTransitionCircle : public GameTransitionGrid {
 public:
  using GameTransitionGrid::GameTransitionGrid;
  bool IsCellCovered(int32_t column, int32_t row) const override;
};

class GameTransitionXWipe : public GameTransitionGrid {
 public:
  using GameTransitionGrid::GameTransitionGrid;
  bool IsCellCovered(int32_t column, int32_t row) const override;
};

// A render target from the device's pool, given back when the holder goes.
struct CaptureTarget {
  CaptureTarget() = default;
  ~CaptureTarget() { Release(); }
  CaptureTarget(const CaptureTarget&) = delete;
  CaptureTarget& operator=(const CaptureTarget&) = delete;
  // A target of at least the render size in powers of two; false without one.
  bool Acquire(const char* function);
  void Release();
  // The texture corner that maps the render size onto the target.
  math::Vec2 RenderCorner() const;

  ImageCache* m_Cache = nullptr;
};

class GameTransitionSwirl : public GameTransition {
 public:
  GameTransitionSwirl(const std::string& name, bool captureAll);
  ~GameTransitionSwirl() override;
  void Update(float dt) override;
  void Render() override;
  bool TicksStateDuring() const override { return false; }
  void InitTexture();

  CaptureTarget m_Target;
  std::unique_ptr<vfx::VFXSwirlGrid> m_Grid;
  bool m_CaptureAll = false;
};

class GameTransitionXFade : public GameTransition {
 public:
  explicit GameTransitionXFade(const std::string& name);
  void Update(float dt) override;
  void Render() override;
  bool TicksStateDuring() const override { return false; }
  void InitTexture();

  CaptureTarget m_Target;
  math::Vec2 m_UV0{0.0f, 0.0f};
  math::Vec2 m_UV1{1.0f, 1.0f};
  bool m_HandedOver = false;
};

}  // namespace gameflow
