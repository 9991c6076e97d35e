/*
 * Flies a sprite along an arc between two points and casts a spell where it lands. SetData must
 * find the record first, because SetTarget and SetPath do nothing without it. Tick then runs down
 * the start delay, moves the ends with their walkers, advances the flight and calls Arrive when
 * the time is used up. Position is not stored but worked out from the progress, so Tick and Render
 * share one formula. Walkers may leave the board in mid-flight, so Held checks them before they
 * are used there.
 */
#include "demos/bms/walkers/projectile.h"

#include "demos/bms/walkers/spell.h"

#include <algorithm>
#include <cmath>

#include "demos/bms/board/walker.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "engine/num/hash.h"
#include "engine/render/graphics.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_vfx.h"

namespace {

// The arc's factor is 3.14 as the flights were tuned with it, not pi.
constexpr float kArcHalfTurn = 3.14f;
// For the first twentieth of the flight the start point stays on the source's wand.
constexpr float kWandFollowEnd = 0.05f;
constexpr float kRotationLookAhead = 0.01f;
constexpr float kBoxPixels = 0.2f;

// A projectile casts its spell where it lands; tests may put their own cast here.
KL3VisProjectile::CastFunc g_Cast = &KL3Spell::CastAtCell;

}  // namespace

// The function is shared by every projectile, so a test should read the old one with GetCastFunc
// and put it back. With null, Arrive skips the cast.
void KL3VisProjectile::SetCastFunc(CastFunc cast) { g_Cast = cast; }

KL3VisProjectile::CastFunc KL3VisProjectile::GetCastFunc() { return g_Cast; }

KL3VisProjectile::KL3VisProjectile(wx::WXWell* well, KL3Walker* source, const KL3SpellInfo* power)
    : WXVisBase(well), m_Source(source), m_Power(power) {
  m_TypeName = kKindName;
  m_TypeHash = static_cast<int32_t>(num::HashString(kKindName, true));
}

KL3Walker* KL3VisProjectile::Held(KL3Walker* walker) const {
  if (walker == nullptr || m_Well == nullptr) return nullptr;
  const auto& items = m_Well->m_Objects.Items();
  // The pointer is compared with the board's objects and not followed, so it may belong to a
  // walker that is already gone.
  return std::find(items.begin(), items.end(), walker) != items.end() ? walker : nullptr;
}

void KL3VisProjectile::SetData(const std::string& data) {
  WXVisBase::SetData(data);
  m_Info = KL3ProjectileData::Instance().FindByName(num::HashedName(data));
  // An unknown name leaves m_Info null; the first Tick then ends the projectile.
  if (m_Info == nullptr) {
    KL3_LOG(MSG_BADDATA, "No projectile named ", data);
    return;
  }
  PlayWalkAnimation();
  if (m_Source != nullptr && !m_Info->m_PlayAnim.empty()) m_Source->PlayAnimation(m_Info->m_PlayAnim, false);
  m_StartDelay = m_Info->m_Delay;
}

void KL3VisProjectile::PlayWalkAnimation() {
  if (m_Info != nullptr) m_Sprite.SetImage(m_Info->m_Sprite);
}

void KL3VisProjectile::SetTarget(KL3Walker* source, KL3Walker* target) {
  if (m_Info == nullptr) return;
  // Must be set before SetPath, which plays the start video itself when there is no caster;
  // otherwise the video would play twice.
  m_Caster = source;
  m_TargetObject = target;
  if (source == nullptr || target == nullptr) return;
  SetPath(source->GetWandHotspot(), target->GetWandHotspot());
  if (!m_Info->m_PlayVideo.empty() && m_Well != nullptr && m_Well->m_VFX != nullptr)
    m_Well->m_VFX->PlayFX(wx::eFXPool::Video, m_Info->m_PlayVideo, wx::eFXAnchor::Object, math::Vec2(0.0f, 0.0f),
                          source, 0.0f, source->IsFacingLeft(), nullptr);
  if (!m_Info->m_PlayAnim.empty()) source->PlayAnimation(m_Info->m_PlayAnim, false);
}

void KL3VisProjectile::SetPath(const math::Vec2& from, const math::Vec2& to) {
  if (m_Info == nullptr) return;
  m_From = from;
  m_To = to;
  const float cellWidth = m_Well != nullptr && m_Well->m_CellSize.x > 0.0f ? m_Well->m_CellSize.x : 1.0f;
  // Speed is in cells per unit of time: 300 across cells 100 wide is 3 cells, and at speed 6 the
  // flight takes 0.5. It is not worked out again when the target moves, so the projectile speeds
  // up or slows down to arrive on time.
  m_Flight.m_Duration = m_Flight.m_Remaining = ((to - from).Length() / cellWidth) / m_Info->m_Speed;
  if (m_Caster != nullptr || m_Info->m_PlayVideo.empty() || m_Well == nullptr || m_Well->m_VFX == nullptr) return;
  const auto* board = dynamic_cast<KL3Well*>(m_Well);
  const auto* player = board != nullptr ? dynamic_cast<const KL3Walker*>(board->m_Player) : nullptr;
  m_Well->m_VFX->PlayFX(wx::eFXPool::Video, m_Info->m_PlayVideo, wx::eFXAnchor::World, from, nullptr, 0.0f,
                        player != nullptr && player->IsFacingLeft(), nullptr);
}

