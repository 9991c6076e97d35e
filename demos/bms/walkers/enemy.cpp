/*
 * Gives the ordinary enemies their actions, built from a shared set of helpers that change cells,
 * play effects and swap blocks. An Act typically changes the board, then calls Finish with whether
 * anything was affected, which picks the effect and the animation. Two enemies spread their action
 * over time: the spider lists cells in Act and webs them in OnRearm, and the sandworm moves
 * through its burrowing states as its animations end. KL3RegisterEnemyKinds ties the kind names to
 * the classes.
 */
#include "demos/bms/walkers/enemy.h"

#include <algorithm>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "engine/num/random.h"
#include "engine/util/hash.h"
#include "engine/wx/wx_vfx.h"

namespace {

// Upper limit on the pairs one scramble can swap, as each pass swaps at most one.
constexpr int32_t kScramblePasses = 36;
constexpr const char* kFootsteps = "imp1_footsteps";

// Gives each walker class a plain function with the same signature, which is what the type
// registry takes.
template <typename T>
wx::WXVisBase* Make(wx::WXWell* well) {
  return new T(well);
}

bool BaseTypeIs(const KL3Block& block, const char* name) {
  return block.GetBaseType().m_Hash == util::HashString(name, true);
}

// Web, ooze or ice on the cell keeps its block out of scrambles and out of the sandworm's reach.
bool HasCover(const KL3Tile* tile) { return tile != nullptr && (tile->HasWeb() || tile->HasOoze() || tile->HasIce()); }

// The cast is unchecked, so it relies on the board holding nothing but KL3Block objects.
KL3Block* BlockAt(KL3Well& board, int32_t x, int32_t y) { return static_cast<KL3Block*>(board.GetBlock(x, y)); }

}  // namespace

// ---- shared by the actions ----

bool KL3EnemyAction::ThickenCell(KL3Well& board, int32_t x, int32_t y, const char* effect) {
  KL3Tile* tile = board.m_Tiles.GetTile(x, y);
  if (tile == nullptr || tile->IsHole()) return false;
  // Cleared floor stays cleared: the layers only grow where there are some.
  if (tile->HasLayers()) tile->AddLayer();
  // The effect plays and the cell counts as affected even on cleared floor, where no layer was
  // added.
  if (effect != nullptr) PlayEffectOnCell(board, effect, x, y);
  return true;
}

bool KL3EnemyAction::OozeCell(KL3Well& board, int32_t x, int32_t y) {
  KL3Tile* tile = board.m_Tiles.GetTile(x, y);
  // A cell that already has ooze reports false, so the caller can tell a fresh change from a
  // repeat.
  if (tile == nullptr || tile->IsHole() || tile->HasOoze()) return false;
  tile->SetOoze(true);
  return true;
}

bool KL3EnemyAction::IceCell(KL3Well& board, int32_t x, int32_t y) {
  KL3Tile* tile = board.m_Tiles.GetTile(x, y);
  if (tile == nullptr || tile->IsHole() || tile->HasIce()) return false;
  tile->SetIce(true);
  return true;
}

void KL3EnemyAction::PlayEffect(KL3Well& board, const std::string& name, const math::Vec2& at, bool mirrored) {
  if (board.m_VFX == nullptr || name.empty()) return;
  board.m_VFX->PlayFX(wx::eFXPool::VAnim, name, wx::eFXAnchor::World, at, nullptr, 0.0f, mirrored, nullptr);
}

void KL3EnemyAction::PlayEffectOnCell(KL3Well& board, const std::string& name, int32_t x, int32_t y) {
  PlayEffect(board, name, board.GetCellPosition(x, y) + board.m_CellSize * 0.5f, false);
}

