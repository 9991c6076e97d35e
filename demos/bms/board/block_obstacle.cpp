/*
 * Two kinds of trigger drive these blocks. The cage, its key and the treasure compare the hero's
 * cell with their own in each frame's first Tick, while the bottleneck and the rocks react to
 * cleared blocks through OnBlockKilled, OnBlocksCleared or Kill. Results go back to the board
 * found by GetBoard, as calls such as OnCageOpened or as changed tile layers. Several kinds
 * override SetState to ignore changes, so their deaths must name KL3Block::SetState in full. A
 * repeated tick within a frame, known by m_TickedThisFrame, does the base class's work only.
 */
#include "demos/bms/board/block_obstacle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/hero.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_sfx.h"
#include "engine/input/mouse.h"
#include "engine/render/graphics.h"
#include "engine/script/script_constants.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_vfx.h"

namespace {

constexpr uint32_t kColourNone = wx::eBlockColor::None;
constexpr int32_t kNoteOneStar = 10;
// Dust drawn by the rock itself, before it: the effect holder draws layers 0 to 2 only.
constexpr int32_t kDustLayer = 3;
constexpr const char* kFallFx = "fx_rockfall";

// Each instantiation is a plain function whose address goes into the kind table, so a new block
// class needs a constructor taking the well and the info, plus a line in RegisterKinds.
template <typename T>
wx::WXBlock* Make(wx::WXWell* well, wx::WXBlockInfo* info) {
  return new T(well, info);
}

// The first number of a NumericParams entry, truncated; 0 without one.
int32_t FirstParam(const wx::WXBlockInfo* info, const char* name) {
  // Null info, a missing entry and an empty list all give 0, which a cage takes as needing no key.
  // A value of 2.9 gives 2.
  const util::NameFloatsEntry* entry = info != nullptr ? info->m_NumericParams.Find(name) : nullptr;
  return entry != nullptr && !entry->m_Values.empty() ? static_cast<int32_t>(entry->m_Values.front()) : 0;
}

// Null without a board, without a player, or when the player is not a walker, so callers must test
// the result.
KL3Walker* Hero(const KL3Block& block) {
  KL3Well* board = block.GetBoard();
  return board != nullptr ? dynamic_cast<KL3Walker*>(board->m_Player) : nullptr;
}

// How many keys of that id the hero holds; another walker on the board holds none.
int32_t HeroKeys(const KL3Walker* hero, int32_t id) {
  const auto* player = dynamic_cast<const KL3Hero*>(hero);
  return player != nullptr ? player->GetKeyCount(id) : 0;
}

// The hero stops where it stands and shows its magic.
void StopWithMagic(KL3Walker* hero) {
  if (hero == nullptr) return;
  hero->Stop();
  hero->PlayAnimation("magic", true);
}

// The hero plans again once its current step is done, or at once while it stands.
void BoardChangedUnder(KL3Walker* hero) {
  if (hero == nullptr) return;
  if (hero->IsMoving())
    hero->m_SearchAfterArrival = true;
  else
    hero->m_ForceSearch = true;
}

// An effect is decoration: without a well, an effect holder or a name the call is dropped
// silently.
void PlayAtCell(KL3Block& block, const std::string& name, int32_t x, int32_t y) {
  wx::WXWell* well = block.m_Well;
  if (well == nullptr || well->m_VFX == nullptr || name.empty()) return;
  well->m_VFX->PlayFX(wx::eFXPool::VAnim, name, wx::eFXAnchor::World, well->GetCellPosition(x, y), nullptr, 0.0f,
                      false, nullptr);
}

// The position is used only when the well has its own sound holder; otherwise the plain sample
// plays.
void PlaySoundAt(wx::WXWell* well, const std::string& name, const math::Vec2& position) {
  if (well != nullptr && well->m_SFX != nullptr)
    well->m_SFX->Play(name, position, false);
  else
    wx::PlayBoardSample(name);
}

}  // namespace