math::Vec2 KL3VisProjectile::GetPositionAt(float t) const {
  if (m_Info == nullptr) return math::Vec2(0.0f, 0.0f);
  math::Vec2 from = m_From;
  math::Vec2 to = m_To;
  if (const KL3Walker* target = Held(m_TargetObject)) to = target->GetWorldPosition();
  if (const KL3Walker* source = Held(m_Source); source != nullptr && t < kWandFollowEnd)
    from = source->GetWandHotspot();
  const float length = (to - from).Length();
  // The arc is taken off y because up is negative. With a length of 200 and a curve of 0.5 the
  // middle of the flight lies about 100 higher than the straight line, and the ends almost on it.
  return from + (to - from) * t + math::Vec2(0.0f, -std::sin(t * kArcHalfTurn) * m_Info->m_ParabolicCurve * length);
}

math::Vec2 KL3VisProjectile::GetWorldPosition() const { return GetPositionAt(m_Flight.GetProgress()); }

void KL3VisProjectile::Tick(float dt) {
  if (m_Info == nullptr) {
    // Nothing would ever move or end it.
    m_Finished = true;
    return;
  }
  m_StartDelay -= dt;
  // Until the delay is over nothing moves, sounds or is drawn.
  if (m_StartDelay > 0.0f) return;

  // The ends follow the walkers for as long as the board holds them.
  const float progress = m_Flight.GetProgress();
  // When the target has left, m_To keeps its last position and the flight ends there.
  if (const KL3Walker* target = Held(m_TargetObject)) m_To = target->GetWorldPosition();
  else m_TargetObject = nullptr;
  if (const KL3Walker* source = Held(m_Source)) {
    if (progress < kWandFollowEnd) m_From = source->GetWandHotspot();
  } else {
    m_Source = nullptr;
  }

  WXVisBase::Tick(dt);
  m_Sprite.Tick(dt);
  m_Flight.m_Remaining -= dt;
  if (!m_StartSoundDone) {
    m_StartSoundDone = true;
    if (!m_Info->m_StartSFX.empty()) wx::PlayBoardSample(m_Info->m_StartSFX);
  }

  if (!m_Info->m_Particles.m_Name.empty() && m_Info->m_GenRate > 0.0f) {
    m_TrailTime += dt;
    const float period = 1.0f / m_Info->m_GenRate;
    // At a rate of 20 the period is 0.05, so a tick of 0.12 gives two particles and carries 0.02
    // over. The cap limits the burst after a long tick; what is left waits in m_TrailTime.
    for (int32_t n = 0; m_TrailTime > period && n < kMaxTrailPerTick; ++n) {
      if (m_Well != nullptr && m_Well->m_VFX != nullptr)
        m_Well->m_VFX->PlayParticlesAt(m_Info->m_Particles.m_Name, GetWorldPosition(), 1);
      m_TrailTime -= period;
    }
  }

  const GraphicsScreen& screen = Graphics::Screen();
  const math::Vec2 box(kBoxPixels * screen.m_InvWidth, kBoxPixels * screen.m_InvHeight);
  const math::Vec2 at = GetWorldPosition();
  m_BoxMin = math::Vec2(at.x - box.x, at.y - box.y);
  m_BoxMax = at + box;

  // Comes last, so Arrive works with the end point updated in this tick.
  if (m_Flight.m_Remaining < 0.0f) Arrive();
}

void KL3VisProjectile::Arrive() {
  if (!m_Info->m_ArriveSFX.empty()) wx::PlayBoardSample(m_Info->m_ArriveSFX);
  if (m_Power != nullptr && m_Well != nullptr) {
    int32_t x = 0, y = 0;
    m_Well->WorldToCell(m_To, &x, &y);
    // The caster is checked again because it may have left during the flight; the board's player
    // then casts in its place. Without either there is no cast, but the projectile still ends.
    m_Caster = Held(m_Caster);
    if (m_Caster == nullptr)
      if (auto* board = dynamic_cast<KL3Well*>(m_Well)) m_Caster = dynamic_cast<KL3Walker*>(board->m_Player);
    if (m_Caster != nullptr && g_Cast != nullptr) g_Cast(*m_Power, m_Caster, x, y);
  }
  m_Finished = true;
}

void KL3VisProjectile::Render(const math::Vec2& camera, float zoom) {
  if (m_StartDelay > 0.0f || m_Info == nullptr) return;
  const math::Vec2 at = GetWorldPosition();
  math::Vec2 size;
  m_Sprite.GetSize(&size, zoom);
  float angle = 0.0f;
  if (m_Info->m_Rotates) {
    const math::Vec2 ahead = GetPositionAt(m_Flight.GetProgress() + kRotationLookAhead) - at;
    // The angle is measured from straight down, then turned by half a circle: flying up gives 360,
    // which leaves the sprite upright, right gives 270 and down 180.
    angle = std::atan2(ahead.x, ahead.y) * math::kRadToDeg + 180.0f;
  }
  m_Sprite.Setup((at - camera) * zoom, size, angle, m_Sprite.m_Colour);
  m_Sprite.RenderRotated();
}
