/*
 * Moves a board character cell by cell, using the end of each animation cycle as the clock. WalkTo
 * sets a goal, Search finds a path to it and Advance turns the next path tile into the step m_DX,
 * m_DY. Tick runs the animation; when the cycle ends it adds the step to the cell, tells the
 * board, calls Advance again and has PlayWalkAnimation start the cycle that fits. The drawn
 * position slides between the two cells by the fraction of the cycle played, so animation and
 * movement cannot be changed apart. Paths come from the board's graph in OnPlaced, and without one
 * a walker keeps its goal but stays where it is.
 */
#include "demos/bms/board/walker.h"

#include <algorithm>
#include <cmath>

#include "demos/bms/base/event_tracker.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/graph.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/save/achievements.h"
#include "engine/audio/bass_audio.h"
#include "engine/bones/vanim_instance.h"
#include "engine/input/mouse.h"
#include "engine/num/hash.h"
#include "engine/script/script_constants.h"
#include "engine/wx/wx_vfx.h"

namespace {

// An empty name gives -1, the value m_AnimHash starts with, so a walker that has played nothing
// yet matches the empty name.
int32_t NameHash(const std::string& name) {
  return name.empty() ? -1 : static_cast<int32_t>(num::HashString(name, true));
}

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// Whole names are compared, so "idle2" has to be listed beside "idle".
bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
}

}  // namespace

// ---- the vector animation ----

KL3VAnimWalkerAnim::KL3VAnimWalkerAnim() : m_Instance(std::make_unique<bones::VAnimInstance>()) {}

// Defined here because the header only declares VAnimInstance, and the unique_ptr needs the full
// type to delete it.
KL3VAnimWalkerAnim::~KL3VAnimWalkerAnim() = default;

// PlayAnimation relies on a false result to try the name again with another prefix.
bool KL3VAnimWalkerAnim::SetAnimation(const std::string& name) { return m_Instance->SetAnimation(name); }
bool KL3VAnimWalkerAnim::HasAnimation() const { return m_Instance->GetAnimation() != nullptr; }
bool KL3VAnimWalkerAnim::Tick(float step) { return m_Instance->Tick(step); }
float KL3VAnimWalkerAnim::GetDuration() const { return m_Instance->GetDuration(); }
float KL3VAnimWalkerAnim::GetTime() const { return m_Instance->GetTime(); }
void KL3VAnimWalkerAnim::SetTime(float seconds) { m_Instance->SetTime(seconds); }
// The instance mirrors its objects while its flag is clear.
void KL3VAnimWalkerAnim::SetMirror(bool on) { m_Instance->m_Flipped = !on; }
void KL3VAnimWalkerAnim::SetLoop(bool on) { m_Instance->m_Loop = on; }
void KL3VAnimWalkerAnim::SetSpeed(float speed) { m_Instance->m_Speed = speed; }

void KL3VAnimWalkerAnim::Render(const math::Vec2& position, float scale, uint32_t colour, const math::Vec2& origin,
                                float zoom) {
  m_Instance->m_Position = position;
  m_Instance->m_ScaleX = scale;
  m_Instance->m_ScaleY = scale;
  // A highlighted walker is drawn lighter over its own colour.
  m_Instance->m_Additive = m_Highlight;
  // The tint is held by each object, so the fade, carried in the alpha of colour, is written into
  // all of them before every draw.
  for (const auto& object : m_Instance->GetObjects()) object->m_Colour = colour;
  m_Instance->Render(origin, zoom);
}

void KL3VAnimWalkerAnim::GetBounds(math::Vec2& min, math::Vec2& max) { m_Instance->GetBounds(&min, &max); }

// Leaves out untouched when the object is not found, so the result must be checked first. A box
// from 10 to 30 across gives 20.
bool KL3VAnimWalkerAnim::GetObjectCentre(const std::string& name, math::Vec2& out) const {
  const bones::VAnimInstance::ObjectData* object = m_Instance->FindObject(num::HashString(name, true));
  if (object == nullptr) return false;
  out = math::Vec2((object->m_MinX + object->m_MaxX) * 0.5f, (object->m_MinY + object->m_MaxY) * 0.5f);
  return true;
}

