#pragma once
// The base of everything that occupies board cells: tokens, obstacles,
// containers, special cells. A block slides toward its cell, falls under
// gravity, draws through its visual and plays the effects its data names.

#include <cstdint>
#include <string>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"
#include "engine/script/lua_object.h"
#include "engine/wx/wx_block_data.h"

namespace script {
class WriteLua;
}

namespace wx {

class WXWell;
class WXBlockVis;

class WXBlock {
 public:
  using CreateFunc = WXBlock* (*)(WXWell* well, WXBlockInfo* info);

  WXBlock(WXWell* well, WXBlockInfo* info);
  WXBlock(const WXBlock&) = delete;
  WXBlock& operator=(const WXBlock&) = delete;

  virtual ~WXBlock();
  virtual void UpdateVisual();
  virtual void RenderBack(const math::Vec2& camera, float zoom);
  virtual void RenderFront(const math::Vec2& camera, float zoom);
  // Both layers at an explicit screen place (a brush drawing the block).
  virtual void Render(const math::Vec2& position, float zoom);
  virtual void ResetFrameFlags();
  // Answers whether the block is still moving.
  virtual bool Tick(float dt);
  virtual void SetSize(int32_t width, int32_t height);
  virtual void SetColor(uint32_t color) { m_Color = color; }
  // Ignored while dying or dead.
  virtual void SetState(uint32_t state);
  virtual bool MatchesColor(uint32_t color) const;
  virtual const WXBlockEffectInfo* GetEffectData(uint32_t kind) const;
  virtual void Fall();
  virtual void Kill();
  virtual float ExtraValueA() const { return 0.0f; }
  virtual float ExtraValueB() const { return 1.0f; }
  virtual float ExtraValueC() const { return 0.0f; }
  virtual float ExtraValueD() const { return 1.0f; }
  virtual bool CanMove() const { return m_CanSelect; }
  virtual void Save(script::WriteLua& writer);
  virtual void Load(const LuaPlus::LuaObject& table);
  // The editor's hooks: turn by steps, cycle the sub-type by steps.
  virtual void Rotate(int32_t /*step*/) {}
  virtual void CycleVariant(int32_t /*step*/) {}
  virtual bool ExtraQuery() const { return true; }
  virtual bool CanEditorDelete() const { return true; }
  virtual void PlayEffect(uint32_t kind, bool attached);
  virtual void OnCreated();
  virtual void OnRemoved() {}
  virtual void Release() {}
  virtual void Squash();
  virtual void OnLanded();
  virtual void OnTurnStep() {}
  virtual void Update() {}
  virtual void OnAnimationEnd() {}
  virtual void Select() { SetState(eBlockState::Selected); }
  virtual void ResetToIdle() { SetState(eBlockState::Idle); }
  virtual float GetMoveSpeed() const;

  // Straight to dead, with no effect, even while dying.
  void SetDead() { m_State = eBlockState::Dead; }
  bool IsDyingOrDead() const { return m_State == eBlockState::Dying || m_State == eBlockState::Dead; }
  // Null once the block is on its way; else the block in the way, or the block
  // itself when the rectangle at (x, y) leaves the board (logged).
  WXBlock* MoveTo(int32_t x, int32_t y);
  void SnapToCell(int32_t x, int32_t y);
  const WXBlockInfo* GetInfo() const { return m_Info; }
  const util::NameValueEntry& GetBaseType() const { return m_Info->m_BaseType; }
  math::Vec2 GetScreenPosition() const;
  math::Vec2 GetScreenSize() const;
  bool HasMoved() const { return m_Cell[0] != m_TargetCell[0] || m_Cell[1] != m_TargetCell[1]; }

  // The record of that name made through the creator of its base type; null,
  // logged, when either is unknown. The block is not placed yet.
  static WXBlock* CreateFromData(const std::string& name, WXWell* well);
  // A key already present takes the new creator.
  static void RegisterBlockKind(const std::string& key, CreateFunc create);

  WXWell* m_Well;
  WXBlockInfo* m_Info;
  WXBlockVis* m_Visual = nullptr;
  uint32_t m_Color = eBlockColor::None;
  uint32_t m_State = eBlockState::Idle;
  int32_t m_CellWidth = 1;
  int32_t m_CellHeight = 1;
  math::Vec2 m_Size{0.0f, 0.0f};
  math::Vec2 m_Position{0.0f, 0.0f};
  uint32_t m_Tint = 0xFFFFFFFFu;
  float m_Scale = 1.0f;
  float m_Rotation = 0.0f;
  int32_t m_Cell[2] = {-1, -1};
  int32_t m_TargetCell[2] = {0, 0};
  math::Vec2 m_MoveOffset{0.0f, 0.0f};
  math::Vec2 m_ExtraOffset{0.0f, 0.0f};
  math::Counter m_UpdateTimer{-1.0f};
  bool m_IsFiller = false;
  bool m_IsStatic = false;
  bool m_Moving = false;
  bool m_DrawnByBoard = true;
  bool m_Additive = false;
  bool m_CanSelect = true;
  bool m_CanWalk = false;
  bool m_CanDestroy = true;
  bool m_InChain = false;
  bool m_TickedThisFrame = false;
  bool m_DrewBack = false;
  bool m_DrewFront = false;

 private:
  void RenderLayer(int32_t layer, bool& drew, const math::Vec2& camera, float zoom);
  WXBlock* BlockBelow() const;
};

// The framework's plain block, registered as "token" until the game replaces it.
class WXBlockToken : public WXBlock {
 public:
  using WXBlock::WXBlock;
};

using WXBlockFactory = num::MetaFactory2<WXBlock, WXWell*, WXBlockInfo*>;
WXBlockFactory& GetBlockFactory();

// Blocks' sounds go through here: a name asked for again within the repeat
// interval of the real-time clock is not played twice. One table for the
// whole process, as every board's blocks share the speakers.
class WXBlockSoundGuard {
 public:
  using ClockFunc = float (*)();
  using PlayFunc = uint32_t (*)(const std::string& name);
  static constexpr float kRepeatInterval = 0.3f;

  static WXBlockSoundGuard& Instance();

  // Plays unless the name was played within the interval; answers whether it played.
  bool Play(const std::string& name);
  void Forget() { m_LastPlayed.Clear(); }

  // Tests hand in their own clock and player; null restores the defaults.
  void SetClock(ClockFunc clock);
  void SetPlayer(PlayFunc play);

 private:
  struct LastPlay {
    std::string m_Name;
    float m_Time = 0.0f;
  };
  WXBlockSoundGuard();

  num::NamedSet<LastPlay*> m_LastPlayed;
  ClockFunc m_Clock;
  PlayFunc m_Play;
};

}  // namespace wx