// These strings are block kinds, not record names: the big rock's pieces are created from a
// record, kPieceName, that is not listed here.
void KL3BlockObstacle::RegisterKinds() {
  wx::WXBlock::RegisterBlockKind("bottleneck", &Make<KL3BlockBottleneck>);
  wx::WXBlock::RegisterBlockKind("block_cage", &Make<KL3BlockCage>);
  wx::WXBlock::RegisterBlockKind("block_cage_key", &Make<KL3BlockCageKey>);
  wx::WXBlock::RegisterBlockKind("treasure", &Make<KL3BlockTreasure>);
  wx::WXBlock::RegisterBlockKind("rock", &Make<KL3Rock>);
  // Quicksand adds nothing to KL3Rock, so it takes hits, breaks and hurts walkers exactly as a
  // small rock does.
  wx::WXBlock::RegisterBlockKind("qsand", &Make<KL3Quicksand>);
  wx::WXBlock::RegisterBlockKind("bigrock", &Make<KL3BigRock>);
}

// ---- bottleneck ----

KL3BlockBottleneck::KL3BlockBottleneck(wx::WXWell* well, wx::WXBlockInfo* info)
    : KL3Block(well, info),
      m_Target(static_cast<int32_t>(script::ScriptConstants::GetFloat("BLOCKER_TARGET", 4.0f))) {
  // Written straight into the field because SetState is an empty override in this class.
  m_State = wx::eBlockState::Resting;
}

// The colour also decides which kills count in OnBlockKilled. Sparks already counted are kept when
// it changes.
void KL3BlockBottleneck::SetColor(uint32_t color) {
  m_Color = color;
  UpdateVisual();
}

// The area is a square, so diagonals count: with a range of 1 a block at (4,4) is near a
// bottleneck at (5,5), and one at (3,5) is not.
bool KL3BlockBottleneck::IsNear(const KL3Block* block) const {
  const int32_t range = KL3Utils::GetConstantInt(&KL3GameConstants::BLOCKER_RANGE);
  return std::abs(block->m_TargetCell[0] - m_TargetCell[0]) <= range &&
         std::abs(block->m_TargetCell[1] - m_TargetCell[1]) <= range;
}

void KL3BlockBottleneck::OnBlockKilled(KL3Block* block) {
  if (block == nullptr || block == this || block->m_Color != m_Color || !IsNear(block)) return;
  // The spark counts when it lands; a board without the game's effect holder counts at once.
  if (KL3Well* board = GetBoard())
    if (KL3WellSFX* effects = board->GetWellSFX()) {
      // Nothing is counted on this path yet, so m_Count lags behind the kills while sparks are in
      // flight.
      effects->AddSparkToBlock(block, this);
      return;
    }
  if (!IsDyingOrDead()) CountOne();
}

void KL3BlockBottleneck::CountOne() {
  const KL3Tile* under = TileAt(m_TargetCell[0], m_TargetCell[1]);
  // Ice under the bottleneck swallows the spark: it is not stored for when the ice is gone.
  if (under != nullptr && under->HasIce()) return;
  ++m_Count;
  // With a target of 4 the third spark gives 0.75. A target of zero or less counts as full, which
  // avoids the division and lets the first spark open the block.
  m_Fill = m_Target > 0 ? static_cast<float>(m_Count) / static_cast<float>(m_Target) : 1.0f;
  if (m_Count < m_Target) return;
  // Sparks still in flight can land after the target is met; this test keeps them from starting
  // the death again.
  if (m_State != wx::eBlockState::Dying) {
    // The block's own SetState ignores every change; the base's plays the destroyed effect.
    KL3Block::SetState(wx::eBlockState::Dying);
  }
  if (KL3Well* board = GetBoard()) {
    // Layer 0 is set and the glow is opened as soon as the target is met, without waiting for the
    // dying animation.
    if (KL3Tile* tile = board->m_Tiles.GetTile(m_TargetCell[0], m_TargetCell[1])) tile->SetLayer(0, false);
    board->m_Tiles.OpenGlowCell(m_TargetCell[0], m_TargetCell[1]);
  }
}

