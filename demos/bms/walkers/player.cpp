/*
 * Drives the walkers by three calls: Tick picks the next action, OnStepDone handles the end of a
 * step or an animation, and OnTurnEnd counts down the waits of the racer and the summon. State
 * lives in m_State and a few counters, so a change made in one call is seen by the next. The racer
 * and the sibling share TakeLevelEnd and PlayOutLevelEnd, called from Tick and OnStepDone in that
 * order. The hero has no state enum: its animation name and a pending cell steer it. The kinds are
 * registered during static initialisation.
 */
#include "demos/bms/walkers/player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/graph.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_logic.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/save.h"
#include "demos/bms/walkers/board_makers.h"
#include "engine/num/hash.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/wx/wx_vfx.h"

namespace {

int32_t NameHash(const char* name) { return static_cast<int32_t>(num::HashString(name, true)); }

// Compares the type hash, not the class. The sibling and the summon answer IsSameKind with it, so
// both are paired with the hero rather than with their own kind.
bool IsPlayerType(const wx::WXVisBase& other) { return other.m_TypeHash == NameHash("PLAYER"); }

// The path has no step left to take.
bool PathUsedUp(const KL3Path* path) { return path == nullptr || path->Next() == nullptr; }

// The cell under a block that the walkers stop at: below a cage or the exit.
void CellBelow(const wx::WXBlock& block, int32_t& x, int32_t& y) {
  x = block.m_TargetCell[0];
  // Rows grow downwards: a block with target cell (4, 2) gives (4, 3).
  y = block.m_TargetCell[1] + 1;
}

void PlayBoardFX(KL3Well* board, const std::string& name, const math::Vec2& at) {
  // An empty name is skipped here because ClearPlus passes a record's field on without testing it.
  if (board != nullptr && board->m_VFX != nullptr && !name.empty())
    board->m_VFX->PlayFX(wx::eFXPool::VAnim, name, wx::eFXAnchor::World, at, nullptr, 0.0f, false, nullptr);
}

// How a rival takes the level's end: it sulks on the state it loses on and
// cheers on the other once its path is walked.
enum class RivalEnd { None, Lost, Won };

// Called on every running tick, so the lost and won flags must mirror the rival's state; without
// them the end animation would restart each tick. It changes no state itself: the caller stores
// the result and sets its win counter back to 0.
RivalEnd TakeLevelEnd(KL3Walker& rival, int32_t boardState, int32_t losesOn, bool lost, bool won) {
  // The racer passes Won and so wins on Lost; the sibling passes Lost and wins with the hero.
  const int32_t winsOn = losesOn == eWellState::Won ? eWellState::Lost : eWellState::Won;
  if (boardState == losesOn && !lost) {
    rival.Stop();
    rival.PlayAnimation("lose");
    return RivalEnd::Lost;
  }
  // A win waits until the walk is over, while a loss cuts the walk short.
  if (boardState == winsOn && PathUsedUp(rival.m_Path) && !won) {
    rival.Stop();
    rival.PlayAnimation("win2");
    return RivalEnd::Won;
  }
  return RivalEnd::None;
}

// At an arrival after the end: the loss plays out once, the win three times.
// Answers whether the rival is done.
bool PlayOutLevelEnd(KL3Walker& rival, bool lost, bool won, int32_t& winCount) {
  if (lost) {
    rival.PlayAnimation("lost", true);
    return true;
  }
  // The counter goes up only in the won state. With a start of 0, the first two arrivals answer
  // false and the third plays "idle" and answers true.
  if (won && ++winCount >= 3) {
    rival.PlayAnimation("idle", true);
    return true;
  }
  return false;
}

// MaxMove as a walker of these kinds may use it: a count of cells, at least one.
int32_t ReadMaxMove(const KL3WalkerInfo* info) {
  // A missing record, 0 or a negative count all give 1, so the racer has at least one step in each
  // burst.
  if (info == nullptr) return 1;
  if (info->m_MaxMove < 1) {
    KL3_LOG(MSG_BADDATA, "KL3Walker::SetData MaxMove below 1 for ", info->m_Name.m_Name, ", using 1");
    return 1;
  }
  return info->m_MaxMove;
}

}  // namespace