// ---- walker ----

KL3Walker::KL3Walker(wx::WXWell* well)
    : wx::WXVisBase(well),
      m_Fidget(KL3Utils::GetConstant(&KL3GameConstants::FIDGET_TIMEOUT)),
      m_Anim(std::make_unique<KL3VAnimWalkerAnim>()) {
  m_LifeEmpty.SetImage("lifebar_empty");
  m_LifeFull.SetImage("lifebar_full");
}

// The stun effect belongs to the board's pools, which may already be gone.
KL3Walker::~KL3Walker() = default;

// A null is ignored, so m_Anim still points at an animation and the other methods use it without a
// check.
void KL3Walker::SetAnim(std::unique_ptr<KL3WalkerAnim> anim) {
  if (anim) m_Anim = std::move(anim);
}

// The cast is unchecked: the walker must stand on a KL3Well or on no well at all, in which case
// this gives null.
KL3Well* KL3Walker::GetBoard() const { return static_cast<KL3Well*>(m_Well); }

KL3Tile* KL3Walker::GetTile() const {
  KL3Well* board = GetBoard();
  return board != nullptr ? board->m_Tiles.GetTile(m_X, m_Y) : nullptr;
}

KL3Tile* KL3Walker::GetLastGoalTile() const {
  KL3Well* board = GetBoard();
  return board != nullptr ? board->m_Tiles.GetTile(m_LastGoalX, m_LastGoalY) : nullptr;
}

// An unknown name leaves m_Info null and the scale and health as they were, which is why later
// code tests m_Info before reading it.
void KL3Walker::SetData(const std::string& data) {
  wx::WXVisBase::SetData(data);
  m_Info = KL3WalkerData::Instance().FindByName(num::HashedName(data));
  if (m_Info == nullptr) return;
  // Has to be set before PlayAnimation below, which puts the prefix in front of "idle" to name the
  // animation.
  m_AnimPrefix = m_Info->m_AnimBase;
  m_Scale = m_Info->m_Scale;
  m_Health = m_MaxHealth = static_cast<float>(m_Info->m_HP);
  m_Anim->SetPostCategory(m_Info->m_PostCat);
  PlayAnimation("idle");
}

// The hash is that of the name as it was asked for, without the prefix, so callers pass "die" and
// not the full animation name.
bool KL3Walker::IsPlayingAnimation(const std::string& name) const { return NameHash(name) == m_AnimHash; }

// Animations that pin the walker to its cell: while one is playing, Tick clears the step and
// WalkTo turns down new goals.
bool KL3Walker::IsBusyAnimation() const {
  return OneOf(m_AnimName, {"die", "win", "win2", "lost", "stunned", "magic"});
}

// With the step cleared, GetWorldPosition no longer looks toward the next cell, so a walker
// stopped between two cells is drawn back on the one it was leaving.
void KL3Walker::Stop() {
  m_GoalX = m_X;
  m_GoalY = m_Y;
  m_DX = m_DY = 0;
}

// Asking again for the current goal just reports what remains of the path, so repeated calls
// neither search again nor restart the walk cycle.
int32_t KL3Walker::GoTo(int32_t x, int32_t y) {
  if (x != m_GoalX || y != m_GoalY) return WalkTo(x, y);
  return m_Path != nullptr ? m_Path->Remaining() : kNoPath;
}

void KL3Walker::ResetPath() {
  if (m_Path != nullptr) m_Path->Reset();
}

float KL3Walker::GetAnimationDuration() const { return m_Anim->GetDuration(); }