// The zoom is checked first because a screen point has no meaningful cell at zero or negative
// zoom.
bool KL3BlockBottleneck::PointerOnMe() const {
  if (m_Well == nullptr || m_Well->GetZoom() <= 0.0f) return false;
  int32_t x = -1, y = -1;
  m_Well->ScreenToCell(input::Mouse::Instance().GetPosition(0), &x, &y);
  return x == m_TargetCell[0] && y == m_TargetCell[1];
}

bool KL3BlockBottleneck::Tick(float dt) {
  // The fill and the hover fade advance by dt, so a second tick in the same frame would run them
  // too fast.
  if (!m_TickedThisFrame) {
    // The shown fill climbs by at most dt and stops at m_Fill. With a target of 4 one spark adds
    // 0.25, which takes a quarter of a time unit to appear.
    m_ShownFill = std::clamp(std::min(m_ShownFill + dt, m_Fill), 0.0f, std::max(m_Fill, 0.0f));
    if (m_Visual != nullptr) {
      const float empty = KL3Utils::GetConstant(&KL3GameConstants::BLOCKER_EMPTY_START);
      const float full = KL3Utils::GetConstant(&KL3GameConstants::BLOCKER_FULL_START);
      const float time = empty + (full - empty) * (m_Visual->GetDuration() * m_ShownFill);
      const float duration = m_Visual->GetDuration();
      // A visual of zero length has no progress to set and would divide by zero.
      if (duration > 0.0f) m_Visual->SetProgress(time / duration);
    }
    const KL3Well* board = GetBoard();
    const bool hovered = board != nullptr && board->GetGameState() == eWellState::Play && !IsDyingOrDead() &&
                         PointerOnMe();
    // The fade runs both ways at 0.8 per time unit, so reaching the cap of 0.5 takes 0.625. Once
    // the block is dying or play stops, it fades out even under the pointer.
    m_HoverAlpha = std::clamp(m_HoverAlpha + (hovered ? 0.8f : -0.8f) * dt, 0.0f, 0.5f);
  }
  return KL3Block::Tick(dt);
}

// Tints the occupied cells that lie in the same square IsNear tests, so the player sees which
// blocks could feed the bottleneck. The colour of those blocks is not compared.
void KL3BlockBottleneck::RenderUnder(const math::Vec2& offset, float zoom) {
  Graphics* graphics = Graphics::Instance();
  if (m_HoverAlpha <= 0.01f || graphics == nullptr || m_Well == nullptr) return;
  const int32_t r = KL3Utils::GetConstantInt(&KL3GameConstants::BLOCKER_RANGE);
  // A negative result means no usable colour, and white takes its place. The strongest tint has
  // alpha 127, from 0.5 * 255 cut to a whole number.
  const int32_t argb = ColorToArgb(m_Color);
  const uint32_t colour =
      PackAlpha(argb < 0 ? 0xFFFFFFu : static_cast<uint32_t>(argb), static_cast<uint32_t>(m_HoverAlpha * 255.0f));
  std::vector<Vertex2D> quads;
  for (int32_t x = m_TargetCell[0] - r; x <= m_TargetCell[0] + r; ++x)
    for (int32_t y = m_TargetCell[1] - r; y <= m_TargetCell[1] + r; ++y) {
      // Empty cells and the bottleneck's own are left out. A range of 2 visits 25 cells and so
      // gives at most 24 quads.
      const wx::WXBlock* other = m_Well->GetBlock(x, y);
      if (other == nullptr || other == this) continue;
      Vertex2D quad[6];
      const math::Vec2 at = (m_Well->GetCellPosition(x, y) - offset) * zoom;
      const uint32_t n = Graphics::BuildQuad(quad, at, m_Well->m_CellSize * zoom, math::Vec2(0.0f, 0.0f),
                                             math::Vec2(1.0f, 1.0f), colour);
      quads.insert(quads.end(), quad, quad + n);
    }
  // All quads are gathered first and drawn in one call; with none there is no first vertex to pass
  // on.
  if (quads.empty()) return;
  graphics->SetTexture(0, nullptr);
  graphics->DrawVertex2D(quads.data(), static_cast<uint32_t>(quads.size()), 3);
}

// ---- cage ----

