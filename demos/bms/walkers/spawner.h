#pragma once
// The spawner: a nest on the board that counts down, by at most one a move,
// as blocks die near it, and at zero produces the walkers its record names
// around itself. An egg spawns once and dies at the end of its next
// animation. The record comes from infos/spawner.lua, named in brackets
// after "spawn" in the block's base type.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/board/block.h"
#include "engine/script/lua_object.h"

struct KL3SpawnerInfo;
namespace script {
class WriteLua;
}
namespace wx {
class WXVisBase;
}

class KL3Spawner : public KL3Block {
 public:
  KL3Spawner(wx::WXWell* well, wx::WXBlockInfo* info);

  static void RegisterKinds();

  bool Tick(float dt) override;
  void Kill() override {}
  void OnRemoved() override {}
  void OnAnimationEnd() override;
  void OnNeighbourCleared() override {}
  void OnBlockKilled(KL3Block* block) override;
  void OnTurnEnd() override { m_CountedThisTurn = false; }

  // An unknown name is logged and leaves the spawner inert.
  void SetData(const std::string& name);
  void SpawnOne();
  void ForgetWalker(wx::WXVisBase* walker);
  void SaveSpawnerType(script::WriteLua& writer) const;
  void LoadSpawnerType(const LuaPlus::LuaObject& table);

  const KL3SpawnerInfo* GetSpawnerInfo() const { return m_Info; }
  // The spawned walkers the board still holds and that are still about; the
  // list forgets the others.
  size_t CountLiveWalkers();

  int32_t m_Countdown = 1;
  std::vector<wx::WXVisBase*> m_SpawnedWalkers;
  std::string m_SpawnerType;
  const KL3SpawnerInfo* m_Info = nullptr;
  bool m_CountedThisTurn = false;
  bool m_Vanishing = false;

 private:
  int32_t CountdownStart() const;
  void Show(const std::string& animation);
  // The cell a new walker takes: a floor tile around the spawner, else its own cell.
  void ChooseSpawnCell(int32_t& x, int32_t& y) const;
};