// A missing animation or one of zero length counts as fully played, which also avoids a division
// by zero. At 0.3 of 0.6 seconds the result is 0.5.
float KL3Walker::PlayedFraction() const {
  if (!m_Anim->HasAnimation()) return 1.0f;
  const float duration = m_Anim->GetDuration();
  return duration > 0.0f ? m_Anim->GetTime() / duration : 1.0f;
}

float KL3Walker::GetAnimationProgress() const {
  // A walker holding a win or a loss stays on its cell.
  if (OneOf(m_AnimName, {"win", "win2", "lose"})) return 0.0f;
  return PlayedFraction();
}

// Lasts until the next sideways step: PlayAnimation turns the walker by the sign of m_DX and keeps
// this side for steps up and down.
void KL3Walker::SetFacingLeft(bool left) {
  m_FacingLeft = left;
  m_Anim->SetMirror(left);
}

void KL3Walker::SetHighlight(bool on) { m_Anim->SetHighlight(on); }

// PlayAnimation stores the previous hash before asking, so a stun that repeats its cycle makes its
// sound once, while the other names listed sound each time they start.
bool KL3Walker::ShouldPlaySound(const std::string& name) const {
  if (name == "stunned") return m_PrevAnimHash != NameHash("stunned");
  return OneOf(name, {"die", "gethit", "magic"});
}

// What was playing decides what a request can do unless force is set: "die" ends the walker, a win
// or "lose" is held, and anything else gives way to the new name.
void KL3Walker::PlayAnimation(const std::string& name, bool force) {
  m_PrevAnimHash = m_AnimHash;
  m_PrevAnimName = m_AnimName;
  // This is how a dead walker gets finished: when the "die" cycle ends, Tick calls
  // PlayWalkAnimation, whose request lands here and makes IsActive false.
  if (!force && m_PrevAnimName == "die") {
    SetFinished();
    m_DX = m_DY = 0;
    return;
  }
  m_AnimName = name;
  m_AnimHash = NameHash(name);
  if (!force && (m_PrevAnimName == "win" || m_PrevAnimName == "win2")) {
    // A win holds: what was asked for is only recorded, an idle not even that.
    if (OneOf(name, {"idle", "idle2", "enter"})) {
      m_AnimName = m_PrevAnimName;
      m_AnimHash = m_PrevAnimHash;
    }
    m_DX = m_DY = 0;
  } else if (!force && m_PrevAnimName == "lose") {
    // Whatever was asked for is recorded as "lose", so the hold goes on over later requests until
    // a forced one.
    m_AnimName = "lose";
    m_AnimHash = NameHash("lose");
  } else {
    if (m_DX < 0) m_FacingLeft = true;
    if (m_DX > 0) m_FacingLeft = false;
    // There is one sideways animation, mirrored for the left. m_AnimName still says "walk_left"
    // while the animation loaded is "walk_right".
    const std::string shown = name == "walk_left" ? std::string("walk_right") : name;
    std::string full = m_AnimPrefix + shown;
    // An outfit without animations of its own wears the base set of its kind.
    if (!m_Anim->SetAnimation(full) && GetAnimPrefix() != m_AnimPrefix) {
      full = GetAnimPrefix() + shown;
      m_Anim->SetAnimation(full);
    }
    KL3Well* board = GetBoard();
    // By now full is the name that was tried last, so the sound comes from the same prefix as the
    // animation.
    if (ShouldPlaySound(name) && board != nullptr && board->m_SFX != nullptr)
      board->m_SFX->Play(full, GetWorldPosition(), false);
    m_Anim->SetMirror(m_FacingLeft);
    // The cycle has to come to an end, because Tick takes that end as the arrival in the next
    // cell. Repeating is done by calling this method again.
    m_Anim->SetLoop(false);
    const bool walk = name.find("walk") != std::string::npos;
    // This sets the walking speed as well as the look, since both the position between cells and
    // the arrival follow the animation's clock.
    m_Anim->SetSpeed(walk && m_Info != nullptr ? m_Info->m_WalkSpeedMult : 1.0f);
    return;
  }
  // A held animation that has run out starts over. Its own clock decides: the
  // walking progress of a held win reads 0 and would hold it at its end,
  // arriving every tick.
  if (PlayedFraction() > 0.99f) m_Anim->SetTime(0.0f);
}