// ---- the hero ----

std::string KL3WalkerPlayer::HeroPrefix(bool other) {
  // The inequality works as an exclusive or: with the second hero chosen, false gives "char2_" and
  // true gives "char1_".
  return KL3Save::SecondHeroChosen() != other ? "char2_" : "char1_";
}

namespace {

// The pose a scene's name gives after its part's prefix; empty without a part.
std::string ScenePose(const std::string& name) {
  for (const char* role : {KL3WalkerPlayer::kSceneTraveller, KL3WalkerPlayer::kSceneSibling}) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "traveller_wave" gives "wave".
    if (name.rfind(role, 0) == 0) return name.substr(std::char_traits<char>::length(role));
  }
  return {};
}

}  // namespace

// With the first hero chosen, "traveller_wave" becomes "char1_wave" and "sibling_wave" becomes
// "char2_wave".
std::string KL3WalkerPlayer::SceneFigure(const std::string& name) {
  for (const bool other : {false, true}) {
    const char* role = other ? kSceneSibling : kSceneTraveller;
    if (name.rfind(role, 0) == 0) return HeroPrefix(other) + name.substr(std::char_traits<char>::length(role));
  }
  return name;
}

std::vector<std::string> KL3WalkerPlayer::SceneFigures(const std::string& name) {
  const std::string pose = ScenePose(name);
  // A bare "traveller_" has an empty pose as well and comes back unchanged, like a name without a
  // part.
  if (pose.empty()) return {name};
  return {"char1_" + pose, "char2_" + pose};
}

std::string KL3WalkerPlayer::SkinPrefix() {
  const KL3Save* save = KL3Save::GetCurrent();
  const int32_t skin = save != nullptr ? std::clamp(save->m_Suit, 0, 3) : 0;
  // Each skin takes two numbers, odd for the first hero and even for the second. Skin 0 gives 1 or
  // 2, the same prefixes as HeroPrefix; skin 2 with the second hero gives 2 * 2 + 2, "char6_". The
  // clamp keeps the result within 1 to 8, and no save counts as skin 0.
  return util::Format("char%i_", 2 * skin + (KL3Save::SecondHeroChosen() ? 2 : 1));
}

// The board's hero as this class; defined here, where the class is known.
KL3WalkerPlayer* KL3Well::GetPlayer() const { return dynamic_cast<KL3WalkerPlayer*>(m_Player); }

KL3WalkerPlayer::KL3WalkerPlayer(wx::WXWell* well) : KL3Hero(well), m_HeroPrefix(HeroPrefix(false)) {
  m_MoveClass = 0;
  m_AnimPrefix = SkinPrefix();
  m_Scale = KL3Utils::GetConstant(&KL3GameConstants::PLAYER_SCALE);
  // Recorded only: the board plays the entrance when the level starts.
  m_AnimName = "enter";
  // Name and hash are set as a pair because PlayAnimation is not called here. While the name reads
  // "enter", MoveToCell refuses taps.
  m_AnimHash = NameHash("enter");
  m_WalkSound = "mage_footsteps";
}

// The scene owns the light, so it is given up through DropLight and not deleted here.
KL3WalkerPlayer::~KL3WalkerPlayer() { DropLight(m_Torch); }

void KL3WalkerPlayer::Tick(float dt) {
  KL3Walker::Tick(dt);
  // Placed after the base tick, so the light takes the position the hero has reached in this tick.
  if (!m_Frozen && m_Torch != nullptr) m_Torch->position = GetWorldPosition();
}

