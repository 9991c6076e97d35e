// The game's objective kinds and their registration with the factory.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/hero.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_logic.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "engine/util/hash.h"
#include "engine/util/name_list.h"

namespace {

// The leading decimal number of a data text; 0 without one.
int32_t LeadingNumber(const std::string& data) { return static_cast<int32_t>(std::atoi(data.c_str())); }

// Signed because type hashes are stored as int32_t, where -1 stands for no kind.
int32_t HashOf(std::string_view name) { return static_cast<int32_t>(util::HashedName(name).m_Hash); }

// Start point for progress sprites: a block at (100, 40) sized 64 by 64 gives (132, 72).
math::Vec2 BlockCentre(const wx::WXBlock* block) {
  return block->GetScreenPosition() + block->GetScreenSize() * 0.5f;
}

const KL3Tile* TileUnder(const KL3Well* well, int32_t x, int32_t y) { return well->m_Tiles.GetTile(x, y); }

// Appends to the list without clearing it, so several goals can add to one highlight. A null
// filter takes all blocks of the type, and a block whose target cell has no tile is skipped.
void CollectTilesOfType(const KL3Well* well, const char* type, std::vector<const KL3Tile*>& tiles,
                        bool (*wanted)(const KL3Well*, const KL3Block*)) {
  std::vector<wx::WXBlock*> blocks;
  well->CollectBlocksOfType(util::HashedName(type).m_Hash, blocks);
  for (const wx::WXBlock* block : blocks) {
    const auto* game = static_cast<const KL3Block*>(block);
    if (wanted != nullptr && !wanted(well, game)) continue;
    if (const KL3Tile* tile = TileUnder(well, block->m_TargetCell[0], block->m_TargetCell[1])) tiles.push_back(tile);
  }
}

// A goal whose data is its target count.
class CountCondition : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  // The target is set before the base Init, whose refresh then shows the right number. Text
  // without a leading number, or with a negative one, gives target 0, which counts as complete at
  // once because 0 >= 0.
  bool Init(const std::string& data) override {
    SetTarget(LeadingNumber(data));
    return KL3Condition::Init(data);
  }
};

// Complete once the whole units of elapsed time reach the target. The fraction is kept in
// m_Elapsed, so small frame steps add up instead of being truncated away one by one.
class KL3ConditionTime : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  bool Init(const std::string& data) override {
    SetTarget(LeadingNumber(data));
    m_Elapsed = 0.0f;
    return KL3Condition::Init(data);
  }
  void OnTimeTick(float dt) override {
    m_Elapsed += dt;
    // An elapsed 2.9 counts as 2, so a target of 3 is met only when the sum reaches 3.0.
    SetProgress(static_cast<int32_t>(std::trunc(m_Elapsed)));
  }
  float m_Elapsed = 0.0f;
};

// The turn limit: complete means out of turns, so the count may pass the target.
class KL3ConditionTurns : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  bool Init(const std::string& data) override {
    // Clamping has to be off before any progress is stored: AddTurns relies on seeing a negative
    // count, and ForceComplete on passing the target.
    m_Clamp = false;
    SetTarget(LeadingNumber(data));
    const bool ok = KL3Condition::Init(data);
    ShowTurnsLeft(false);
    return ok;
  }
  void OnMoveMade() override {
    // Calls the base version directly, since the override would also send the display an update
    // without animation.
    KL3Condition::SetProgress(m_Progress + 1);
    ShowTurnsLeft(true);
  }
  void SetProgress(int32_t n) override {
    KL3Condition::SetProgress(n);
    ShowTurnsLeft(false);
  }
  // Gives back n used turns; whatever exceeds the used ones raises the limit instead. With target
  // 20 and 3 used, adding 5 gives progress -2, so the target becomes 22 and progress 0: 17 turns
  // left have become 22.
  void AddTurns(int32_t n) override {
    KL3Condition::SetProgress(m_Progress - n);
    if (m_Progress < 0) {
      m_Target -= m_Progress;
      KL3Condition::SetProgress(0);
    }
    ShowTurnsLeft(false);
  }
  // One past the target, so the display is told -1 turns left rather than 0.
  void ForceComplete() override { SetProgress(m_Target + 1); }
  bool MatchesPlayer() const override { return false; }

 private:
  void ShowTurnsLeft(bool animate) {
    if (KL3WellDisplay* hud = GetHud()) hud->SetTurnsLeft(m_Target - m_Progress, m_Target, animate);
  }
};