// Death goes before movement and sideways before up or down, so the diagonal step (1, -1) shows
// "walk_right".
void KL3Walker::PlayWalkAnimation() {
  const char* name = "idle";
  if (m_Health < 0.0f) {
    name = "die";
  } else if (m_DX < 0) {
    name = "walk_left";
  } else if (m_DX > 0) {
    name = "walk_right";
  } else if (m_DY < 0) {
    name = "walk_up";
  } else if (m_DY > 0) {
    name = "walk_down";
  } else if (m_Fidget.HasElapsed()) {
    name = "idle2";
    // Rewound at once, so "idle2" plays for one cycle and the wait for the next one starts over.
    m_Fidget.m_Remaining = m_Fidget.m_Duration;
  }
  PlayAnimation(name, false);
}

// Gives the point of the feet: the middle of the cell across and nine tenths of its height down,
// moved along the step by the cycle's progress. Without health the last point is kept, so a walker
// killed between two cells does not jump when its step is cleared.
math::Vec2 KL3Walker::GetWorldPosition() const {
  if (m_Health <= 0.0f || m_Well == nullptr) return m_LastPosition;
  const math::Vec2 a = m_Well->GetCellPosition(m_X, m_Y);
  const math::Vec2 b = m_Well->GetCellPosition(m_X + m_DX, m_Y + m_DY);
  const math::Vec2 feet(m_Well->m_CellSize.x * 0.5f, m_Well->m_CellSize.y * 0.9f);
  m_LastPosition = a + feet + (b - a) * GetAnimationProgress();
  return m_LastPosition;
}

// While a busy animation plays the goal is refused and the old one stays. Otherwise the goal is
// stored even if no path exists yet, and OnPlaced can take it up later.
int32_t KL3Walker::WalkTo(int32_t x, int32_t y) {
  if (IsBusyAnimation()) {
    m_DX = m_DY = 0;
    return kNoPath;
  }
  // A new goal drops the step under way; the same goal lets it finish.
  if (x != m_GoalX || y != m_GoalY) m_NextPathTile = nullptr;
  m_GoalX = x;
  m_GoalY = y;
  const int32_t result = Advance();
  // Read before PlayWalkAnimation starts a cycle, so that it can be put back afterwards. It is put
  // back only if it lies within the new duration and the walker has not turned round.
  const float time = m_Anim->GetTime();
  const bool facing = m_FacingLeft;
  PlayWalkAnimation();
  // A walk given again goes on from where its cycle was.
  if (m_FacingLeft == facing && m_Anim->GetDuration() > time) m_Anim->SetTime(time);
  return result;
}

// Searches when the goal differs from the last one searched or m_ForceSearch is set. kNoPath
// therefore also means that no search was needed, and does not prove the goal out of reach.
int32_t KL3Walker::Search() {
  if (m_Path == nullptr || (!m_ForceSearch && m_GoalX == m_LastGoalX && m_GoalY == m_LastGoalY)) return kNoPath;
  m_ForceSearch = false;
  // Stored before the tiles are fetched, because GetLastGoalTile reads these fields.
  m_LastGoalX = m_GoalX;
  m_LastGoalY = m_GoalY;
  KL3Tile* from = GetTile();
  KL3Tile* to = GetLastGoalTile();
  if (from == nullptr || to == nullptr) {
    m_DX = m_DY = 0;
    m_Path->Reset();
    return kNoPath;
  }
  return m_Path->FindPath(from, to, true);
}