// The record's video needs an affected cell and a name, while magicAnyway plays the "magic"
// animation regardless. An ooze acting on a cell it has already covered therefore shows the
// animation without the video.
void KL3EnemyAction::Finish(KL3Walker& walker, bool affected, bool magicAnyway, const math::Vec2& at) {
  KL3Well* board = walker.GetBoard();
  const bool video = affected && walker.m_Info != nullptr && !walker.m_Info->m_MagicVideo.empty();
  if (video && board != nullptr) PlayEffect(*board, walker.m_Info->m_MagicVideo, at, walker.IsFacingLeft());
  if (video || magicAnyway) walker.PlayAnimation("magic");
}

void KL3EnemyAction::PlaySound(KL3Walker& walker, const char* name) {
  KL3Well* board = walker.GetBoard();
  if (board != nullptr && board->m_SFX != nullptr) board->m_SFX->Play(name, walker.GetScreenPosition(), true);
}

// Searches the square around the cell, so a radius of 1 covers 3 x 3 = 9 cells. Only uncovered
// token blocks qualify, and they come out column by column from the left.
std::vector<KL3Block*> KL3EnemyAction::ScrambleCandidates(KL3Well& board, int32_t x, int32_t y, int32_t radius) {
  std::vector<KL3Block*> candidates;
  for (int32_t cx = x - radius; cx <= x + radius; ++cx)
    for (int32_t cy = y - radius; cy <= y + radius; ++cy) {
      KL3Block* block = BlockAt(board, cx, cy);
      if (block == nullptr || !BaseTypeIs(*block, "token") || HasCover(board.m_Tiles.GetTile(cx, cy))) continue;
      // A set: a block covering several cells is one candidate.
      if (std::find(candidates.begin(), candidates.end(), block) == candidates.end()) candidates.push_back(block);
    }
  return candidates;
}

// Tries the swap on the real board and takes it back if either block now stands in a match, so a
// scramble never hands out matches. Both searches add to one set, which lets a single test cover
// the two cells.
bool KL3EnemyAction::TrySwap(KL3Well& board, KL3Block* a, KL3Block* b) {
  board.SwapBlocks(a, b);
  // Outside play the board matches nothing, so every swap stands.
  KL3MatchSet runs;
  board.CollectMatchesAt(runs, a);
  board.CollectMatchesAt(runs, b);
  if (!runs.Empty()) {
    board.SwapBlocks(a, b);
    return false;
  }
  // The effects come after the test, so a swap that was undone shows nothing.
  PlayEffectOnCell(board, "power_tileswap_tile", a->m_TargetCell[0], a->m_TargetCell[1]);
  PlayEffectOnCell(board, "power_tileswap_tile", b->m_TargetCell[0], b->m_TargetCell[1]);
  return true;
}