KL3BlockCage::KL3BlockCage(wx::WXWell* well, wx::WXBlockInfo* info)
    : KL3Block(well, info), m_RequiredKeyId(FirstParam(info, "req_key_id")) {
  m_Color = kColourNone;
}

// The strict comparison on y drops the top row. A cage at (4,2) that is two cells wide and high
// covers (4,3) and (5,3) only, and a cage one row high would cover nothing.
bool KL3BlockCage::CoversCell(int32_t x, int32_t y) const {
  return m_Cell[0] <= x && x < m_Cell[0] + m_CellWidth && m_Cell[1] < y && y < m_Cell[1] + m_CellHeight;
}

void KL3BlockCage::UpdateVisual() {
  static constexpr const char* kNames[] = {"closed", "opening", "opened"};
  const int32_t state = std::clamp(m_OpenState, 0, 2);
  // The animation names come from the block's record, one per state. A missing or empty one keeps
  // the present picture, and in the opening state also skips the particles and the sound.
  const util::NameValueEntry* entry = m_Info->m_StringParams.Find(kNames[state]);
  if (entry == nullptr || entry->m_Value.empty() || m_Visual == nullptr) return;
  // The opening must not loop, since its end is what moves the cage on to opened; the other two
  // states repeat.
  m_Visual->SetLooping(m_OpenState != eOpenState::Opening);
  m_Visual->SetAnimation(entry->m_Value);
  if (m_OpenState == eOpenState::Opening) PlayOpeningEffects();
}

// The record holds two entries under one key: a base name among the strings and a list among the
// numbers. The list's length sets how many effects play, so the values 5 and 9 play the base name
// with 001 and 5, then with 002 and 9.
void KL3BlockCage::PlayOpeningEffects() {
  if (const util::NameValueEntry* base = m_Info->m_StringParams.Find("p2d_opening");
      base != nullptr && !base->m_Value.empty()) {
    if (const util::NameFloatsEntry* numbers = m_Info->m_NumericParams.Find("p2d_opening")) {
      for (size_t i = 0; i < numbers->m_Values.size(); ++i) {
        // Sixteen bytes are enough for any int, so the suffix is not cut short.
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%03d", static_cast<int>(i + 1));
        if (m_Well != nullptr && m_Well->m_VFX != nullptr)
          m_Well->m_VFX->PlayParticlesAtCell(base->m_Value + suffix, m_Cell[0], m_Cell[1],
                                             static_cast<int32_t>(numbers->m_Values[i]));
      }
    }
  }
  // The cage does not die here; it only borrows the sounds listed for dying. The test for an empty
  // list also guards the remainder below against zero.
  if (const wx::WXBlockEffectInfo* effect = GetEffectData(wx::eBlockState::Dying)) {
    const auto& sounds = effect->m_SoundFX.m_Entries;
    if (!sounds.empty())
      PlaySoundAt(m_Well, sounds[static_cast<size_t>(std::rand()) % sounds.size()].m_Name, m_Position);
  }
}

// Without a visual there is nothing to end, and a sprite needs a loaded instance. Any other visual
// is taken to report its end itself.
bool KL3BlockCage::OpeningCanEnd() const {
  if (m_Visual == nullptr) return false;
  const auto* sprite = dynamic_cast<const wx::WXVisSprite*>(m_Visual);
  return sprite == nullptr || sprite->m_Sprite.GetInstance() != nullptr;
}

bool KL3BlockCage::Tick(float dt) {
  // Copied before the base tick, so the test below sees the flag as it was on entry.
  const bool again = m_TickedThisFrame;
  const bool moving = KL3Block::Tick(dt);
  if (again) return moving;
  if (m_OpenState == eOpenState::Closed) CheckVisit();
  // An opening without frames (a still picture, or none) has no end to wait for.
  else if (m_OpenState == eOpenState::Opening && !OpeningCanEnd())
    OnAnimationEnd();
  return moving;
}