int32_t KL3Walker::Advance() {
  if (m_Path == nullptr) return kNoPath;
  const int32_t result = Search();
  // The walker is still on its way to the tile taken last. Taking another one now would skip a
  // tile of the path, so the step is left alone and 0 is returned.
  if (m_NextPathTile != nullptr && (m_NextPathTile->m_X != m_X || m_NextPathTile->m_Y != m_Y)) return 0;
  m_NextPathTile = m_Path->Next();
  // The end of the path, where the tile is null, and a blocked tile both stop the walker here. The
  // path is moved on further down, once a tile has been accepted.
  if (!CanEnterTile(m_NextPathTile)) {
    m_DX = m_DY = 0;
    OnPathStopped();
    return result;
  }
  // Each axis is cut to one cell: from (6, 4) the tile (7, 3) gives the step (1, -1).
  m_DX = Sign(m_NextPathTile->m_X - m_X);
  m_DY = Sign(m_NextPathTile->m_Y - m_Y);
  m_Path->Advance();
  return result;
}

// The class is clamped before the tile is asked, so -1 is tested as class 0 and 5 as class 3.
bool KL3Walker::CanEnterTile(const KL3Tile* tile) const {
  return tile != nullptr && tile->IsFree(std::clamp(m_MoveClass, 0, 3));
}

// Turns the screen position into a world one by undoing the zoom and adding the scroll: at zoom 2
// a pointer at 0.8 is 0.4 past the scroll offset. On false, x and y are not set.
bool KL3Walker::PointerCell(int32_t& x, int32_t& y) const {
  if (m_Well == nullptr) return false;
  const float zoom = m_Well->GetZoom();
  if (zoom <= 0.0f) return false;
  const math::Vec2 world = input::Mouse::Instance().GetPosition(0) * (1.0f / zoom) + m_Well->GetScrollOffset();
  m_Well->WorldToCell(world, &x, &y);
  return true;
}

uint32_t KL3Walker::StartWalkSound(const std::string& name) {
  return audio::BassAudio::Instance().PlaySampleByName(name, 1.0f, 0.0f);
}

void KL3Walker::StopWalkSound(uint32_t channel) { audio::BassAudio::Instance().StopChannel(channel); }

bool KL3Walker::CarryLight(vfx::LightingScene::Light*& light, vfx::LightingScene* scene, const char* image,
                           uint32_t colour) {
  if (scene == nullptr) {
    light = nullptr;
    return false;
  }
  // A light already in this scene is left as it is, so repeated calls do not pile up lights.
  if (light != nullptr && light->scene == scene) return false;
  light = scene->AddLight(image, GetWorldPosition(), colour, 0);
  return light != nullptr;
}

// The pointer is cleared even if nothing was removed, so a second call does nothing.
void KL3Walker::DropLight(vfx::LightingScene::Light*& light) {
  KL3Well* board = GetBoard();
  vfx::LightingScene* scene = board != nullptr ? board->GetLightScene() : nullptr;
  if (light != nullptr && scene != nullptr && light->scene == scene) scene->RemoveLight(light);
  light = nullptr;
}

bool KL3Walker::IsChannelPlaying(uint32_t channel) const {
  return channel != 0 && audio::BassAudio::Instance().IsChannelPlaying(channel);
}

