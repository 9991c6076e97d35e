/*
 * Turns game events into cutscenes by finding the trigger that fits and starting its scene. The
 * event methods go through Play, which searches with FindTrigger and leaves the decision to
 * PlayTrigger; the current save remembers which triggers have fired.
 */
#include "demos/bms/cutscene/cutscene_player.h"

#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/save.h"

KL3CutsceneTriggerInfo* KL3CutscenePlayer::FindTrigger(int32_t kind, int32_t value) {
  const KL3CutsceneTriggerData& triggers = KL3CutsceneTriggerData::Instance();
  // For other kinds, such as NewGame, the value is ignored and the first trigger of that kind
  // wins.
  const bool hasValue =
      kind == eCutsceneTrigger::Gate || kind == eCutsceneTrigger::LevelFinished || kind == eCutsceneTrigger::LevelStarted;
  for (uint32_t i = 0; i < triggers.Count(); ++i) {
    KL3CutsceneTriggerInfo* trigger = triggers.At(i);
    if (trigger->m_Kind == kind && (!hasValue || trigger->m_Param == value)) return trigger;
  }
  return nullptr;
}

bool KL3CutscenePlayer::PlayTrigger(KL3CutsceneTriggerInfo* trigger, bool force) {
  // Before the first profile is made there is nowhere to note the scene as seen.
  KL3GameRMS* store = KL3GameRMS::Instance();
  KL3Save* save = store && store->m_Header.m_ProfileCount > 0 ? KL3Save::GetCurrent() : nullptr;
  if (!trigger || !save) return false;
  if (save->IsCutsceneTriggered(trigger->m_ID) && !force) return false;
  // Noted before the start, so the trigger counts as seen even if StartCutscene returns false.
  save->SetCutsceneTriggered(trigger->m_ID);
  return KL3Utils::StartCutscene(*trigger);
}

bool KL3CutscenePlayer::Play(int32_t kind, int32_t value, bool force) {
  KL3CutsceneTriggerInfo* trigger = FindTrigger(kind, value);
  return trigger && PlayTrigger(trigger, force);
}

bool KL3CutscenePlayer::OnNewGame() { return Play(eCutsceneTrigger::NewGame, 0, false); }

// Forced, so a gate's scene plays even when the save has it as seen.
bool KL3CutscenePlayer::OnGateOpened(int32_t gate) { return Play(eCutsceneTrigger::Gate, gate, true); }

bool KL3CutscenePlayer::OnLevelFinished(int32_t levelID) {
  KL3Save* save = KL3Save::GetCurrent();
  const LevelData* level = save ? save->GetOrCreateLevelData(levelID) : nullptr;
  // The state must rank above Played; a level that is merely Played starts no scene.
  if (!level || level->GetState() <= eLevelState::Played) return false;
  return Play(eCutsceneTrigger::LevelFinished, levelID, false);
}

bool KL3CutscenePlayer::OnLevelStarted(int32_t levelID) {
  return Play(eCutsceneTrigger::LevelStarted, levelID, false);
}
