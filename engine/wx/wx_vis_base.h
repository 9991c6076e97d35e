#pragma once
// Board objects: things that stand on the board by themselves rather than in
// its grid (walkers, bullets, projectiles, board videos), made by kind name,
// and the list the board keeps them in.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"
#include "engine/script/lua_object.h"

namespace script {
class WriteLua;
}
namespace vfx {
class LightingScene;
}

namespace wx {

class WXWell;
class WXVisList;

class WXVisBase {
 public:
  using CreateFunc = WXVisBase* (*)(WXWell* well);

  explicit WXVisBase(WXWell* well) : m_Well(well) {}
  WXVisBase(const WXVisBase&) = delete;
  WXVisBase& operator=(const WXVisBase&) = delete;
  virtual ~WXVisBase() = default;

  virtual void Render(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void RenderFront(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void Tick(float dt);
  virtual void SetData(const std::string& data);
  virtual void Save(script::WriteLua& writer);
  virtual void Load(const LuaPlus::LuaObject& table);
  virtual bool OccupiesCell(int32_t x, int32_t y) const;
  virtual bool ContainsPoint(const math::Vec2& point) const;
  virtual void PlayWalkAnimation() = 0;
  virtual void SetCell(int32_t x, int32_t y);
  virtual bool CanRemove() const { return true; }
  virtual bool IsFinished() const { return m_Finished; }
  virtual bool IsActive() const { return !m_Finished; }
  virtual math::Vec2 GetWorldPosition() const;
  virtual bool IsSolid() const { return false; }
  virtual void ExtraHook16() {}
  virtual void Damage(float amount);
  virtual void Stun() {}
  virtual bool IsSameKind(const WXVisBase& other) const { return m_MoveClass == other.m_MoveClass; }
  virtual bool IsVisual() const { return true; }
  virtual bool IsWalker() const { return false; }
  virtual bool IsEnemy() const { return false; }
  virtual void ExtraHook23(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
  virtual void OnPlaced() {}
  virtual void OnMoved() {}
  virtual void OnSettled() {}
  virtual void OnTurnEnd() {}
  virtual void SetLightLayer(vfx::LightingScene* /*layer*/) {}
  virtual void SaveExtra(script::WriteLua& /*writer*/) {}
  virtual void LoadExtra(const LuaPlus::LuaObject& /*table*/) {}
  virtual void Die() {}

  // Null, logged, for a kind never registered.
  static WXVisBase* CreateFromName(const std::string& name, WXWell* well);
  // A kind already registered takes the new creator.
  static void RegisterType(const std::string& name, CreateFunc create);
  // The smallest id >= 0 that no listed object holds.
  static int32_t FindFreeID(const WXVisList& list);

  void Kill();
  math::Vec2 GetScreenPosition() const;
  float GetTimeScale() const { return 1.0f; }

  WXWell* m_Well;
  int32_t m_ID = -1;
  std::string m_Data;
  math::Vec2 m_BoxMin{0.0f, 0.0f};
  math::Vec2 m_BoxMax{0.0f, 0.0f};
  bool m_Finished = false;
  int32_t m_TypeHash = -1;
  std::string m_TypeName;
  float m_DepthKey = 0.0f;
  int32_t m_X = 0;
  int32_t m_Y = 0;
  int32_t m_CellsWide = 1;
  int32_t m_CellsHigh = 1;
  float m_Health = 10.0f;
  float m_MaxHealth = 10.0f;
  int32_t m_MoveClass = 2;
  math::Counter m_IdleTimer{10.0f};
};

using WXObjFactory = num::MetaFactory1<WXVisBase, WXWell*>;
WXObjFactory& GetObjFactory();

// An owning list that may change while it is walked: what is added or removed
// during a walk takes effect when the walk ends.
class WXVisList {
 public:
  explicit WXVisList(bool owns = true) : m_Owns(owns) {}
  WXVisList(const WXVisList&) = delete;
  WXVisList& operator=(const WXVisList&) = delete;
  ~WXVisList() { Clear(); }

  void Add(WXVisBase* item);
  // Last occurrence first; null is ignored. Answers whether it was found (or queued).
  bool Remove(WXVisBase* item, bool deleteItem);
  // Last to first.
  void Tick(float dt);
  // Moves the finished, removable objects into another list.
  void Retire(WXVisList& into);
  // Draws the objects whose box reaches the screen, first to last.
  void Render(const math::Vec2& camera, float zoom);
  // Stable, ascending depth key: the deepest is drawn last.
  void SortByDepth();
  void Clear();

  const std::vector<WXVisBase*>& Items() const { return m_Items; }
  bool Empty() const { return m_Items.empty(); }

 private:
  struct Removal {
    WXVisBase* m_Item;
    bool m_Delete;
  };
  void EraseNow(WXVisBase* item, bool deleteItem);
  void Flush();

  std::vector<WXVisBase*> m_Items;
  std::vector<WXVisBase*> m_Added;
  std::vector<Removal> m_Removed;
  bool m_Owns;
  bool m_Walking = false;
};

}  // namespace wx