void KL3Walker::Tick(float dt) {
  wx::WXVisBase::Tick(dt);
  if (m_Frozen) return;
  // A negative speed means that it has not been read yet. The script constant is looked up on the
  // first tick that gets this far, with kDefaultFadeSpeed if it is missing.
  if (m_FadeSpeed < 0.0f) {
    const script::ScriptConstants::ValueSet* speed = script::ScriptConstants::Instance().Find("CRITTER_FADE_SPEED");
    m_FadeSpeed = speed != nullptr ? speed->m_Data : kDefaultFadeSpeed;
  }
  int32_t px = 0, py = 0;
  const bool under = PointerCell(px, py) && px == m_X && py == m_Y;
  // Fades down to kMinFade under the pointer and back up at the same rate: at speed 2, going from
  // 1 to 0.3 takes 0.35 seconds.
  m_Fade = std::clamp(m_Fade + (under ? -dt : dt) * m_FadeSpeed, kMinFade, 1.0f);

  // Cleared before the animation is ticked, so a busy cycle that ends below leaves the walker on
  // its own cell.
  if (IsBusyAnimation()) m_DX = m_DY = 0;
  if (IsMoving()) {
    m_Fidget.m_Remaining = m_Fidget.m_Duration;
    // The sound is started again whenever its channel has run out, which keeps it going for as
    // long as the walker moves.
    if (!m_WalkSound.empty() && !IsChannelPlaying(m_WalkChannel)) m_WalkChannel = StartWalkSound(m_WalkSound);
  } else {
    m_Fidget.Step(dt);
    if (m_WalkChannel != 0) {
      StopWalkSound(m_WalkChannel);
      m_WalkChannel = 0;
    }
  }

  const bool inside = m_Anim->Tick(dt * GetTimeScale());
  math::Vec2 min, max;
  m_Anim->GetBounds(min, max);
  // This call also refreshes m_LastPosition, the point that is kept once the health is gone.
  const math::Vec2 at = GetWorldPosition();
  m_BoxMin = at + min;
  m_BoxMax = at + max;

  // The cycle is over. The cell changes first because the board, OnPlaced and Advance all work
  // from m_X and m_Y. A standing walker comes through here too, with a zero step, and reports the
  // same cell again.
  if (!inside && m_Anim->HasAnimation()) {
    SetCell(m_X + m_DX, m_Y + m_DY);
    if (KL3Well* board = GetBoard()) board->OnWalkerArrive(this, m_X, m_Y);
    // The board moved under a walker in mid-step and OnMoved put the new path off; now that it
    // stands on a cell, the path can be built.
    if (m_SearchAfterArrival) {
      m_SearchAfterArrival = false;
      OnPlaced();
    }
    // An override that returns false holds the walker back from its next step.
    if (OnStepDone()) {
      Advance();
      PlayWalkAnimation();
    }
    return;
  }
  // A step was set during an idle cycle. The walk starts now, since otherwise the idle animation
  // would carry the walker to the next cell.
  if ((m_AnimName == "idle" || m_AnimName == "idle2") && IsMoving()) {
    OnStepDone();
    PlayWalkAnimation();
  }
}

// Hidden at full health and at none unless AlwaysShowLifeBar says otherwise. With 3 of 4 points
// left it gives 0.75.
float KL3Walker::LifeBarFraction() const {
  const bool shown = AlwaysShowLifeBar() || (m_Health > 0.0f && m_Health < m_MaxHealth);
  if (!shown) return -1.0f;
  return m_MaxHealth > 0.0f ? std::clamp(m_Health / m_MaxHealth, 0.0f, 1.0f) : 0.0f;
}

void KL3Walker::Render(const math::Vec2& origin, float zoom) {
  if (m_Frozen || m_Well == nullptr) return;
  const math::Vec2 at = GetWorldPosition();
  const float fraction = LifeBarFraction();
  if (fraction >= 0.0f) {
    // Counted in cells up from the feet: an m_HeightN of 1 puts the bar 2.2 cells above them.
    const float up = (m_Info != nullptr ? static_cast<float>(m_Info->m_HeightN) : 1.0f) + 1.2f;
    const math::Vec2 point(at.x - m_Well->m_CellSize.x * 0.5f * kLifeBarScale, at.y - up * m_Well->m_CellSize.y);
    math::Vec2 size;
    m_LifeEmpty.GetSize(&size, zoom * kLifeBarScale);
    const math::Vec2 screen = (point - origin) * zoom;
    m_LifeEmpty.Setup(screen, size, 0.0f, 0xFFFFFFFFu);
    m_LifeEmpty.Render();
    m_LifeFull.Setup(screen, size, 0.0f, 0xFFFFFFFFu);
    // The full bar covers the empty one from the left: a bar 80 wide at a fraction of 0.25 shows
    // its first 20.
    m_LifeFull.RenderClipped(screen, math::Vec2(screen.x + size.x * fraction, screen.y + size.y));
  }
  if (!m_Anim->HasAnimation()) return;
  // The fade goes into the top byte and white into the rest, so only transparency changes: a fade
  // of 0.3 gives an alpha of 76.
  const auto alpha = static_cast<uint32_t>(std::clamp(m_Fade, 0.0f, 1.0f) * 255.0f);
  m_Anim->Render(at, m_Scale, (alpha << 24) | 0x00FFFFFFu, origin, zoom);
}