void KL3WalkerPlayer::SetData(const std::string& data) {
  KL3Walker::SetData(data);
  m_MoveClass = 0;
}

// The hero is two cells tall: at (3, 5) it fills (3, 5) and (3, 4).
bool KL3WalkerPlayer::OccupiesCell(int32_t x, int32_t y) const { return x == m_X && (y == m_Y || y == m_Y - 1); }

void KL3WalkerPlayer::Damage(float /*amount*/) { PlayAnimation("gethit"); }

void KL3WalkerPlayer::SetLightLayer(vfx::LightingScene* layer) {
  // The settings below write through m_Torch, so they are reached only when CarryLight answers
  // true.
  if (!CarryLight(m_Torch, layer, kTorchImage, kTorchColour)) return;
  m_Torch->pulse = true;
  m_Torch->pulseFrequency = KL3Utils::GetConstant(&KL3GameConstants::PLAYER_TORCH_FLICKER_SPEED);
  m_Torch->pulseAmplitude = KL3Utils::GetConstant(&KL3GameConstants::PLAYER_TORCH_FLICKER_SIZE);
  m_Torch->scaleX = m_Torch->scaleY = KL3Utils::GetConstant(&KL3GameConstants::PLAYER_TORCH_LIGHT_SCALE);
}

bool KL3WalkerPlayer::ShouldPlaySound(const std::string& name) const {
  return name == "die" || name == "gethit" || name == "stunned";
}

// Differs from m_AnimPrefix, which carries the skin's number: this one is the plain hero prefix,
// fixed at construction.
const std::string& KL3WalkerPlayer::GetAnimPrefix() const { return m_HeroPrefix; }

// A walkable tile is not enough: a bottleneck or a rock on it still bars the way. The cast relies
// on the board's blocks being KL3Block objects.
bool KL3WalkerPlayer::CanEnterTile(const KL3Tile* tile) const {
  if (tile == nullptr || !tile->IsFree(eTileAccess::Walkable)) return false;
  KL3Well* board = GetBoard();
  const auto* block = board != nullptr ? static_cast<const KL3Block*>(board->GetBlock(tile->m_X, tile->m_Y)) : nullptr;
  return block == nullptr || (!block->IsBottleneck() && !block->IsRock());
}

// Returns the result of WalkTo when the walk starts now. A tap that is refused or kept for later
// returns 0.
int32_t KL3WalkerPlayer::MoveToCell(int32_t x, int32_t y, bool showTouch) {
  if (m_AnimName == "enter") return 0;
  KL3Well* board = GetBoard();
  if (board == nullptr) return 0;
  if (const auto* block = static_cast<const KL3Block*>(board->GetBlock(x, y)))
    if (block->IsCage() || block == board->m_ExitBlock) y = block->m_TargetCell[1] + 1;
  // Comes after the redirection, so the effect marks the cell the hero will head for and not the
  // cage that was tapped.
  if (showTouch) PlayBoardFX(board, "fx_touch", board->GetCellPosition(x, y));
  if (!IsMoving()) return WalkTo(x, y);
  m_PendingX = x;
  m_PendingY = y;
  return 0;
}

// Serves arrivals and ended animations alike. A waiting tap is handled first; the entrance is the
// one case that answers false.
bool KL3WalkerPlayer::OnStepDone() {
  KL3Walker::OnStepDone();
  KL3Well* board = GetBoard();
  if (m_PendingX != -1 || m_PendingY != -1) {
    const int32_t x = m_PendingX, y = m_PendingY;
    // -1 in both fields means no tap is waiting. They are cleared before WalkTo, so a tap is spent
    // once.
    m_PendingX = m_PendingY = -1;
    WalkTo(x, y);
  } else if (m_AnimName == "enter") {
    // Clearing the name ends the refusal of taps in MoveToCell; it is done before the board starts
    // its own path.
    m_AnimName.clear();
    m_AnimHash = -1;
    if (board != nullptr) board->AutoPathPlayer();
    return false;
  } else if (m_AnimName == "magic" && board != nullptr) {
    board->m_Moved = true;
  }
  return true;
}