// Counts matched pieces of one colour. The data must hold exactly two entries, the colour name and
// then the count; with another number of entries Init refuses and CreateFromName deletes the goal.
class KL3ConditionMatch : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  bool Init(const std::string& data) override {
    util::NameList names;
    names.Parse(data);
    if (names.m_Entries.size() != 2) return false;
    // Stays in force when the name matches no known colour, so a misspelt colour does not make the
    // goal fail to load.
    m_Color = kRed;
    const auto& colours = KL3LevelInfo::ColorNames();
    for (size_t i = 0; i < colours.size(); ++i)
      if (util::HashedName(colours[i]).m_Hash == names.m_Entries[0].m_Hash) {
        m_Color = static_cast<int32_t>(i);
        break;
      }
    SetTarget(LeadingNumber(names.m_Entries[1].m_Name));
    return KL3Condition::Init(data);
  }
  void OnMatch(int32_t count, int32_t colour) override {
    // The whole match is added at once and the clamp trims the excess: 8 of 10 plus a match of 4
    // gives 10.
    if (colour == m_Color) SetProgress(m_Progress + count);
  }
  static constexpr int32_t kRed = 2;
  int32_t m_Color = kRed;
};

// Follows the display's running score: the board's own points value never moves.
// The score also grows after the move, through its cascades, so the count
// follows it every frame as well and agrees with the score beside it.
class KL3ConditionPoints : public CountCondition {
 public:
  using CountCondition::CountCondition;
  void OnMoveMade() override { Follow(); }
  void OnTimeTick(float) override { Follow(); }

 private:
  void Follow() {
    const KL3WellDisplay* hud = GetHud();
    const int32_t score = hud != nullptr ? hud->GetScore() : m_Well->m_PointsValue;
    // Compares what SetProgress would store, not the raw score. With target 1000 and score 1200
    // the stored 1000 equals next, so a finished goal does not refresh the display every frame.
    const int32_t next = m_Clamp ? std::clamp(score, 0, m_Target) : score;
    if (next != m_Progress) SetProgress(score);
  }
};

// Counts deaths of one walker kind. The data is either the kind alone, which keeps the default
// target of 1, or the kind followed by a count.
class KL3ConditionKill : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  bool Init(const std::string& data) override {
    util::NameList names;
    names.Parse(data);
    if (names.m_Entries.empty()) return false;
    if (names.m_Entries.size() == 1) {
      SetKind(data);
    } else if (names.m_Entries.size() == 2) {
      SetKind(names.m_Entries[0].m_Name);
      SetTarget(LeadingNumber(names.m_Entries[1].m_Name));
    }
    return KL3Condition::Init(data);
  }
  void OnWalkerKilled(wx::WXVisBase* walker) override {
    // The -1 test keeps a goal without a kind from counting walkers whose own type hash is also
    // -1.
    if (walker == nullptr || walker->m_TypeHash != m_KindHash || m_KindHash == -1) return;
    SetProgress(m_Progress + 1);
    FlyProgress(walker->GetScreenPosition());
  }
  // A substring test, so the word may stand anywhere in the kind's name.
  bool TargetsBoss() const override { return m_KindName.find("boss") != std::string::npos; }
  const char* GetIcon() const override { return KL3Utils::GetCritterGoalIcon(m_KindName); }
  // A kind without a goal icon has no note either.
  const char* GetNoteHeader() const override {
    return GetIcon() != nullptr ? KL3Utils::GetDefeatNoteHeader(m_KindName) : nullptr;
  }
  const char* GetNoteBody() const override { return KL3Utils::GetDefeatNoteBody(m_KindName); }
  int32_t GetIconIndex() const override { return KL3Utils::GetCritterGoalIconIndex(m_KindName); }
  bool MatchesPlayer() const override { return m_KindHash != HashOf("player"); }
  // Points at the tiles under the living targets listed among the board's objects; null slots in
  // that list are tolerated.
  void CollectTargets(std::vector<const KL3Tile*>& tiles) const override {
    for (const wx::WXVisBase* walker : m_Well->m_Objects.Items())
      if (walker != nullptr && walker->m_TypeHash == m_KindHash && m_KindHash != -1)
        if (const KL3Tile* tile = TileUnder(m_Well, walker->m_X, walker->m_Y)) tiles.push_back(tile);
  }

  int32_t m_KindHash = -1;
  std::string m_KindName;

 private:
  // Name and hash are set together: the name picks icons and notes, the hash matches walkers.
  void SetKind(const std::string& name) {
    m_KindName = name;
    m_KindHash = HashOf(name);
  }
};