bool KL3Walker::ExtentsHold(int32_t x, int32_t y, int32_t margin) const {
  int32_t x0 = m_X, y0 = m_Y, x1 = m_X + m_CellsWide - 1, y1 = m_Y + m_CellsHigh - 1;
  // The N extents reach left and up from the cell and the P extents right and down. At x 5 with 1
  // on either side the columns are 4 to 6, and a margin of 1 makes them 3 to 7.
  if (m_Info != nullptr) {
    x0 = m_X - m_Info->m_WidthN;
    y0 = m_Y - m_Info->m_HeightN;
    x1 = m_X + m_Info->m_WidthP;
    y1 = m_Y + m_Info->m_HeightP;
  }
  x0 -= margin;
  y0 -= margin;
  x1 += margin;
  y1 += margin;
  KL3Well* board = GetBoard();
  const KL3Tile* tested = board != nullptr ? board->m_Tiles.GetTile(x, y) : nullptr;
  // Compared by tile, so two cells off the board (both without one) match.
  for (int32_t cy = y0; cy <= y1; ++cy)
    for (int32_t cx = x0; cx <= x1; ++cx) {
      const KL3Tile* tile = board != nullptr ? board->m_Tiles.GetTile(cx, cy) : nullptr;
      if (tile == tested && (tile != nullptr || board != nullptr)) return true;
    }
  return false;
}

bool KL3Walker::OccupiesCell(int32_t x, int32_t y) const { return ExtentsHold(x, y, 0); }

bool KL3Walker::ContainsPoint(const math::Vec2& point) const {
  if (m_Well == nullptr) return false;
  int32_t x = 0, y = 0;
  m_Well->WorldToCell(point, &x, &y);
  return OccupiesCell(x, y);
}

// Takes in one cell more on every side than OccupiesCell, so a point right beside the walker still
// hits it.
bool KL3Walker::HitTest(const math::Vec2& world) const {
  if (m_Well == nullptr) return false;
  int32_t x = 0, y = 0;
  m_Well->WorldToCell(world, &x, &y);
  return ExtentsHold(x, y, 1);
}

void KL3Walker::Damage(float amount) {
  wx::WXVisBase::Damage(amount);
  // Left out when no health remains, because a request after "die" would mark the walker finished
  // before its death cycle has played.
  if (m_Health > 0.0f) PlayAnimation("gethit");
}

void KL3Walker::OnBigRockHit() { Damage(KL3Utils::GetConstant(&KL3GameConstants::BIG_ROCK_DAMAGE)); }

void KL3Walker::OnSmallRockHit() { Damage(KL3Utils::GetConstant(&KL3GameConstants::SMALL_ROCK_DAMAGE)); }

// Gives the walker a new path object for where it now stands and sends it on to its old goal. The
// old path is handed back first, before m_Path is overwritten.
void KL3Walker::OnPlaced() {
  OnSettled();
  KL3Well* board = GetBoard();
  if (FollowsPaths() && board != nullptr && m_MoveClass >= 0) {
    if (KL3Graph* graph = board->GetGraph(static_cast<uint32_t>(m_MoveClass))) m_Path = graph->CreatePath();
  }
  const bool noLastGoal = m_LastGoalX == 0 && m_LastGoalY == 0;
  const int32_t tx = noLastGoal ? m_GoalX : m_LastGoalX;
  const int32_t ty = noLastGoal ? m_GoalY : m_LastGoalY;
  // Zeroed so that Search takes the goal as new. With (4, 6) left in both pairs it would see no
  // change and the new path would stay unsearched.
  m_LastGoalX = m_LastGoalY = 0;
  if (tx > 0 && ty > 0) WalkTo(tx, ty);
}

