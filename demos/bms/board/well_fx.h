#pragma once
// The board's shockwave: for half a second after a strong match, a spell or a
// scripted event the board is drawn into an off-screen image and shown
// through a distortion shader centred on a cell. Without a capture image (no
// render targets, or they were lost) the board is drawn as usual.

#include <cstdint>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

class ImageCache;
class Shader;

struct eWellFXKind {
  enum Val : int32_t { Explosion = 0, LineHorizontal = 1, LineVertical = 2, Count = 3 };
};

class KL3WellFX {
 public:
  static constexpr float kDuration = 0.5f;
  static constexpr uint32_t kCaptureBits = 24;

  KL3WellFX() = default;
  ~KL3WellFX();
  KL3WellFX(const KL3WellFX&) = delete;
  KL3WellFX& operator=(const KL3WellFX&) = delete;

  // The shader package of a kind: "BMSExplosion", "BMSLineHorizontal", "BMSLineVertical".
  static const char* PackageName(int32_t kind);

  // A new kind lets go of the package, so that the next capture loads the kind's.
  void SetKind(int32_t kind);
  // Restarts at its full duration.
  void Trigger(const math::Vec2& centre, float radius, int32_t kind);
  void Tick(float dt) {
    if (IsRunning()) m_Timer.Step(dt);
  }
  bool IsRunning() const { return m_Timer.m_Remaining >= 0.0f; }
  // 0 at the start, 1 at the end.
  float GetProgress() const;
  // The distortion's strength: greatest halfway through.
  float GetStrength() const;

  // Begins drawing into the capture image; false (draw the board as usual) without one.
  bool StartCache(uint32_t stage);
  void EndCapture();
  // Whether the last capture can be shown in place of the board.
  bool HasCapture() const { return m_Capture != nullptr && m_Captured; }
  void Render(const math::Vec2& camera, float zoom);
  // The capture image and the package go back to the device.
  void Release();

  math::Vec2 m_Centre{0.0f, 0.0f};
  float m_Radius = 100.0f;
  math::Counter m_Timer = Idle();
  ImageCache* m_Capture = nullptr;
  Shader* m_Shader = nullptr;  // owned: the device hands out copies
  int32_t m_Kind = eWellFXKind::Explosion;
  int32_t m_Started = 0;  // shockwaves started on this board

 private:
  static math::Counter Idle() {
    math::Counter idle(kDuration);
    idle.m_Remaining = -1.0f;
    return idle;
  }
  void ReleaseShader();

  bool m_Captured = false;
  bool m_Rendering = false;
};