bool KL3WalkerPlayer::IsNearPathEnd() const { return m_Path != nullptr && m_Path->Remaining() < 3; }

int32_t KL3WalkerPlayer::GetKeyCount(int32_t id) const {
  // Uses find because indexing the map would add an entry for each id asked about. An id never
  // picked up counts as 0.
  const auto it = m_Keys.find(id);
  return it != m_Keys.end() ? it->second : 0;
}

// A new id starts at 0 in the map, so the first key makes it 1.
void KL3WalkerPlayer::AddKey(int32_t id) { ++m_Keys[id]; }

// Scans the square of 11 by 11 cells around the hero and keeps the block of a listed kind with the
// lowest weighted distance. Cells off the board, holes and cells without a block are passed over.
void KL3WalkerPlayer::FindJumpTarget(int32_t& bestX, int32_t& bestY) const {
  bestX = m_X;
  bestY = m_Y;
  KL3Well* board = GetBoard();
  if (board == nullptr) return;
  static const char* const kKinds[] = {"Exit", "Start", "Trigger", "Cannon", "Wild", "Token"};
  float best = std::numeric_limits<float>::max();
  for (int32_t x = m_X - kJumpReach; x <= m_X + kJumpReach; ++x)
    for (int32_t y = m_Y - kJumpReach; y <= m_Y + kJumpReach; ++y) {
      // Not back down the column it was heading for.
      if (x == m_LastGoalX && y >= m_LastGoalY) continue;
      const KL3Tile* tile = board->m_Tiles.GetTile(x, y);
      if (tile == nullptr || tile->IsHole()) continue;
      const wx::WXBlock* block = board->GetBlock(x, y);
      if (block == nullptr) continue;
      const std::string& kind = block->GetBaseType().m_Name;
      if (std::none_of(std::begin(kKinds), std::end(kKinds), [&kind](const char* k) { return kind == k; })) continue;
      float distance = std::hypot(static_cast<float>(x - m_X), static_cast<float>(y - m_Y));
      // A blocked tile stays possible but counts three times as far: one 2 cells away weighs 6 and
      // loses to a free one 5 cells away.
      if (!tile->IsFree(eTileAccess::Walkable)) distance *= 3.0f;
      // The strict comparison keeps the first of equals, which is the leftmost column and then the
      // topmost row.
      if (distance < best) {
        best = distance;
        bestX = x;
        bestY = y;
      }
    }
}

void KL3WalkerPlayer::JumpAway() {
  int32_t x = 0, y = 0;
  FindJumpTarget(x, y);
  if (x <= 0 || y <= 0) return;
  // A jump of any length: the arrival at its end adds the whole offset.
  m_DX = x - m_X;
  // From (6, 5) to (3, 4) the offset is -3, -1. Without a candidate the target is the hero's own
  // cell, the offset is 0, 0 and the jump plays on the spot.
  m_DY = y - m_Y;
  PlayAnimation("jump");
  if (m_DX < 0) SetFacingLeft(true);
}

// ---- the racer ----

KL3WalkerRacer::KL3WalkerRacer(wx::WXWell* well) : KL3Walker(well) { m_MoveClass = 3; }

void KL3WalkerRacer::SetData(const std::string& data) {
  KL3Walker::SetData(data);
  // Set after the base call, whose reset would replace the class. The prefix is that of the hero
  // not chosen, so the two racers look different.
  m_MoveClass = 3;
  m_AnimPrefix = KL3WalkerPlayer::HeroPrefix(true);
  if (m_Info == nullptr) return;
  // The racer starts in Paused, so this is the number of turns it waits before its first burst.
  m_PauseLeft = m_Info->m_MoveDelay;
  m_MaxMove = ReadMaxMove(m_Info);
}

