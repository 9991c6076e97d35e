#pragma once
// A water pool of the board: a rectangle of cells that floods when a floor
// trigger of its colour is pressed. The water rises a row at a time from the
// bottom, stays full for a while, then drains; bubbles rise through it, foam
// marks its surface, a looping sound plays while the level moves and the hero
// under water keeps flinching. A level carries its pools in its CustomData
// table under "Waters", one entry each in the form Save writes.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/ui/ui_sprite.h"

class KL3Well;
namespace script {
class WriteLua;
}

class KL3Water {
 public:
  static constexpr const char* kListKey = "Waters";
  static constexpr const char* kSound = "WATER_TRAP";

  struct Bubble {
    math::Vec2 m_Position;
    float m_Scale = 1.0f;
    float m_Speed = 0.1f;
  };

  explicit KL3Water(KL3Well* board);
  virtual ~KL3Water();
  KL3Water(const KL3Water&) = delete;
  KL3Water& operator=(const KL3Water&) = delete;

  virtual void Save(script::WriteLua& writer);
  virtual bool Load(const LuaPlus::LuaObject& table);

  // False, changing nothing, while the pool is active or for another colour.
  bool Trigger(int32_t colour);
  void Tick(float dt);
  void Render(const math::Vec2& origin, float zoom);
  void RenderFront(const math::Vec2& /*origin*/, float /*zoom*/) {}
  bool IsOnScreen() const;
  bool ContainsScreenPoint(const math::Vec2& point) const;
  void SetArea(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t colour);
  // Under water, or the surface row, on a tile with floor.
  bool IsWaterCell(int32_t x, int32_t y) const;
  bool IsMoving() const { return m_Active && m_CurrentRow != m_TargetRow; }
  void DrawDebug() const;
  // The editor flags a pool for removal; the board deletes it at its next tick.
  bool IsFinished() const { return m_Remove; }
  void FlagForRemoval() { m_Remove = true; }

  // Every entry of the list that is a table becomes a pool of the board.
  static void LoadList(KL3Well* board, const LuaPlus::LuaObject& list,
                       std::vector<std::unique_ptr<KL3Water>>& out);
  // Nothing for no pools, so that levels without water keep their files as they were.
  static void SaveList(script::WriteLua& writer, const std::vector<std::unique_ptr<KL3Water>>& waters);

  int32_t m_StartRow = -1;
  int32_t m_TargetRow = -1;
  int32_t m_CurrentRow = 0;
  bool m_Active = false;
  math::Counter m_StepTimer{1.0f};
  math::Counter m_FullTimer{2.0f};
  float m_SurfaceY = 0.0f;
  int32_t m_FromX = 0;
  int32_t m_FromY = 0;
  int32_t m_ToX = 0;
  int32_t m_ToY = 0;
  int32_t m_Color = 2;
  std::vector<Bubble> m_Bubbles;
  math::Counter m_BubbleTimer{2.0f};
  math::Vec2 m_BubbleSize{0.0f, 0.0f};
  uint32_t m_SoundChannel = 0;

 protected:
  // The sound of the moving water; 0 when it could not start. Tests listen in.
  virtual uint32_t StartSound();
  virtual void StopSound(uint32_t channel);
  virtual bool IsSoundPlaying(uint32_t channel) const;

 private:
  bool HasFloor(int32_t x, int32_t y) const;
  math::Vec2 ToScreen(int32_t x, int32_t y, const math::Vec2& origin, float zoom) const;
  void SpawnBubbles();
  void MoveBubbles(float dt);
  void HurtHero();
  void UpdateSound();
  void DrawPiece(const math::Vec2& at, const math::Vec2& size);

  KL3Well* m_Board;
  ui::UISprite m_Background;
  ui::UISprite m_Bubble;
  ui::UISprite m_Foam;
  bool m_Remove = false;
};
