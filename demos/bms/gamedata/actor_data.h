/*
 * Pairs four plain record types with the data sets that read them, one Lua file per set. Each set
 * passes itself and its record type to the shared KL3DataSet base and supplies only the file, the
 * entry name and a LoadObject that turns one entry into one record.
 */
#pragma once
// The actors of the board, each looked up by name when the board makes one:
// walker kinds, projectiles, spawners and the timed effects spells apply.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/base/data_set.h"
#include "engine/math/vector.h"
#include "engine/num/hash.h"

// The initial values here repeat the fallbacks in LoadObject, which assigns every field. A changed
// default must therefore be changed in both places, or loaded records keep the old one.
struct KL3WalkerInfo {
  num::HashedName m_Name;
  num::HashedName m_BaseType;  // what the board's visual factory makes
  int32_t m_MaxMove = 1;
  int32_t m_MoveDelay = 1;
  int32_t m_StunDuration = 0;
  std::vector<math::Vec2> m_Waypoints;
  int32_t m_Power = 1;
  int32_t m_HP = 10;
  std::string m_AnimBase;
  std::string m_SpriteBase;
  std::string m_PostCat;
  float m_Scale = 1.0f;
  float m_WalkSpeedMult = 1.0f;
  // True unless the entry says otherwise, so a walker has to opt out of being added.
  bool m_CanAdd = true;
  int32_t m_Score = 10;
  int32_t m_WidthP = 0;
  int32_t m_HeightP = 0;
  int32_t m_WidthN = 0;
  int32_t m_HeightN = 0;
  std::string m_OnDie;
  std::string m_MagicVideo;
};

class KL3WalkerData : public KL3DataSet<KL3WalkerData, KL3WalkerInfo> {
 public:
  KL3WalkerData() : KL3DataSet("infos/walker.lua", "Walker") {}
  // A walker needs both a name and a base type.
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

struct KL3ProjectileInfo {
  num::HashedName m_Name;
  std::string m_PlayVideo;
  std::string m_PlayAnim;
  std::string m_Sprite;
  bool m_Rotates = true;
  num::HashedName m_Particles;
  float m_GenRate = 0.0f;
  // A loaded record never holds zero or a negative speed; the loader puts 1 in its place.
  float m_Speed = 1.0f;
  float m_ParabolicCurve = 0.0f;
  std::string m_StartSFX;
  std::string m_LoopSFX;
  std::string m_ArriveSFX;
  float m_Delay = 0.0f;
};

class KL3ProjectileData : public KL3DataSet<KL3ProjectileData, KL3ProjectileInfo> {
 public:
  KL3ProjectileData() : KL3DataSet("infos/projectile.lua", "Projectile") {}
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

struct KL3SpawnerInfo {
  num::HashedName m_Name;
  std::string m_Spawn;  // the walker kind it produces
  int32_t m_SpawnC = 1;
  // At least 1 once loaded, which keeps the spawn countdown from restarting at 0.
  float m_SpawnInterval = 1.0f;
  float m_SpawnRange = 5.0f;
  std::string m_IdleImg;
  std::string m_LaunchImg;
  std::string m_BusyImg;
  std::string m_SpawnSFX;
  std::string m_SpawnVideo;
  int32_t m_Width = 1;
  int32_t m_Height = 1;
  bool m_IsEgg = false;
};

class KL3SpawnerData : public KL3DataSet<KL3SpawnerData, KL3SpawnerInfo> {
 public:
  KL3SpawnerData() : KL3DataSet("infos/spawner.lua", "Spawner") {}
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

struct KL3GameEffectInfo {
  num::HashedName m_Name;
  // Kept apart from the effect's own name, so several effects can share one logic with different
  // strengths and durations.
  num::HashedName m_Logic;
  float m_Strength = 1.0f;
  float m_Duration = 1.0f;
  std::string m_Param;
  std::string m_Sprite;
};

class KL3GameEffectData : public KL3DataSet<KL3GameEffectData, KL3GameEffectInfo> {
 public:
  KL3GameEffectData() : KL3DataSet("infos/gameeffect.lua", "GameEffect") {}
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};