// With a MaxMove of 3 the remainder is 0 to 2 and the burst 1 to 3. The lower bound keeps the
// divisor above zero.
int32_t KL3WalkerRacer::DrawBurst() const { return std::rand() % std::max(m_MaxMove, 1) + 1; }

bool KL3WalkerRacer::PickTarget(int32_t& x, int32_t& y) {
  KL3Well* board = GetBoard();
  if (board == nullptr) return false;
  if (m_Info != nullptr && m_Waypoint < static_cast<int32_t>(m_Info->m_Waypoints.size())) {
    const math::Vec2& point = m_Info->m_Waypoints[static_cast<size_t>(m_Waypoint)];
    x = static_cast<int32_t>(point.x);
    y = static_cast<int32_t>(point.y);
    const KL3Tile* tile = board->m_Tiles.GetTile(x, y);
    // A waypoint that is reached, off the board or a hole is passed over. The false answer means
    // no order in this tick; the next Tick tries the following waypoint.
    if (tile == nullptr || tile->IsHole() || (x == m_X && y == m_Y)) {
      ++m_Waypoint;
      return false;
    }
    return true;
  }
  // Once the waypoints are used up the goal is the exit, then a cage, then the walker's own goal
  // cell.
  const wx::WXBlock* goal = board->m_ExitBlock;
  if (goal == nullptr) goal = board->FindBlockOfType("block_cage");
  if (goal != nullptr) {
    CellBelow(*goal, x, y);
  } else {
    x = m_GoalX;
    y = m_GoalY;
  }
  return true;
}

void KL3WalkerRacer::Tick(float dt) {
  KL3Walker::Tick(dt);
  if (m_Frozen || m_State == Finished) return;
  KL3Well* board = GetBoard();
  if (board == nullptr) return;
  switch (TakeLevelEnd(*this, board->GetGameState(), eWellState::Won, m_State == Lost, m_State == Won)) {
    case RivalEnd::Lost:
      // The racer's loss is the hero's win. It is counted on the change to Lost, which the lost
      // flag keeps from being reported again.
      if (KL3Achievements* achievements = KL3Achievements::Get()) achievements->CountRaceWon();
      m_State = Lost;
      break;
    case RivalEnd::Won:
      m_State = Won;
      m_WinCount = 0;
      break;
    case RivalEnd::None:
      break;
  }
  if (m_State == Running) {
    // The target is picked afresh on every running tick, so the walk turns to the next waypoint
    // without a separate signal.
    if (m_StepsLeft > 0) {
      int32_t x = 0, y = 0;
      if (PickTarget(x, y)) GoTo(x, y);
    } else {
      m_State = Paused;
      m_PauseLeft = m_Info != nullptr ? m_Info->m_MoveDelay : 0;
    }
  } else if (m_State == Paused && m_PauseLeft <= 0) {
    m_State = Running;
    m_StepsLeft = DrawBurst();
  }
}

void KL3WalkerRacer::OnTurnEnd() {
  // With a MoveDelay of 2, two turn ends bring this to 0 and the next Tick draws a new burst.
  if (m_State == Paused) --m_PauseLeft;
}

bool KL3WalkerRacer::OnStepDone() {
  // Ended animations arrive here too, so a step is spent only while the racer is moving.
  if (IsMoving()) {
    --m_StepsLeft;
    if (m_StepsLeft <= 0) Stop();
  }
  if (PlayOutLevelEnd(*this, m_State == Lost, m_State == Won, m_WinCount)) m_State = Finished;
  KL3Walker::OnStepDone();
  return true;
}

// ---- the sibling ----

KL3WalkerSibling::KL3WalkerSibling(wx::WXWell* well) : KL3Walker(well) {
  m_MoveClass = 1;
  m_Inactive = true;
}