// Each pass pairs the first block with random ones of another colour until a swap stands, then
// drops both from the set, so no block is moved twice. Nine tokens that all find partners go 9, 7,
// 5, 3, 1: four swaps and one block left in place.
void KL3EnemyAction::Scramble(KL3Walker& walker, int32_t radius) {
  KL3Well* board = walker.GetBoard();
  if (board == nullptr) return;
  std::vector<KL3Block*> set = ScrambleCandidates(*board, walker.m_X, walker.m_Y, radius);
  for (int32_t pass = 0; pass < kScramblePasses && set.size() >= 2; ++pass) {
    KL3Block* a = set.front();
    std::vector<KL3Block*> others;
    for (KL3Block* b : set)
      if (b != a && b->m_Color != a->m_Color) others.push_back(b);
    while (!others.empty()) {
      const auto pick = static_cast<size_t>(num::Random::Instance().RangeInt(0, static_cast<int32_t>(others.size()) - 1));
      KL3Block* b = others[pick];
      if (TrySwap(*board, a, b)) {
        set.erase(std::find(set.begin(), set.end(), b));
        break;
      }
      // A refused partner is dropped for this pass only; it stays in the set and can still pair
      // with a later block.
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // The first block goes whether or not it found a partner, so every pass shrinks the set. Its
    // partner was never at the front, so erasing that one first has not shifted it.
    set.erase(set.begin());
  }
}

// ---- imp ----

KL3WalkerImp::KL3WalkerImp(wx::WXWell* well) : KL3WalkerAI(well) {
  m_WalkSound = kFootsteps;
  PlayAnimation("idle");
}

void KL3WalkerImp::Damage(float amount) {
  KL3WalkerAI::Damage(amount);
  KL3EnemyAction::PlaySound(*this, "imp1_hit");
}

void KL3WalkerImp::Die() {
  KL3WalkerAI::Die();
  KL3EnemyAction::PlaySound(*this, "imp1_die");
}

void KL3WalkerImp::Act() {
  KL3Well* board = GetBoard();
  if (m_Health <= 0.0f || board == nullptr) return;
  static constexpr int32_t kPlus[5][2] = {{0, -1}, {0, 0}, {0, 1}, {-1, 0}, {1, 0}};
  bool affected = false;
  // The |= still calls ThickenCell for every cell after one has succeeded; a short-circuiting ||
  // would stop at the first. An imp at (4, 4) reaches (4, 3), (4, 4), (4, 5), (3, 4) and (5, 4).
  for (const auto& d : kPlus) affected |= KL3EnemyAction::ThickenCell(*board, m_X + d[0], m_Y + d[1], "effect_imp");
  KL3EnemyAction::Finish(*this, affected, true, GetWorldPosition());
}

// ---- ooze and yeti ----

KL3WalkerOoze::KL3WalkerOoze(wx::WXWell* well) : KL3WalkerAI(well) { PlayAnimation("idle"); }

void KL3WalkerOoze::Act() {
  KL3Well* board = GetBoard();
  if (m_Health <= 0.0f || board == nullptr) return;
  KL3EnemyAction::Finish(*this, KL3EnemyAction::OozeCell(*board, m_X, m_Y), true, GetWorldPosition());
}

KL3WalkerYeti::KL3WalkerYeti(wx::WXWell* well) : KL3WalkerAI(well) { PlayAnimation("idle"); }

void KL3WalkerYeti::Act() {
  KL3Well* board = GetBoard();
  if (m_Health <= 0.0f || board == nullptr) return;
  KL3EnemyAction::Finish(*this, KL3EnemyAction::IceCell(*board, m_X, m_Y), true, GetWorldPosition());
}

// ---- spider ----

KL3WalkerSpider::KL3WalkerSpider(wx::WXWell* well) : KL3WalkerAI(well) {
  m_Web.SetImage("spiderweb");
  PlayAnimation("idle");
  // Starts counting at once; the data's MaxMove replaces the 2.
  KL3WalkerAI::OnStepDone();
  m_MaxMove = 2;
}

// Only chooses the cells and starts the animation; the webs become real in OnRearm, and Render
// shows them fading in until then.
void KL3WalkerSpider::Act() {
  KL3Well* board = GetBoard();
  // Emptied before the health test, so a dead spider keeps no cells from an earlier action.
  m_PendingWebs.clear();
  if (m_Health <= 0.0f || board == nullptr) return;
  static constexpr int32_t kNeighbours[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  bool affected = false;
  for (const auto& d : kNeighbours) {
    const int32_t x = m_X + d[0], y = m_Y + d[1];
    KL3Tile* tile = board->m_Tiles.GetTile(x, y);
    const KL3Block* block = BlockAt(*board, x, y);
    if (tile == nullptr || tile->IsHole() || tile->HasWeb() || block == nullptr) continue;
    // Any block on an unwebbed cell counts as affected, but only tokens and bottlenecks go on to
    // get a web.
    affected = true;
    if (!BaseTypeIs(*block, "token") && !BaseTypeIs(*block, "bottleneck")) continue;
    m_PendingWebs.push_back(tile);
    KL3EnemyAction::PlayEffectOnCell(*board, "effect_spider", x, y);
  }
  KL3EnemyAction::Finish(*this, affected, true, GetWorldPosition());
}

void KL3WalkerSpider::OnRearm(bool /*hadActed*/) {
  KL3Well* board = GetBoard();
  for (KL3Tile* tile : m_PendingWebs) {
    tile->SetWeb(true);
    if (board == nullptr) continue;
    // The block is looked up afresh, as the one seen in Act may have moved or gone since.
    // Whichever stands there now has its timer restarted as the web lands.
    if (KL3Block* block = BlockAt(*board, tile->m_X, tile->m_Y)) block->RestartTimer();
  }
  m_PendingWebs.clear();
}

void KL3WalkerSpider::Tick(float dt) {
  KL3WalkerAI::Tick(dt);
  m_Web.Tick(dt);
}

void KL3WalkerSpider::Render(const math::Vec2& origin, float zoom) {
  if (!m_Frozen && m_Well != nullptr && m_AnimName == "magic") {
    // The webs fade in while the action plays.
    const auto alpha = static_cast<uint32_t>(std::clamp(GetAnimationProgress(), 0.0f, 1.0f) * 255.0f);
    const math::Vec2 size = m_Well->m_CellSize * zoom;
    for (const KL3Tile* tile : m_PendingWebs) {
      m_Web.Setup((m_Well->GetCellPosition(tile->m_X, tile->m_Y) - origin) * zoom, size, 0.0f,
                  KL3Block::PackAlpha(0xFFFFFFu, alpha));
      m_Web.Render();
    }
  }
  // The walker is drawn last, so it covers the webs where they overlap.
  KL3WalkerAI::Render(origin, zoom);
}

// ---- blocker bot ----

KL3WalkerBbot::KL3WalkerBbot(wx::WXWell* well) : KL3WalkerAI(well) {
  m_WalkSound = kFootsteps;
  PlayAnimation("idle");
}

void KL3WalkerBbot::Damage(float amount) {
  KL3WalkerAI::Damage(amount);
  // The sound name comes from a virtual method, which lets the boss built on this class change it
  // without repeating Damage; Die does the same.
  KL3EnemyAction::PlaySound(*this, HitSound());
}

void KL3WalkerBbot::Die() {
  KL3WalkerAI::Die();
  KL3EnemyAction::PlaySound(*this, DieSound());
}

void KL3WalkerBbot::ScrambleAndFinish(int32_t radius) {
  KL3EnemyAction::Scramble(*this, radius);
  // Reports the action as affected even when no swap stood, so the record's video plays every
  // time.
  KL3EnemyAction::Finish(*this, true, true, GetWorldPosition());
}

void KL3WalkerBbot::Act() {
  if (m_Health <= 0.0f) return;
  ScrambleAndFinish(KL3Utils::GetConstantInt(&KL3GameConstants::BBOT_ATTACK_RADIUS));
  KL3EnemyAction::PlaySound(*this, "blockerbotsmini_magic");
}

// ---- sandworm ----

KL3WalkerSandworm::KL3WalkerSandworm(wx::WXWell* well) : KL3WalkerAI(well) {
  // The held block is looked up under the worm's own cell, so a worm that walked off would lose
  // its hold.
  m_CanWander = false;
  PlayAnimation("idle");
}

KL3Block* KL3WalkerSandworm::HeldBlock() const {
  // Returns the block only while it still stands on the worm's cell. The kept pointer is compared
  // and not read, since it may point to a block that no longer exists.
  KL3Well* board = GetBoard();
  // The block may have been cleared or replaced since the worm took it.
  if (m_Held == nullptr || board == nullptr || BlockAt(*board, m_X, m_Y) != m_Held) return nullptr;
  return m_Held;
}

// Pins or frees the block under the worm. When that block is gone the worm just forgets it, and a
// block that takes its place is left untouched.
void KL3WalkerSandworm::Hold(bool on) {
  KL3Block* block = HeldBlock();
  if (block == nullptr) {
    m_Held = nullptr;
    return;
  }
  block->m_IsStatic = on;
  block->m_Locked = on;
  if (!on) m_Held = nullptr;
}

void KL3WalkerSandworm::PopOut() {
  m_Popping = true;
  PlayAnimation("popout");
}

// Starts the dive: the block is pinned at once, while m_Burrowed waits for the end of "popin". The
// block must be movable, not already static and free of cover.
void KL3WalkerSandworm::Act() {
  KL3Well* board = GetBoard();
  if (m_Health <= 0.0f || m_Burrowed || board == nullptr) return;
  KL3Block* block = BlockAt(*board, m_X, m_Y);
  if (block == nullptr || !block->CanMove() || block->m_IsStatic) return;
  if (HasCover(board->m_Tiles.GetTile(m_X, m_Y))) return;
  if (m_Info != nullptr && !m_Info->m_MagicVideo.empty())
    KL3EnemyAction::PlayEffect(*board, m_Info->m_MagicVideo, GetWorldPosition(), m_FacingLeft);
  PlayAnimation("popin");
  m_Popping = true;
  m_Held = block;
  Hold(true);
}

// Moves the burrowing on when an animation ends: "popin" leads to burrowed with "idle2" repeating,
// and "popout" leads back to the surface and frees the block. All other endings go to the base
// class.
bool KL3WalkerSandworm::OnStepDone() {
  if (m_AnimName == "popout") {
    m_Burrowed = m_Popping = false;
    PlayAnimation("idle");
    Hold(false);
    return true;
  }
  if (m_AnimName == "popin") {
    m_Burrowed = true;
    m_Popping = false;
    PlayAnimation("idle2");
    return true;
  }
  if (m_Burrowed && !m_Popping && m_AnimName == "idle2") {
    PlayAnimation("idle2");
    return true;
  }
  return KL3WalkerAI::OnStepDone();
}

void KL3WalkerSandworm::Tick(float dt) {
  // While diving, below or coming up, the worm skips the usual walker tick. What it still needs is
  // done here: the animation, the bounding box and the call when the animation ends.
  if (!m_Burrowed && !m_Popping) {
    KL3WalkerAI::Tick(dt);
    return;
  }
  wx::WXVisBase::Tick(dt);
  m_DX = m_DY = 0;
  const bool inside = GetAnim()->Tick(dt * GetTimeScale());
  math::Vec2 min, max;
  GetAnim()->GetBounds(min, max);
  const math::Vec2 at = GetWorldPosition();
  m_BoxMin = at + min;
  m_BoxMax = at + max;
  // Pins the block again on each tick below ground, in case its flags were changed, and drops the
  // pointer once the block has gone.
  if (m_Burrowed) Hold(true);
  if (!inside) OnStepDone();
}

// A hit below ground costs no health and only brings the worm up, and hits during either
// transition are ignored. It takes a hit on the surface to hurt it.
void KL3WalkerSandworm::Damage(float amount) {
  if (m_Popping) return;
  if (m_Burrowed) {
    PopOut();
    return;
  }
  KL3WalkerAI::Damage(amount);
}

void KL3WalkerSandworm::OnBlocksCleared(const std::vector<wx::WXBlock*>& blocks) {
  if (!m_Burrowed || m_Popping) return;
  // Near means the 3 x 3 square around the worm, corners included. For a worm at (4, 4) a block
  // cleared at (5, 3) brings it up, while one at (6, 4) does not.
  const bool near = std::any_of(blocks.begin(), blocks.end(), [this](const wx::WXBlock* b) {
    return b != nullptr && std::abs(b->m_TargetCell[0] - m_X) <= 1 && std::abs(b->m_TargetCell[1] - m_Y) <= 1;
  });
  if (near) PopOut();
}

// Has to run before a walker of one of these kinds is created by name.
void KL3RegisterEnemyKinds() {
  wx::WXVisBase::RegisterType("IMP", &Make<KL3WalkerImp>);
  wx::WXVisBase::RegisterType("OOZE", &Make<KL3WalkerOoze>);
  wx::WXVisBase::RegisterType("YETI", &Make<KL3WalkerYeti>);
  wx::WXVisBase::RegisterType("SPIDER", &Make<KL3WalkerSpider>);
  wx::WXVisBase::RegisterType("BBOT", &Make<KL3WalkerBbot>);
  wx::WXVisBase::RegisterType("sandworm", &Make<KL3WalkerSandworm>);
}