// The conditions are tested in a fixed order: a star, then the boss, then the key. Only the first
// unmet one is explained, and each hint has its own flag because this runs every frame while the
// hero stands here.
void KL3BlockCage::CheckVisit() {
  KL3Walker* hero = Hero(*this);
  KL3Well* board = GetBoard();
  if (hero == nullptr || board == nullptr) return;
  if (!CoversCell(hero->m_X, hero->m_Y)) {
    // Stepping out of the cage's cells re-arms all the hints, so each can show once per visit.
    m_WrongKeyShown = m_StarHintShown = m_BossHintShown = false;
    return;
  }
  KL3WellDisplay* display = board->GetDisplay();
  // A board without a display cannot count stars, so this condition is passed over there.
  if (display != nullptr && display->GetStarCount() == 0) {
    if (m_StarHintShown) return;
    m_StarHintShown = true;
    KL3_LOG(MSG_COMMENT, "Need to score a star");
    display->ShowOneStarArrow(true);
    KL3Utils::QueueNotification(kNoteOneStar, "oops_txt", "gnote_score_1star_body");
    return;
  }
  if (KL3Condition* bossGoal = board->FindOpenBossGoal()) {
    if (m_BossHintShown) return;
    m_BossHintShown = true;
    KL3_LOG(MSG_COMMENT, "Need to kill a boss");
    bossGoal->ShowNote();
    return;
  }
  // A required id of zero or less opens for any walker. The key is counted here but not taken from
  // the hero.
  if (m_RequiredKeyId <= 0 || HeroKeys(hero, m_RequiredKeyId) > 0) {
    // Leaving Closed stops further calls from Tick, so the opening starts once. UpdateVisual reads
    // this state and must come after it.
    m_OpenState = eOpenState::Opening;
    KL3_LOG(MSG_COMMENT, "Unlock cage");
    UpdateVisual();
    StopWithMagic(hero);
    return;
  }
  if (m_WrongKeyShown) return;
  // Set before the game state is tested, so outside play the notice is dropped for this visit, not
  // postponed.
  m_WrongKeyShown = true;
  KL3_LOG(MSG_COMMENT, "Wrong key");
  if (board->GetGameState() == eWellState::Play)
    if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager())
      notices->Queue(KL3NotificationDesc::kWrongKey);
}

void KL3BlockCage::OnAnimationEnd() {
  // Looping pictures may report an end as well, so ends in the closed and opened states are
  // ignored.
  if (m_OpenState != eOpenState::Opening) return;
  KL3_LOG(MSG_COMMENT, "Cage opened");
  m_OpenState = eOpenState::Opened;
  UpdateVisual();
  // The board hears of each cage at most once, and by then the state is already Opened.
  if (m_OpenReported) return;
  m_OpenReported = true;
  if (KL3Well* board = GetBoard()) board->OnCageOpened(this);
}

// ---- cage key ----

KL3BlockCageKey::KL3BlockCageKey(wx::WXWell* well, wx::WXBlockInfo* info)
    : KL3Block(well, info), m_KeyId(FirstParam(info, "key_id")) {
  m_Color = kColourNone;
}

bool KL3BlockCageKey::Tick(float dt) {
  const bool again = m_TickedThisFrame;
  const bool moving = KL3Block::Tick(dt);
  KL3Walker* hero = Hero(*this);
  // The hero must be on the key's exact cell, and the key must be at rest: one that is falling or
  // already dying cannot be picked up.
  if (again || m_State != wx::eBlockState::Idle || hero == nullptr || hero->m_X != m_Cell[0] || hero->m_Y != m_Cell[1])
    return moving;
  // Leaving Idle comes first, so later ticks do not hand the board the same key again.
  SetState(wx::eBlockState::Dying);
  PlaySoundAt(m_Well, "key_obtained", m_Position);
  if (KL3Well* board = GetBoard()) board->OnCageKeyCollected(this);
  StopWithMagic(hero);
  return moving;
}

// The attaching is shared with the cage, after which the key sets its own light to scale 1.
// Without a light there is nothing to scale.
void KL3BlockCageKey::AttachLight(vfx::LightingScene* scene) {
  AttachPortalLight(scene);
  if (m_Light != nullptr) m_Light->scaleX = m_Light->scaleY = 1.0f;
}

// ---- rocks ----