void KL3Walker::OnMoved() {
  if (IsMoving()) {
    m_SearchAfterArrival = true;
  } else {
    OnPlaced();
  }
}

// The graph owns the path, so it is destroyed there. The next tile is dropped with it, or Advance
// would go on waiting for a step of the old path.
void KL3Walker::OnSettled() {
  if (m_Path == nullptr) return;
  if (KL3Graph* graph = m_Path->GetGraph()) graph->DestroyPath(m_Path);
  m_Path = nullptr;
  m_NextPathTile = nullptr;
}

void KL3Walker::SetFinished() {
  if (m_Finished) return;
  m_Finished = true;
  m_KillReported = false;
}

bool KL3Walker::OnStepDone() {
  if (m_ArriveMethod != nullptr) m_ArriveMethod(m_ArriveObject, this);
  return true;
}

void KL3Walker::Die() {
  PlayAnimation("die");
  KL3Well* board = GetBoard();
  if (!m_KillReported) {
    // Set before the board is told, so a call to Die made from within OnWalkerKilled does not
    // report the kill twice.
    m_KillReported = true;
    if (board != nullptr) board->OnWalkerKilled(this);
  }
  if (m_Info != nullptr && !m_Info->m_OnDie.empty() && board != nullptr && board->m_VFX != nullptr)
    board->m_VFX->PlayFX(wx::eFXPool::VAnim, m_Info->m_OnDie, wx::eFXAnchor::World, GetWorldPosition(), nullptr, 0.0f,
                         m_FacingLeft, nullptr);
  if (m_Info != nullptr && IsEnemy()) {
    if (KL3EventTracker* tracker = KL3Utils::GetEventTracker())
      tracker->ReportEnemyDefeated(m_Info, board != nullptr ? board->GetLevelInfo() : nullptr,
                                   board != nullptr ? board->GetTurnsUsed() : 0);
    if (auto* achievements = KL3Achievements::Get()) achievements->CountCritterCaught();
  }
  if (auto* achievements = KL3Achievements::Get())
    achievements->CountCritterKilled();
}

// Three or more turns share one effect, and two and one have their own. At zero it returns without
// stopping anything, so the end of a stun needs StopStunnedFX.
void KL3Walker::UpdateStunnedFX() {
  if (m_StunTurns <= 0) return;
  const char* name = m_StunTurns > 2 ? "fx_stunned_player3" : m_StunTurns == 2 ? "fx_stunned_player2"
                                                                                : "fx_stunned_player1";
  StopStunnedFX();
  KL3Well* board = GetBoard();
  if (board != nullptr && board->m_VFX != nullptr)
    m_StunFX = board->m_VFX->PlayFX(wx::eFXPool::VAnim, name, wx::eFXAnchor::World, GetWorldPosition(), nullptr, 0.0f, false,
                                    nullptr);
}

// The effect belongs to the board's pools, so it is told to stop through its flag and forgotten,
// not deleted.
void KL3Walker::StopStunnedFX() {
  if (m_StunFX == nullptr) return;
  m_StunFX->m_Stop = true;
  m_StunFX = nullptr;
}

// The object's centre is on screen as last drawn, so zoom and scroll are undone as in PointerCell.
// Without that object the feet are used.
math::Vec2 KL3Walker::GetWandHotspot() const {
  math::Vec2 centre;
  if (m_Well == nullptr || !m_Anim->GetObjectCentre("wandhotspot", centre)) return GetWorldPosition();
  const float zoom = m_Well->GetZoom();
  return centre * (zoom > 0.0f ? 1.0f / zoom : 1.0f) + m_Well->GetScrollOffset();
}
