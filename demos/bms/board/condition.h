#pragma once
// A level's goals and limits: one family of objectives made by kind name from
// the level record's "name[data]" entries. The board forwards its events to
// every objective and asks whether each is complete. The factory holds the
// game's eleven kinds from its first use; tests may register their own.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"
#include "engine/util/name_list.h"

class KL3Well;
class KL3Block;
class KL3Tile;
class KL3WellDisplay;
namespace wx {
class WXVisBase;
}

class KL3Condition {
 public:
  // The notification kind of an objective that queues no note.
  static constexpr int32_t kNoNotification = 36;

  explicit KL3Condition(KL3Well* well) : m_Well(well) {}
  KL3Condition(const KL3Condition&) = delete;
  KL3Condition& operator=(const KL3Condition&) = delete;
  virtual ~KL3Condition() = default;

  virtual void OnMatch(int32_t /*count*/, int32_t /*colour*/) {}
  virtual void OnMoveMade() {}
  virtual void OnTilesCleared(int32_t /*count*/) {}
  virtual void OnTreasureFound(KL3Block* /*block*/) {}
  virtual void OnTimeTick(float /*dt*/) {}
  virtual void OnBoardSettled() {}
  virtual void OnWalkerArrive(wx::WXVisBase* /*walker*/, int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnWalkerKilled(wx::WXVisBase* /*walker*/) {}
  virtual void OnPowersNotified(int32_t /*n*/) {}
  virtual void ForceComplete() { m_Progress = m_Target; }
  virtual void OnCageKeyCollected(KL3Block* /*key*/) {}
  virtual void OnCageOpened(KL3Block* /*cage*/) {}
  virtual bool IsComplete() const { return m_Progress >= m_Target; }
  virtual bool Init(const std::string& data);
  virtual void SetTarget(int32_t n) { m_Target = n > 0 ? n : 0; }
  virtual void SetProgress(int32_t n);
  virtual bool TargetsBoss() const { return false; }
  virtual const char* GetIcon() const { return nullptr; }
  virtual const char* GetNoteHeader() const { return nullptr; }
  virtual const char* GetNoteBody() const { return nullptr; }
  virtual int32_t GetIconIndex() const { return kNoNotification; }
  virtual bool IsShownInPanel() const { return true; }
  virtual bool MatchesPlayer() const { return true; }
  virtual void AddTurns(int32_t /*n*/) {}
  // The floor tiles the goal highlight points at.
  virtual void CollectTargets(std::vector<const KL3Tile*>& /*tiles*/) const {}
  virtual KL3Block* GetExitBlock() const { return nullptr; }

  // Queues the objective's notification when it has one and a manager exists.
  void ShowNote() const;
  // The display's entry of this objective is brought up to date.
  void Refresh();
  KL3WellDisplay* GetHud() const;
  // The display flies a progress sprite from a board position to this goal's entry.
  void FlyProgress(const math::Vec2& position);
  bool IsKind(const char* name) const;

  // Null, logged at MSG_BADDATA, for a kind nobody registered or data its Init refuses.
  static KL3Condition* CreateFromName(const util::NameValueEntry& entry, KL3Well* well);

  std::string m_Data;
  int32_t m_TypeHash = -1;
  std::string m_TypeName;
  KL3Well* m_Well;
  int32_t m_Progress = 0;
  int32_t m_Target = 1;
  bool m_Clamp = true;
};

class KL3ConditionFactory : public num::MetaFactory1<KL3Condition, KL3Well*> {
 public:
  static KL3ConditionFactory& Instance();
  // Puts the game's kinds back over whatever was registered under their keys.
  void RegisterGameKinds();
};