KL3RockBase::KL3RockBase(wx::WXWell* well, wx::WXBlockInfo* info, int32_t hitPoints)
    : KL3Block(well, info), m_HitsLeft(hitPoints), m_HitPoints(hitPoints) {
  m_Color = kColourNone;
}

void KL3RockBase::UpdateVisual() {
  if (m_Visual == nullptr) return;
  // Whole-number thirds, with any remainder going to the first picture. With 9 hit points, 9 to 7
  // left shows picture 0, 6 to 4 picture 1 and 3 or fewer picture 2; with 5, the ranges are 5 to
  // 3, 2 and 1.
  const int32_t third = m_HitPoints / 3;
  const int32_t which = m_HitsLeft > 2 * third ? 0 : m_HitsLeft > third ? 1 : 2;
  const char* name = HealthAnimation(which);
  // Tick calls this every frame, so the animation is set only when its name changes.
  if (m_Visual->m_AnimName != name) m_Visual->SetAnimation(name);
}

// Takes one hit and plays the break effect but does not kill; callers follow it with CheckDeath.
void KL3RockBase::Hit() {
  --m_HitsLeft;
  // The remainder keeps the dividend's sign: past zero nothing plays.
  static constexpr const char* kBreak[] = {"fx_rockbreak1", "fx_rockbreak2", "fx_rockbreak3"};
  // The effect cycles with the hits left: from 9, the first hit leaves 8 and plays fx_rockbreak3,
  // the next leaves 7 and plays fx_rockbreak2, then 6 gives fx_rockbreak1. A two by two rock plays
  // it on four cells.
  const int32_t rest = m_HitsLeft % 3;
  if (rest < 0) return;
  for (int32_t y = m_Cell[1]; y < m_Cell[1] + m_CellHeight; ++y)
    for (int32_t x = m_Cell[0]; x < m_Cell[0] + m_CellWidth; ++x) PlayAtCell(*this, kBreak[rest], x, y);
}

// The dying test lets Die run once, which matters for the big rock because Die queues its pieces.
void KL3RockBase::CheckDeath() {
  if (IsDyingOrDead() || m_HitsLeft > 0) return;
  Die();
}

// A kill costs a rock one hit, not its life: with 3 hits left it survives with 2.
void KL3RockBase::Kill() {
  if (IsDyingOrDead()) return;
  // If a neighbouring clear has already hit the rock at this clock value, the kill adds no second
  // hit.
  if (m_LastHitClock != m_Clock) Hit();
  CheckDeath();
}

// However many cleared blocks touch the rock, one call costs it one hit, because the search ends
// at the first contact.
void KL3RockBase::OnBlocksCleared(KL3MatchSet& clearSet) {
  if (!AffectedByNeighbours() || m_Well == nullptr) return;
  for (const KL3Block* block : clearSet.GetBlocks()) {
    // Rocks in the cleared set do not wear down the rocks beside them.
    if (block->IsRock()) continue;
    // The ring includes diagonals and follows the block's size: a single cell at (5,5) searches x
    // 4 to 6 and y 4 to 6.
    const int32_t tx = block->m_TargetCell[0], ty = block->m_TargetCell[1];
    for (int32_t x = tx - 1; x <= tx + block->m_CellWidth; ++x)
      for (int32_t y = ty - 1; y <= ty + block->m_CellHeight; ++y) {
        if (m_Well->GetBlock(x, y) != this) continue;
        // Recorded for Kill, which compares it with the clock to avoid a double hit.
        m_LastHitClock = m_Clock;
        Hit();
        CheckDeath();
        return;
      }
  }
}

