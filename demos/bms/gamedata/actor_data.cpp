/*
 * Turns entries of the Lua data files into the records the board looks up by name. Each LoadObject
 * allocates a record, fills every field with the entry's value or the fallback given beside it,
 * and hands it to AddByName. Two loaders repair a value that would break timing or movement, and
 * the walker loader drops an entry that has no base type.
 */
#include "demos/bms/gamedata/actor_data.h"

#include "engine/util/logger.h"

// Apart from the base type, values are stored as read: a negative HP or a zero MaxMove reaches the
// record unchanged.
void KL3WalkerData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  auto* walker = new KL3WalkerInfo;
  walker->m_Name = Name(entry, "Name");
  walker->m_BaseType = Name(entry, "BaseType");
  walker->m_MaxMove = Int(entry, "MaxMove", 1);
  walker->m_MoveDelay = Int(entry, "MoveDelay", 1);
  walker->m_StunDuration = Int(entry, "StunDuration", 0);
  walker->m_Power = Int(entry, "Power", 1);
  walker->m_HP = Int(entry, "HP", 10);
  walker->m_AnimBase = Text(entry, "AnimBase");
  walker->m_SpriteBase = Text(entry, "SpriteBase");
  walker->m_PostCat = Text(entry, "PostCat");
  walker->m_Scale = Number(entry, "Scale", 1.0f);
  walker->m_WalkSpeedMult = Number(entry, "WalkSpeedMult", 1.0f);
  walker->m_CanAdd = Flag(entry, "CanAdd", true);
  walker->m_Score = Int(entry, "Score", 10);
  walker->m_OnDie = Text(entry, "OnDie");
  walker->m_MagicVideo = Text(entry, "MagicVideo");
  walker->m_WidthP = Int(entry, "WidthP", 0);
  walker->m_HeightP = Int(entry, "HeightP", 0);
  walker->m_WidthN = Int(entry, "WidthN", 0);
  walker->m_HeightN = Int(entry, "HeightN", 0);
  walker->m_Waypoints = Points(entry, "Waypoints");
  // The base type decides what the board makes, so a walker without one is useless. Nothing else
  // holds the record yet, so it must be freed here before leaving; it is never added under its
  // name.
  if (walker->m_BaseType.m_Name.empty()) {
    delete walker;
    return;
  }
  AddByName(walker->m_Name, walker);
}

void KL3ProjectileData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  auto* projectile = new KL3ProjectileInfo;
  projectile->m_Name = Name(entry, "Name");
  projectile->m_PlayVideo = Text(entry, "PlayVideo");
  projectile->m_PlayAnim = Text(entry, "PlayAnim");
  projectile->m_Sprite = Text(entry, "Sprite");
  projectile->m_Rotates = Flag(entry, "Rotates", true);
  projectile->m_Particles = Name(entry, "Particles");
  projectile->m_GenRate = Number(entry, "GenRate", 0.0f);
  projectile->m_Speed = Number(entry, "Speed", 1.0f);
  if (projectile->m_Speed <= 0.0f) {
    // A flight of no speed would never arrive.
    KL3_LOG(MSG_BADDATA, "Projectile ", projectile->m_Name.m_Name, " has speed ", projectile->m_Speed, "; using 1");
    // Replaced after logging, so that the message shows the value from the file. A speed of -2
    // becomes 1, while a slow 0.25 is kept.
    projectile->m_Speed = 1.0f;
  }
  projectile->m_ParabolicCurve = Number(entry, "ParabolicCurve", 0.0f);
  projectile->m_StartSFX = Text(entry, "StartSFX");
  projectile->m_LoopSFX = Text(entry, "LoopSFX");
  projectile->m_ArriveSFX = Text(entry, "ArriveSFX");
  projectile->m_Delay = Number(entry, "Delay", 0.0f);
  AddByName(projectile->m_Name, projectile);
}

// The walker kind to spawn is stored as text and not looked up here, so loading a spawner does not
// need the walkers to be loaded first.
void KL3SpawnerData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  auto* spawner = new KL3SpawnerInfo;
  spawner->m_Name = Name(entry, "Name");
  spawner->m_Spawn = Text(entry, "Spawn");
  spawner->m_SpawnC = Int(entry, "SpawnC", 1);
  spawner->m_SpawnInterval = Number(entry, "SpawnInterval", 1.0f);
  // Below 1 the countdown would restart at 0 and spawn every frame.
  if (!(spawner->m_SpawnInterval >= 1.0f)) {
    KL3_LOG(MSG_BADDATA, "Spawner ", spawner->m_Name.m_Name, " has a SpawnInterval of ", spawner->m_SpawnInterval,
            ", using 1");
    // The negated test also brings a NaN here, since comparing one with 1 is false. An interval of
    // 0.4 becomes 1 and 2.5 is left alone.
    spawner->m_SpawnInterval = 1.0f;
  }
  spawner->m_SpawnRange = Number(entry, "SpawnRange", 5.0f);
  spawner->m_IdleImg = Text(entry, "IdleImg");
  spawner->m_LaunchImg = Text(entry, "LaunchImg");
  spawner->m_BusyImg = Text(entry, "BusyImg");
  spawner->m_SpawnSFX = Text(entry, "SpawnSFX");
  spawner->m_SpawnVideo = Text(entry, "SpawnVideo");
  spawner->m_Width = Int(entry, "Width", 1);
  spawner->m_Height = Int(entry, "Height", 1);
  spawner->m_IsEgg = Flag(entry, "IsEgg", false);
  AddByName(spawner->m_Name, spawner);
}

// Strength and Duration are not limited here, so code applying an effect can meet zero or negative
// numbers.
void KL3GameEffectData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  auto* effect = new KL3GameEffectInfo;
  effect->m_Name = Name(entry, "Name");
  effect->m_Logic = Name(entry, "Logic");
  effect->m_Strength = Number(entry, "Strength", 1.0f);
  effect->m_Duration = Number(entry, "Duration", 1.0f);
  effect->m_Param = Text(entry, "Param");
  effect->m_Sprite = Text(entry, "Sprite");
  AddByName(effect->m_Name, effect);
}
