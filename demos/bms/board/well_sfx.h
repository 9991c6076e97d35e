#pragma once
// The game board's effect holder: everything the framework's holder plays,
// plus the running spells, spark streams and block rings of the game. Each is
// owned here from the moment it is added until it finishes or the holder clears.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "demos/bms/board/running_spell.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"
#include "engine/wx/wx_vfx.h"

class KL3Block;

// Glowing particles flying in arcs from a start to an end point, each
// trailing a soft ribbon tinted the stream's colour.
class KL3SparkStream {
 public:
  using ArriveFunc = void (*)(void* userData);
  static constexpr int32_t kTrailPoints = 15;

  struct Particle {
    float m_Amplitude = 0.0f;  // sideways swing, -1..1
    float m_Speed = 1.0f;      // 1..2 of the stream's pace
  };

  KL3SparkStream(const math::Vec2& start, const math::Vec2& end, int32_t count, float duration, uint32_t argb);

  // The particle's world position at that fraction of the duration.
  math::Vec2 PositionAt(int32_t particle, float fraction) const;
  // Runs the clock and tells the arrival: the callback of an arrival seen in
  // an earlier tick runs now, once. True when the stream is spent.
  bool Tick(float dt);
  void Render(const math::Vec2& camera, float zoom);
  // Trail points a drawing at the current time has: none once every trail is past the end.
  int32_t CountTrailPoints() const;

  std::vector<Particle> m_Particles;
  int32_t m_Count;
  bool m_Arrived = false;
  int32_t m_PointsDrawn = 0;
  math::Vec2 m_Direction;
  math::Vec2 m_Start;
  math::Vec2 m_End;
  math::Vec2 m_Normal;
  float m_Elapsed = 0.0f;
  float m_Duration;
  math::Vec4 m_Color;
  float m_TrailStep = 0.02f;
  float m_Width = 17.0f;  // reference pixels
  ArriveFunc m_OnArrive = nullptr;
  void* m_UserData = nullptr;
  ui::UISprite m_Ribbon;  // bright along its middle, fading to its edges and its tail
};

// An expanding, turning, fading ring where a block was removed.
class KL3BlockRing {
 public:
  static constexpr float kLife = 0.3f;
  static constexpr float kEndScale = 3.0f;

  KL3BlockRing(const math::Vec2& centre, uint32_t colour);
  // True once the ring has run out.
  bool Tick(float dt);
  void Render(const math::Vec2& camera, float zoom, const math::Vec2& cellSize);
  // Width on screen (cell size x zoom x end scale x progress) and alpha at the ring's time.
  float GetScale() const { return kEndScale * m_Life.GetProgress(); }
  uint8_t GetAlpha() const;

  math::Vec2 m_Centre;
  math::Counter m_Life{kLife};
  float m_EndScale = kEndScale;
  float m_Angle;
  ui::UISprite m_Sprite;
};

class KL3WellSFX : public wx::WXVFX {
 public:
  using WXVFX::WXVFX;
  ~KL3WellSFX() override;

  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom, int32_t layer) override;
  virtual void Clear();

  // Owned from now on; ticked, drawn and deleted once finished.
  void AddSpell(KL3RunningSpell* spell);
  void AddSparkToPoint(KL3Block* block, const math::Vec2& point);
  // The bottleneck counts one when the spark arrives, if it is still on the board then.
  void AddSparkToBlock(KL3Block* block, KL3Block* bottleneck);
  // A ring where the block was removed; nothing for none.
  void AddBlockRing(KL3Block* block);

  std::vector<std::unique_ptr<KL3SparkStream>> m_Streams;
  std::vector<std::unique_ptr<KL3RunningSpell>> m_Spells;
  std::vector<std::unique_ptr<KL3BlockRing>> m_Rings;

 private:
  // Where a spark bound for a bottleneck lands: the block is only trusted
  // again once it is found at its cell, since it may be gone by then.
  struct Landing {
    KL3WellSFX* m_Holder = nullptr;
    const KL3Block* m_Bottleneck = nullptr;
    int32_t m_X = 0;
    int32_t m_Y = 0;
  };
  static void OnSparkAtBottleneck(void* userData);

  std::list<Landing> m_Landings;
};