void KL3RockBase::FollowWithDust() {
  wx::WXWell* well = m_Well;
  if (well == nullptr || well->m_VFX == nullptr) return;
  const size_t cells = m_DustEffects.size();
  for (size_t i = 0; i < cells; ++i) {
    // A reference to the slot, so an effect started below is remembered for the next frame.
    wx::WXFXHolder*& dust = m_DustEffects[i];
    const bool running = dust != nullptr && !dust->m_Finished;
    // New dust starts only while the rock moves, but dust still playing after it stops is kept in
    // place until it finishes.
    if (!m_Moving && !running) continue;
    // Slots run row by row: in a rock two cells wide, slot 3 is column 1 of row 1.
    const int32_t dx = static_cast<int32_t>(i) % std::max(m_CellWidth, 1);
    const int32_t dy = static_cast<int32_t>(i) / std::max(m_CellWidth, 1);
    const math::Vec2 at = m_Position + math::Vec2(well->m_CellSize.x * static_cast<float>(dx),
                                                   well->m_CellSize.y * static_cast<float>(dy));
    if (running) {
      dust->m_Position = at;
    } else {
      dust = well->m_VFX->PlayFX(wx::eFXPool::VAnim, kFallFx, wx::eFXAnchor::World, at, nullptr, 0.0f, false, nullptr);
      if (dust != nullptr) dust->m_Layer = kDustLayer;
    }
  }
}

bool KL3RockBase::Tick(float dt) {
  if (m_TickedThisFrame) return KL3Block::Tick(dt);
  UpdateVisual();
  // Keeps one slot per cell if the size has changed since the last frame. Effects in the old slots
  // are no longer followed or drawn by the rock.
  if (m_DustEffects.size() != static_cast<size_t>(m_CellWidth * m_CellHeight))
    m_DustEffects.assign(static_cast<size_t>(std::max(m_CellWidth * m_CellHeight, 1)), nullptr);
  FollowWithDust();
  return KL3Block::Tick(dt);
}

void KL3RockBase::RenderBack(const math::Vec2& camera, float zoom) {
  for (wx::WXFXHolder* dust : m_DustEffects)
    if (dust != nullptr && !dust->m_Finished) dust->Render(camera, zoom);
  KL3Block::RenderBack(camera, zoom);
}

// Called with damage on landing and without it on creation, so a rock placed with the level hurts
// nobody.
void KL3RockBase::UpdateTilesAndWalkers(bool withDamage) {
  KL3Well* board = GetBoard();
  if (board == nullptr) return;
  if (withDamage) {
    for (wx::WXVisBase* object : board->m_Objects.Items()) {
      auto* walker = dynamic_cast<KL3Walker*>(object);
      if (walker == nullptr || !KL3Block::CoversCell(walker->m_X, walker->m_Y)) continue;
      // More than one cell on either axis makes it a big rock for the walker, whatever its class.
      if (m_CellWidth > 1 || m_CellHeight > 1)
        walker->OnBigRockHit();
      else
        walker->OnSmallRockHit();
    }
  }
  // Tiles on layers up to 1 are put on layer 1 under the whole rock, while higher layers stay as
  // they are.
  for (int32_t y = m_Cell[1]; y < m_Cell[1] + m_CellHeight; ++y)
    for (int32_t x = m_Cell[0]; x < m_Cell[0] + m_CellWidth; ++x)
      if (KL3Tile* tile = board->m_Tiles.GetTile(x, y); tile != nullptr && tile->m_Layer <= 1) tile->SetLayer(1, false);
  // The hero's planned path may now run through the rock, so it has to search again.
  BoardChangedUnder(dynamic_cast<KL3Walker*>(board->m_Player));
}

void KL3RockBase::OnLanded() {
  UpdateTilesAndWalkers(true);
  wx::WXBlock::OnLanded();
}

void KL3RockBase::OnCreated() {
  UpdateTilesAndWalkers(false);
  KL3Block::OnCreated();
}

void KL3RockBase::ResetToIdle() { UpdateVisual(); }

KL3Rock::KL3Rock(wx::WXWell* well, wx::WXBlockInfo* info)
    : KL3RockBase(well, info, KL3Utils::GetConstantInt(&KL3GameConstants::SMALL_ROCK_HP)) {}

// Goes through the virtual getters, so a derived rock can change its pictures without touching the
// thirds.
const char* KL3Rock::HealthAnimation(int32_t third) const {
  return third == 0 ? GetHighAnim() : third == 1 ? GetMiddleAnim() : GetLowAnim();
}

bool KL3Rock::AffectedByNeighbours() const {
  // The constant is a switch: anything above zero lets neighbouring clears hurt the rock.
  return KL3Utils::GetConstant(&KL3GameConstants::SMALL_ROCK_AFFECTED_BY_NORMAL_BLOCKS) > 0.0f;
}