// Met when a walker of the named kind arrives on a cell of the exit block. The target stays at its
// default of 1, so a single arrival completes it.
class KL3ConditionExit : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  bool Init(const std::string& data) override {
    // An exit goal that names no walker is the hero's.
    m_KindName = data.empty() ? "player" : data;
    m_KindHash = HashOf(m_KindName);
    // The blocks must be on the board before this goal is made, because the lookup happens only
    // here. A board without an exit falls back to a cage, and one with neither makes Init refuse
    // the goal.
    m_ExitBlock = static_cast<KL3Block*>(m_Well->FindBlockOfType("exit"));
    if (m_ExitBlock == nullptr) m_ExitBlock = static_cast<KL3Block*>(m_Well->FindBlockOfType("block_cage"));
    if (m_ExitBlock == nullptr) return false;
    return KL3Condition::Init(data);
  }
  // The first two tests hold back only the hero: open work or a missing star, then the board
  // logic's veto. Other walkers go straight to the kind and cell tests, so a rival can win the
  // race while the hero still has goals open.
  void OnWalkerArrive(wx::WXVisBase* walker, int32_t x, int32_t y) override {
    if (walker == nullptr) return;
    // The work test needs a display; without one the hero's arrival is judged by the remaining
    // checks alone.
    if (walker == m_Well->m_Player && GetHud() != nullptr && HasWorkLeft()) return;
    const KL3WellLogic* logic = m_Well->GetLogic();
    if (walker == m_Well->m_Player && logic != nullptr && !logic->AllowsExit()) return;
    if (walker->m_TypeHash != m_KindHash) return;
    // Asks the block rather than comparing with its target cell, so an exit spanning several cells
    // accepts an arrival on each cell it covers.
    if (m_ExitBlock == nullptr || !m_ExitBlock->CoversCell(x, y)) return;
    SetProgress(m_Target);
    // The IsWalker test guards the downcast, since the argument is only known to be a WXVisBase.
    if (walker->IsWalker()) static_cast<KL3Walker*>(walker)->Stop();
  }
  const char* GetIcon() const override { return IsPlayer() ? "goal_icon_reach_exit_01" : "goal_icon_win_race"; }
  const char* GetNoteHeader() const override { return IsPlayer() ? nullptr : "gnote_win_race_header"; }
  const char* GetNoteBody() const override { return IsPlayer() ? nullptr : "gnote_win_race_body"; }
  int32_t GetIconIndex() const override { return IsPlayer() ? kNoNotification : 12; }
  bool IsShownInPanel() const override { return false; }
  bool MatchesPlayer() const override { return !IsPlayer(); }
  void CollectTargets(std::vector<const KL3Tile*>& tiles) const override {
    if (m_ExitBlock == nullptr) return;
    if (const KL3Tile* tile = TileUnder(m_Well, m_ExitBlock->m_TargetCell[0], m_ExitBlock->m_TargetCell[1]))
      tiles.push_back(tile);
  }
  KL3Block* GetExitBlock() const override { return m_ExitBlock; }

  int32_t m_KindHash = -1;
  std::string m_KindName;
  KL3Block* m_ExitBlock = nullptr;

 private:
  // Separates the hero's exit goal from a race against another walker, which has its own icon and
  // note.
  bool IsPlayer() const { return m_KindHash == HashOf("player"); }
  // An unfinished goal other than the exit and the cage goals, or no star yet.
  bool HasWorkLeft() const {
    // An unfinished kill goal at 2 of 3 keeps the hero from leaving, while a key goal at 1 of 2
    // does not. This goal skips itself, or it would wait for its own completion.
    for (const auto& goal : m_Well->GetGoals()) {
      if (goal.get() == this || goal->IsComplete()) continue;
      if (goal->IsKind("exit") || goal->IsKind("free_critters") || goal->IsKind("collect_keys")) continue;
      return true;
    }
    const KL3WellDisplay* hud = GetHud();
    // Even with the other goals done, the score must have earned at least one star.
    return hud != nullptr && hud->GetStarCount() < 1;
  }
};

class KL3ConditionClearTiles : public CountCondition {
 public:
  using CountCondition::CountCondition;
  // The count covers all tiles of one event, so a single call can move the goal by several.
  void OnTilesCleared(int32_t count) override { SetProgress(m_Progress + count); }
  const char* GetIcon() const override { return "goal_icon_tiles_01"; }
};

