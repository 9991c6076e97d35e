/*
 * Draws the stops of the map's path and keeps each one's picture in step with its record and the
 * player's progress. SetId binds the record and a first image; Tick then chooses the image afresh
 * before the base class advances the sprite and the effects. Positions are map coordinates of the
 * node's centre, and drawing turns them into screen coordinates as (position - offset) * zoom. A
 * level also listens to the save, so that a better result on the level before it starts the
 * completion effect here.
 */
#include "demos/bms/map/map_waypoint.h"

#include <cmath>
#include <string>

#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/map/map.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "engine/cutscene/video.h"
#include "engine/dd/manager.h"
#include "engine/render/font.h"
#include "engine/render/font_manager.h"
#include "engine/wx/wx_vfx.h"

namespace {

constexpr const char* kStarContainers[KL3MapWaypointLevel::kStars] = {"star_container_01", "star_container_02",
                                                                      "star_container_03"};
constexpr const char* kStarEarned[KL3MapWaypointLevel::kStars] = {"star_bronze", "star_silver", "star_gold"};

}  // namespace

// ---- base ----

KL3MapWaypoint::KL3MapWaypoint(KL3Map* map) : m_Radius(KL3MapPixels(30.0f, 0.0f).x), m_Map(map) {
  m_Node.Set(kDefaultNode, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
}

// Defined here because the header only forward-declares WXVideoHolder, and unique_ptr needs the
// complete type to delete it.
KL3MapWaypoint::~KL3MapWaypoint() = default;

// Restarts the holder if one exists. The counter holds the plays still to come after this one, so
// with kCompletionPlays at 2 it becomes 1. Looping is off because TickEffects counts the plays by
// m_Finished.
void KL3MapWaypoint::StartCompletionEffect() {
  if (!m_CompletionEffect) m_CompletionEffect = std::make_unique<wx::WXVideoHolder>();
  m_CompletionEffect->Setup(wx::eFXAnchor::World, m_Position, nullptr, 0.0f, false, nullptr);
  m_CompletionEffect->SetFile(kCompletionEffect);
  if (m_CompletionEffect->m_Video) m_CompletionEffect->m_Video->m_Looping = false;
  m_CompletionPlaysLeft = kCompletionPlays - 1;
}

void KL3MapWaypoint::TickEffects(float dt) {
  if (m_CompletionEffect && !m_CompletionEffect->m_Finished) {
    m_CompletionEffect->Tick(dt);
    if (m_CompletionEffect->m_Finished && m_CompletionPlaysLeft > 0) {
      // StartCompletionEffect resets the counter, so the reduced value is taken before the call
      // and written back after it; otherwise the effect would restart without end. With two plays
      // the counter goes 1, then 0 at the first finish, and the second finish starts nothing.
      const int32_t left = m_CompletionPlaysLeft - 1;
      StartCompletionEffect();
      m_CompletionPlaysLeft = left;
    }
  }
  // The glow exists only while the avatar stands here. Leaving destroys the holder, and a later
  // visit builds a new one.
  const bool resting = m_Map != nullptr && m_Map->m_Current == m_ID && !m_Map->IsWalking();
  if (!resting) {
    m_IdleEffect.reset();
    return;
  }
  if (!m_IdleEffect) {
    m_IdleEffect = std::make_unique<wx::WXVideoHolder>();
    m_IdleEffect->Setup(wx::eFXAnchor::World, m_Position, nullptr, 0.0f, false, nullptr);
    m_IdleEffect->SetFile(kIdleEffect);
    if (m_IdleEffect->m_Video) {
      m_IdleEffect->m_Video->m_Looping = true;
      m_IdleEffect->m_Video->m_Speed = 0.5f;
    }
  }
  m_IdleEffect->Tick(dt);
}

void KL3MapWaypoint::SetNodeImage(const std::string& name) {
  // An empty name keeps the present picture, so a record may leave an image out. Tick calls this
  // every time, and the equality test makes that cheap.
  if (name.empty() || name == m_NodeImage) return;
  m_NodeImage = name;
  m_Node.Set(name, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
}

void KL3MapWaypoint::Tick(float dt) {
  m_Node.Tick(dt);
  TickEffects(dt);
}

bool KL3MapWaypoint::BoxOnScreen(const math::Vec2& centre, const math::Vec2& size, const math::Vec2& offset,
                                 float zoom, float margin) {
  // With centre 100, size 40, offset 50 and zoom 2 the box runs from (100 - 20 - 50) * 2 = 60 to
  // (100 + 20 - 50) * 2 = 140. Boxes that merely touch a limit count as visible.
  const math::Vec2 lo = (centre - size * 0.5f - offset) * zoom;
  const math::Vec2 hi = (centre + size * 0.5f - offset) * zoom;
  return hi.x >= 0.0f && hi.y >= 0.0f && lo.x <= margin && lo.y <= margin;
}

bool KL3MapWaypoint::IsOnScreen(const math::Vec2& offset, float zoom, float margin) {
  math::Vec2 size;
  // Taken at scale 1 because BoxOnScreen applies the zoom itself.
  m_Node.GetSize(&size, 1.0f);
  return BoxOnScreen(m_Position, size, offset, zoom, margin);
}

// The point must be in map coordinates, since it is compared with m_Position without offset or
// zoom.
bool KL3MapWaypoint::HitTest(const math::Vec2& point) const {
  math::Vec2 half;
  m_Node.GetSize(&half, 0.5f);
  // A node with no picture, or a tiny one, stays clickable: it gets the same box that RenderDebug
  // draws. Length measures the half box's diagonal, not its sides.
  if (half.Length() < KL3MapPixels(5.0f, 0.0f).x) half = KL3MapPixels(15.0f, 15.0f);
  return std::fabs(point.x - m_Position.x) <= half.x && std::fabs(point.y - m_Position.y) <= half.y;
}

void KL3MapWaypoint::Render(const math::Vec2& offset, float zoom) {
  if (!m_Node.HoldsImage()) {
    RenderDebug(offset, zoom);
    return;
  }
  // Both effects are drawn before the node, so the node lies on top of them.
  if (m_CompletionEffect && !m_CompletionEffect->m_Finished) m_CompletionEffect->Render(offset, zoom);
  if (m_IdleEffect) m_IdleEffect->Render(offset, zoom);
  math::Vec2 size;
  m_Node.GetSize(&size, zoom);
  // The sprite is placed by its corner, hence the half size taken off. At position 300, offset
  // 100, zoom 2 and a drawn width of 80, x is (300 - 100) * 2 - 40 = 360.
  m_Node.m_Position = (m_Position - offset) * zoom - size * 0.5f;
  m_Node.m_Size = size;
  m_Node.Render();
}

void KL3MapWaypoint::RenderDebug(const math::Vec2& offset, float zoom) {
  const math::Vec2 half = KL3MapPixels(15.0f, 15.0f);
  dd::Manager::Instance().AddBox2D((m_Position - half - offset) * zoom, (m_Position + half - offset) * zoom,
                                   0xFFFF0000u, false);
}

// ---- level ----

KL3MapWaypointLevel::KL3MapWaypointLevel(KL3Map* map) : KL3MapWaypoint(map) {
  for (int32_t i = 0; i < kStars; ++i) {
    m_StarImages[i] = kStarContainers[i];
    m_Stars[i].Set(kStarContainers[i], math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
    // The containers are measured once at scale 1. UpdateStars spaces the stars by these sizes, so
    // the spacing stays the same when an earned star's picture has another size.
    m_Stars[i].GetSize(&m_StarSizes[i], 1.0f);
  }
}

KL3MapWaypointLevel::~KL3MapWaypointLevel() = default;

// Finds the lowest free id from 0 up. The list may be in any order, so each clash raises the id
// and starts the scan again: with 0, 1 and 3 taken the result is 2. Needs a map.
void KL3MapWaypointLevel::AssignNewId() {
  int32_t id = 0;
  for (bool used = true; used;) {
    used = false;
    for (const KL3MapWaypoint* other : m_Map->GetWaypoints().Items()) {
      if (other != this && other->GetId() == id) {
        used = true;
        ++id;
        break;
      }
    }
  }
  SetId(id);
}

void KL3MapWaypointLevel::SetId(int32_t id) {
  // The id has to be stored first, because GetLevelState below looks the record up by m_ID.
  KL3MapWaypoint::SetId(id);
  m_Level = KL3LevelData::Instance().FindByID(id);
  if (m_Level) SetNodeImage(m_Level->m_NodeOpen);
  m_Open = GetLevelState() > 1;
  // The connection belongs to the save that is current now. Without one the waypoint hears of no
  // wins, so SetId has to run while a save is current.
  if (KL3Save* save = KL3Save::GetCurrent())
    m_Improved = save->OnLevelImproved.Connect({this, &KL3MapWaypointLevel::OnLevelImproved});
}

void KL3MapWaypointLevel::OnLevelImproved(LevelData* level) {
  // An improved level 4 plays the effect on waypoint 5. The open flag is not touched here.
  if (level != nullptr && level->GetLevelId() + 1 == m_ID) StartCompletionEffect();
}

int32_t KL3MapWaypointLevel::GetLevelState() const {
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return 0;
  const LevelData* level = save->GetOrCreateLevelData(m_ID);
  return level ? level->GetState() : 0;
}

std::string KL3MapWaypointLevel::GetPathTexture() const { return m_Level ? m_Level->m_PathTexture : std::string(); }

const char* KL3MapWaypointLevel::GetStarImage(int32_t star, int32_t state) {
  if (star < 0 || star >= kStars) return "";
  // State 3 reaches 0 + 2 and 1 + 2 but not 2 + 2, so it shows bronze, silver and the third
  // container.
  return state >= star + 2 ? kStarEarned[star] : kStarContainers[star];
}

void KL3MapWaypointLevel::Tick(float dt) {
  if (m_Level) {
    // Closed goes before current, so a locked level never shows the current image even when it is
    // the progress level.
    if (!m_Open) SetNodeImage(m_Level->m_NodeClosed);
    else if (m_ID == KL3Utils::GetProgressLevel()) SetNodeImage(m_Level->m_NodeCurrent);
    else SetNodeImage(m_Level->m_NodeOpen);
  }
  KL3MapWaypoint::Tick(dt);
}

void KL3MapWaypointLevel::UpdateStars(const math::Vec2& screen, float zoom) {
  const int32_t state = GetLevelState();
  math::Vec2 node;
  m_Node.GetSize(&node, zoom);
  for (int32_t i = 0; i < kStars; ++i) {
    ui::UISprite& star = m_Stars[i];
    const std::string image = GetStarImage(i, state);
    if (image != m_StarImages[i]) {
      m_StarImages[i] = image;
      star.Set(image, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
    }
    math::Vec2 size;
    star.GetSize(&size, zoom);
    // The middle star sits higher. Neighbours stand 0.65 of a container width apart and so
    // overlap: with containers 40 wide, a node 100 wide and zoom 1, the left edges lie at -50, -24
    // and 2 from the node's centre.
    const float lift = i == 1 ? 0.95f : 0.65f;
    // RenderRotated draws about the centre.
    star.m_Position = screen + math::Vec2(zoom * m_StarSizes[i].x * static_cast<float>(i) * 0.65f - node.x * 0.5f,
                                          -node.y * lift) + size * 0.5f;
    star.m_Size = size;
  }
}

// The stars rise above the node's own box, so they can still be in view when the node has left the
// screen.
bool KL3MapWaypointLevel::IsOnScreen(const math::Vec2& offset, float zoom, float margin) {
  if (KL3MapWaypoint::IsOnScreen(offset, zoom, margin)) return true;
  if (GetLevelState() <= 1) return false;
  // Star positions may be stale or unset, as Render may not have run for this view, so they are
  // computed before the test.
  UpdateStars((m_Position - offset) * zoom, zoom);
  for (const ui::UISprite& star : m_Stars) {
    const math::Vec2 size = star.m_Size / zoom;
    // Dividing by zoom and adding the offset turns the screen position back into map coordinates,
    // which BoxOnScreen expects. Zoom must not be zero.
    if (BoxOnScreen(star.m_Position / zoom + offset, size, offset, zoom, margin)) return true;
  }
  return false;
}

void KL3MapWaypointLevel::Render(const math::Vec2& offset, float zoom) {
  KL3MapWaypoint::Render(offset, zoom);
  const math::Vec2 screen = (m_Position - offset) * zoom;
  if (m_Open) {
    if (Font* font = FontManager::Instance().GetFont("BigFont")) {
      // The font is shared, so its scale is changed for this one text and put back afterwards.
      const float scale = font->m_Scale;
      font->m_Scale = scale * zoom;
      font->DrawTextCentered(std::to_string(m_ID), screen, math::Vec2(1.0f, 1.0f), 0,
                             0xFFFFFFFFu);
      font->m_Scale = scale;
    }
  }
  // The number above depends on m_Open, the stars on the saved state, so an open level that is not
  // yet won shows its number alone.
  if (GetLevelState() <= 1) return;
  UpdateStars(screen, zoom);
  for (ui::UISprite& star : m_Stars) {
    if (!star.HoldsImage()) {
      RenderDebug(offset, zoom);
      return;
    }
    star.RenderRotated();
  }
}

// ---- gate ----

void KL3MapWaypointGate::AssignNewId() {
  // Gate ids count down from -1 and are compared with other gates only. With -1 and -2 taken the
  // new gate gets -3, which SetId binds to record 3.
  int32_t id = -1;
  for (bool used = true; used;) {
    used = false;
    for (const KL3MapWaypoint* other : m_Map->GetWaypoints().Items()) {
      if (other != this && other->GetKind() == eKind::Gate && other->GetId() == id) {
        used = true;
        --id;
        break;
      }
    }
  }
  SetId(id);
}

void KL3MapWaypointGate::SetId(int32_t id) {
  KL3MapWaypoint::SetId(id);
  // Gate records are numbered from 1; the waypoint of gate n carries -n.
  m_Gate = KL3GateData::Instance().FindByID(-id);
  // Locked until the first Tick has looked at the player's progress.
  if (m_Gate) SetNodeImage(m_Gate->m_GateLocked);
}

std::string KL3MapWaypointGate::GetPathTexture() const { return m_Gate ? m_Gate->m_PathTexture : std::string(); }

bool KL3MapWaypointGate::IsPassed() const { return m_Gate && KL3Utils::IsGateReached(m_Gate); }

void KL3MapWaypointGate::Tick(float dt) {
  if (m_Gate) SetNodeImage(IsPassed() ? m_Gate->m_GateUnlocked : m_Gate->m_GateLocked);
  KL3MapWaypoint::Tick(dt);
}