void KL3Rock::Die() {
  OnRemoved();
  // The rock's own SetState is empty, so an unqualified call would leave it standing with no hits
  // left.
  KL3Block::SetState(wx::eBlockState::Dying);
}

KL3BigRock::KL3BigRock(wx::WXWell* well, wx::WXBlockInfo* info)
    : KL3RockBase(well, info, KL3Utils::GetConstantInt(&KL3GameConstants::BIG_ROCK_HP)) {}

void KL3BigRock::SetSize(int32_t width, int32_t height) {
  KL3RockBase::SetSize(width, height);
  // Old slots are dropped because their indices depend on the width; at least one slot is kept.
  m_DustEffects.assign(static_cast<size_t>(std::max(width * height, 1)), nullptr);
}

const char* KL3BigRock::HealthAnimation(int32_t third) const {
  return third == 0 ? "token_bigrock" : third == 1 ? "token_bigrock2" : "token_bigrock3";
}

bool KL3BigRock::AffectedByNeighbours() const {
  return KL3Utils::GetConstant(&KL3GameConstants::BIG_ROCK_AFFECTED_BY_NORMAL_BLOCKS) > 0.0f;
}

// The rock breaks into one small piece per cell. A two by two rock at (3,4) queues (3,5), (4,5),
// (3,4) and (4,4), in that order.
void KL3BigRock::Die() {
  KL3Block::SetState(wx::eBlockState::Dying);
  if (m_Well == nullptr) return;
  // From the bottom row up, so that no piece lands before the one under it.
  for (int32_t y = m_TargetCell[1] + m_CellHeight - 1; y >= m_TargetCell[1]; --y)
    for (int32_t x = m_TargetCell[0]; x < m_TargetCell[0] + m_CellWidth; ++x)
      // A missing record is logged by the factory and leaves the cell empty.
      if (wx::WXBlock* piece = wx::WXBlock::CreateFromData(kPieceName, m_Well))
        m_Well->QueuePlacement(piece, x, y, kPieceDelay);
}

// ---- treasure ----

KL3BlockTreasure::KL3BlockTreasure(wx::WXWell* well, wx::WXBlockInfo* info) : KL3Block(well, info) {
  m_Color = kColourNone;
  m_UpdateTimer.m_Duration = m_UpdateTimer.m_Remaining = 1.0f;
}

bool KL3BlockTreasure::Tick(float dt) {
  const bool again = m_TickedThisFrame;
  const bool moving = KL3Block::Tick(dt);
  KL3Walker* hero = Hero(*this);
  // The hero must stand on the treasure's cell while it is idle. The change to dying comes before
  // the board is told, so the find is not reported again on a later tick.
  if (!again && m_State == wx::eBlockState::Idle && hero != nullptr && hero->m_X == m_Cell[0] && hero->m_Y == m_Cell[1]) {
    SetState(wx::eBlockState::Dying);
    if (KL3Well* board = GetBoard()) board->OnTreasureFound(this);
  }
  return moving;
}

void KL3BlockTreasure::SetState(uint32_t state) {
  if (state == wx::eBlockState::Dying) KL3Block::SetState(state);
}

void KL3BlockTreasure::Fall() {
  // Never from under a pointer that holds the board.
  if (m_Well != nullptr && m_Well->m_Brushes.empty()) KL3Block::Fall();
}

// Sets layer 0 whatever the tile had before, unlike the rocks, which leave higher layers alone.
void KL3BlockTreasure::ClearTile() {
  if (KL3Well* board = GetBoard())
    if (KL3Tile* tile = board->m_Tiles.GetTile(m_Cell[0], m_Cell[1])) tile->SetLayer(0, false);
}

void KL3BlockTreasure::OnCreated() {
  ClearTile();
  KL3Block::OnCreated();
}

void KL3BlockTreasure::OnLanded() {
  // The cell may differ from the one cleared on creation, so the tile is cleared again after a
  // fall.
  ClearTile();
  KL3Block::OnLanded();
}

void KL3BlockTreasure::ResetToIdle() { UpdateVisual(); }