void KL3WalkerSibling::SetData(const std::string& data) {
  KL3Walker::SetData(data);
  m_MoveClass = 1;
  m_AnimPrefix = KL3WalkerPlayer::HeroPrefix(true);
}

bool KL3WalkerSibling::IsSameKind(const wx::WXVisBase& other) const { return IsPlayerType(other); }

void KL3WalkerSibling::Tick(float dt) {
  KL3Walker::Tick(dt);
  if (m_Frozen || m_State == Finished) return;
  KL3Well* board = GetBoard();
  if (board == nullptr) return;
  const RivalEnd end = TakeLevelEnd(*this, board->GetGameState(), eWellState::Lost, m_State == Lost, m_State == Won);
  if (end == RivalEnd::Lost) m_State = Lost;
  if (end == RivalEnd::Won) {
    m_State = Won;
    m_WinCount = 0;
  }
  KL3WalkerPlayer* hero = board->GetPlayer();
  if (hero == nullptr || m_State != Waiting) return;
  // The sum of both distances admits the same cell and its four neighbours; a diagonal neighbour
  // gives 2 and is too far.
  if (std::abs(hero->m_X - m_X) + std::abs(hero->m_Y - m_Y) > 1) return;
  // Leaving Waiting first keeps the next tick from greeting again while the animation plays.
  // OnStepDone restores Waiting, so a hero still beside the sibling is greeted anew.
  m_State = Greeting;
  PlayAnimation("magic");
  hero->PlayAnimation("magic");
  if (KL3WellLogic* logic = board->GetLogic()) {
    logic->OnPowersCombined();
    // Asked after OnPowersCombined, so a level finished by this meeting counts at once. Setting
    // Won here also stops TakeLevelEnd from starting the same win again.
    if (logic->IsFinished()) {
      PlayAnimation("win2");
      m_State = Won;
      m_WinCount = 0;
    }
  }
}

bool KL3WalkerSibling::OnStepDone() {
  if (m_State == Greeting) {
    m_State = Waiting;
  } else if (PlayOutLevelEnd(*this, m_State == Lost, m_State == Won, m_WinCount)) {
    m_State = Finished;
  }
  KL3Walker::OnStepDone();
  return true;
}

// ---- the summon ----

KL3WalkerSummon::KL3WalkerSummon(wx::WXWell* well) : KL3Walker(well) { m_MoveClass = 3; }

void KL3WalkerSummon::SetData(const std::string& data) {
  KL3Walker::SetData(data);
  m_MoveClass = 3;
  // Without a record the countdown stays at 0 and the summon sets out on its first unfrozen tick.
  if (m_Info != nullptr) m_Countdown = m_Info->m_MoveDelay;
}

bool KL3WalkerSummon::IsSameKind(const wx::WXVisBase& other) const { return IsPlayerType(other); }

bool KL3WalkerSummon::PickTarget(int32_t& x, int32_t& y) const {
  KL3Well* board = GetBoard();
  if (board == nullptr) return false;
  std::vector<wx::WXBlock*> cages;
  board->CollectBlocksOfType(util::HashedName("block_cage").m_Hash, cages);
  const math::Vec2 at = GetWorldPosition();
  const auto distance = [&at](const wx::WXBlock* block) {
    const math::Vec2 d = block->m_Position - at;
    // The squared length sorts in the same order as the length and needs no root.
    return d.x * d.x + d.y * d.y;
  };
  std::stable_sort(cages.begin(), cages.end(),
                   [&distance](const wx::WXBlock* a, const wx::WXBlock* b) { return distance(a) < distance(b); });
  // The first cage whose open state is not 2 wins. When there is none, the exit, the hero and the
  // goal cell are tried in that order.
  for (const wx::WXBlock* cage : cages)
    if (static_cast<const KL3Block*>(cage)->GetCageOpenState() != 2) {
      CellBelow(*cage, x, y);
      return true;
    }
  if (board->m_ExitBlock != nullptr) {
    CellBelow(*board->m_ExitBlock, x, y);
  } else if (const KL3WalkerPlayer* hero = board->GetPlayer()) {
    x = hero->m_X;
    y = hero->m_Y + 1;
  } else {
    x = m_GoalX;
    y = m_GoalY;
  }
  return true;
}