class KL3ConditionFindTreasure : public CountCondition {
 public:
  using CountCondition::CountCondition;
  void OnTreasureFound(KL3Block* block) override {
    // The find counts even without a block; the block only supplies the place the sprite starts
    // from.
    SetProgress(m_Progress + 1);
    if (block != nullptr) FlyProgress(BlockCentre(block));
  }
  const char* GetIcon() const override { return "goal_icon_treasure_01"; }
  void CollectTargets(std::vector<const KL3Tile*>& tiles) const override {
    CollectTilesOfType(m_Well, "treasure", tiles, nullptr);
  }
};

// Wants a number of cage keys, limited to what the board's cages can use.
class KL3ConditionCollectCageKeys : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  static constexpr int32_t kNoteInvalidObjective = 26;

  bool Init(const std::string& data) override {
    int32_t n = LeadingNumber(data);
    std::vector<wx::WXBlock*> cages;
    m_Well->CollectBlocksOfType(util::HashedName("block_cage").m_Hash, cages);
    // A set, so cages sharing a key count once: key IDs 1, 1 and 2 make two available keys. IDs of
    // 0 or below are left out.
    std::set<int32_t> keys;
    for (const wx::WXBlock* cage : cages) {
      const int32_t key = static_cast<const KL3Block*>(cage)->GetCageKeyID();
      if (key > 0) keys.insert(key);
    }
    const auto available = static_cast<int32_t>(keys.size());
    // A target of 3 with two distinct keys is lowered to 2 and reported, as it could not be
    // matched to the cages. When no cage names a key the target is left as written.
    if (available > 0 && n > available) {
      n = available;
      KL3Utils::QueueNotification(kNoteInvalidObjective, "Error", "Invalid cage_key objective");
    }
    SetTarget(n);
    return KL3Condition::Init(data);
  }
  void OnCageKeyCollected(KL3Block* key) override {
    SetProgress(m_Progress + 1);
    if (key != nullptr) FlyProgress(BlockCentre(key));
  }
  const char* GetIcon() const override { return "goal_icon_key_01"; }
  // The keys the hero does not carry yet.
  void CollectTargets(std::vector<const KL3Tile*>& tiles) const override {
    // The filter captures nothing, which lets it convert to the plain function pointer the helper
    // takes. Without a hero, all keys are shown.
    CollectTilesOfType(m_Well, "block_cage_key", tiles, [](const KL3Well* well, const KL3Block* key) {
      const KL3Hero* player = well->GetHero();
      return player == nullptr || player->GetKeyCount(key->GetCageKeyID()) == 0;
    });
  }
};

class KL3ConditionFreeCritters : public CountCondition {
 public:
  using CountCondition::CountCondition;
  // One step for each opened cage, whatever the cage held.
  void OnCageOpened(KL3Block* cage) override {
    SetProgress(m_Progress + 1);
    if (cage != nullptr) FlyProgress(BlockCentre(cage));
  }
  const char* GetIcon() const override { return "goal_icon_cage_01"; }
  const char* GetNoteHeader() const override { return "gnote_free_critters_header"; }
  const char* GetNoteBody() const override { return "gnote_free_critters_body"; }
  int32_t GetIconIndex() const override { return 13; }
  void CollectTargets(std::vector<const KL3Tile*>& tiles) const override {
    // A cage that is already dying drops out of the highlight before it has left the board.
    CollectTilesOfType(m_Well, "block_cage", tiles,
                       [](const KL3Well*, const KL3Block* cage) { return !cage->IsDyingOrDead(); });
  }
};

// One creator per class with the signature the factory stores; the object is handed out as an
// owning raw pointer.
template <typename T>
KL3Condition* Make(KL3Well* well) {
  return new T(well);
}

}  // namespace

void KL3ConditionFactory::RegisterGameKinds() {
  Register("time", &Make<KL3ConditionTime>, true);
  Register("turns", &Make<KL3ConditionTurns>, true);
  Register("match", &Make<KL3ConditionMatch>, true);
  Register("points", &Make<KL3ConditionPoints>, true);
  Register("kill", &Make<KL3ConditionKill>, true);
  Register("exit", &Make<KL3ConditionExit>, true);
  // Shares the exit class but keeps its own type hash, so IsKind("exit") is false for a goal made
  // under this name.
  Register("allclear", &Make<KL3ConditionExit>, true);
  Register("clear_tiles", &Make<KL3ConditionClearTiles>, true);
  Register("find_treasure", &Make<KL3ConditionFindTreasure>, true);
  Register("free_critters", &Make<KL3ConditionFreeCritters>, true);
  Register("collect_keys", &Make<KL3ConditionCollectCageKeys>, true);
}