void KL3WalkerSummon::ClearPlus() {
  KL3Well* board = GetBoard();
  if (board == nullptr || m_Health <= 0.0f) return;
  static constexpr int32_t kPlus[5][2] = {{0, -1}, {0, 0}, {0, 1}, {-1, 0}, {1, 0}};
  bool counted = false;
  // At (4, 4) this visits (4, 3), (4, 4), (4, 5), (3, 4) and (5, 4).
  for (const auto& offset : kPlus) {
    const int32_t x = m_X + offset[0], y = m_Y + offset[1];
    KL3Tile* tile = board->m_Tiles.GetTile(x, y);
    if (tile == nullptr || tile->IsHole()) continue;
    tile->RemoveLayer();
    PlayBoardFX(board, "effect_imp", board->GetCellPosition(x, y));
    counted = true;
  }
  if (counted && m_Info != nullptr) PlayBoardFX(board, m_Info->m_MagicVideo, GetWorldPosition());
  // Plays even when no tile was counted: the end of this animation reaches OnStepDone, which takes
  // the summon from Acting back to Waiting.
  PlayAnimation("magic");
}

void KL3WalkerSummon::Tick(float dt) {
  KL3Walker::Tick(dt);
  if (m_Frozen) return;
  if (m_State == Waiting && m_Countdown <= 0) {
    m_State = Walking;
    // MaxMove is taken as it stands; at 0 the summon skips the walk and acts in this same tick.
    m_StepsLeft = m_Info != nullptr ? m_Info->m_MaxMove : 1;
  }
  if (m_State != Walking) return;
  if (m_StepsLeft > 0) {
    int32_t x = 0, y = 0;
    if (PickTarget(x, y)) GoTo(x, y);
    return;
  }
  m_State = Acting;
  ClearPlus();
  m_Countdown = m_Info != nullptr ? m_Info->m_MoveDelay : 0;
}

void KL3WalkerSummon::OnTurnEnd() {
  // Turns that end during the magic animation count towards the next walk as well.
  if (m_State == Waiting || m_State == Acting) --m_Countdown;
}

bool KL3WalkerSummon::OnStepDone() {
  if (IsMoving()) {
    --m_StepsLeft;
    // The last step only stops the walk; the next Tick finds no steps left and acts.
    if (m_StepsLeft <= 0) Stop();
  }
  if (m_State == Acting) m_State = Waiting;
  KL3Walker::OnStepDone();
  return true;
}

// ---- registration ----

namespace {

template <typename T>
wx::WXVisBase* Make(wx::WXWell* well) {
  // The caller receives a raw pointer and takes over the object.
  return new T(well);
}

}  // namespace

void KL3RegisterHeroKinds() {
  // IsPlayerType hashes this same string, so both must change together.
  wx::WXVisBase::RegisterType("PLAYER", &Make<KL3WalkerPlayer>);
  wx::WXVisBase::RegisterType("RACER", &Make<KL3WalkerRacer>);
  wx::WXVisBase::RegisterType("SIBLING", &Make<KL3WalkerSibling>);
  wx::WXVisBase::RegisterType("SUMMON", &Make<KL3WalkerSummon>);
}

namespace {
// Before main, with the hero's kinds, the board gets the rest of what it makes
// of the walkers: this file is linked wherever a board's hero is asked for
// (GetPlayer lives here), which a file of its own would not be.
const bool kRegistered = [] {
  // The order of initialisation between source files is not fixed, so neither call may count on
  // another file's globals being ready.
  KL3RegisterHeroKinds();
  KL3InstallBoardMakers();
  return true;
}();
}  // namespace
