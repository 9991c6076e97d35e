/*
 * Plays one effect record as a sound, a sprite, a video or a burst of particles. Start plays the
 * record's sound, if it has one, and then sets off the effect itself. Sounds and sprites report
 * themselves finished at once, whereas videos and particles run on through Update and Render until
 * they have nothing left to show. An effect without a record is finished from construction, and
 * its Start does nothing beyond that check in the derived classes. The factory ties type names to
 * the classes.
 */
#include "engine/vfx/specialfx/sfx_type.h"

#include "engine/audio/audio_manager.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/part2d/effect_sets.h"
#include "engine/part2d/part2d.h"
#include "engine/vfx/specialfx/vfx_system.h"
#include "engine/vfx/specialfx/vfx_system_data.h"

namespace vfx {

namespace {

// Counts every effect made; the first gets 1.
int32_t g_Serial = 0;

// Gives the constructors a common function signature, so that the factory can register them by
// pointer.
template <typename Kind>
SFXType* Make(const VFXSystemInfo* record, float scale) {
  return new Kind(record, scale);
}

}  // namespace

// Base -------------------------------------------------------------------------

SFXType::SFXType(const VFXSystemInfo* record, float scale)
    : m_Record(record), m_Finished(record == nullptr), m_Serial(++g_Serial), m_Scale(scale) {
  m_DelayTimer.m_Remaining = -1.0f;
}

void SFXType::Start() {
  m_Started = true;
  if (m_Record && !m_Record->m_Sound.empty()) audio::AudioManager::Instance().PlaySound(m_Record->m_Sound, false);
}

void SFXType::SetPosition(const math::Vec2& position, const math::Vec2& second) {
  m_Position = position;
  m_Second = second;
}

void SFXType::SetDelay(float seconds) {
  m_DelayTimer.m_Duration = m_DelayTimer.m_Remaining = seconds;
  // A delay of 0 is stored as -1, the same value the constructor sets for no delay.
  if (seconds == 0.0f) m_DelayTimer.m_Remaining = -1.0f;
}

bool SFXType::UpdateDelay(float dt) {
  m_DelayTimer.m_Remaining -= dt;
  return m_DelayTimer.HasElapsed();
}

// Sound and sprite ----------------------------------------------------------------

void SFXSound::Start() {
  if (!m_Record) return;
  SFXType::Start();
  SetFinished();
}

void SFXSprite::Start() {
  if (!m_Record) return;
  SFXType::Start();
  // Without a free pool entry no sprite appears, but the effect still finishes. The position is
  // copied here, so it has to be set before Start.
  if (VFXSystem::SpriteEntry* entry = VFXSystem::Instance().AcquireSprite()) {
    entry->m_Sprite.SetFromPath(m_Record->m_File, m_Record->m_SpriteAdditive, false);
    entry->m_Position = m_Position;
    entry->m_Time = 0.0f;
    entry->m_Scale = m_Record->m_SpriteScale * m_Scale;
    entry->m_Mirror = m_Mirror;
    entry->m_PlayCount = 1;
  }
  // The pool entry plays on by itself.
  SetFinished();
}

// Video ---------------------------------------------------------------------------

SFXVideo::~SFXVideo() { Release(); }

void SFXVideo::Start() {
  if (!m_Record) return;
  SFXType::Start();
  m_Video = cutscene::VideoCache::Instance().GetVideo(m_Record->m_File);
  // With no video the next Update finishes the effect.
  if (!m_Video) return;
  // The video object belongs to the cache, so its own zoom and colour are noted here to be put
  // back after use.
  m_VideoScale = m_Video->m_ViewZoom;
  m_VideoColour = m_Video->m_Colour;
}

void SFXVideo::Update(float dt) {
  // A looping video never finishes the effect from here.
  if (m_Video && (m_Video->m_Looping || m_Video->GetFrame() < m_Video->m_FrameCount)) {
    m_Video->Tick(dt, false);
    return;
  }
  SetFinished();
}

void SFXVideo::Render(const math::Vec2& origin, float zoom) {
  if (!m_Video) return;
  m_Video->m_Mirrored = m_Mirror;
  // Built from the noted zoom and restored after drawing, so the effect's scale does not multiply
  // up from frame to frame.
  m_Video->m_ViewZoom = m_Scale * m_VideoScale;
  // The pan moves the video's centre from the middle of the screen.
  m_Video->m_ViewPan = m_Position - math::Vec2(0.5f, 0.5f);
  if (m_ColourChanged) {
    m_Video->SetColor(m_Colour);
    m_ColourChanged = false;
  }
  m_Video->Render(origin, zoom);
  m_Video->m_ViewZoom = m_VideoScale;
}

void SFXVideo::Release() {
  if (!m_Video) return;
  m_Video->SetColor(m_VideoColour);
  cutscene::VideoCache::Instance().ReleaseVideo(m_Video);
  // Cleared so that a second Release, such as the destructor's, does not hand the video back
  // twice.
  m_Video = nullptr;
}

void SFXVideo::SetColour(const math::Vec4& colour) {
  m_Colour = colour;
  // The colour is only noted, as there may be no video before Start; the next Render with a video
  // applies it.
  m_ColourChanged = true;
}

// Particles -----------------------------------------------------------------------

SFXP2D::SFXP2D(const VFXSystemInfo* record, float scale)
    : SFXType(record, scale), m_Set(std::make_unique<Part2DSFXSetEx>(&VFXSystem::Instance())) {}

SFXP2D::~SFXP2D() = default;

void SFXP2D::Start() {
  if (!m_Record || !m_Set) return;
  SFXType::Start();
  m_Set->Load(m_Record->m_File);
  m_Set->m_Mirror = m_Mirror;
  m_Set->Emit(m_Record->m_P2DCount, m_Position);
}

void SFXP2D::Update(float dt) {
  if (m_Set) m_Set->Tick(dt);
  // Checked after the tick, so the effect ends in the same update as its last particle. A set that
  // has no system ends too.
  if (!m_Set || !m_Set->m_System || !m_Set->m_System->HasLiveParticles()) SetFinished();
}

void SFXP2D::Render(const math::Vec2& origin, float zoom) {
  if (!m_Set) return;
  m_Set->SetScale(m_Scale);
  m_Set->Render(origin, zoom);
}

// Factory -------------------------------------------------------------------------

VFXSystemFactory& VFXSystemFactory::Instance() {
  static VFXSystemFactory s_Factory;
  return s_Factory;
}

VFXSystemFactory::VFXSystemFactory() {
  Register("P2D", &Make<SFXP2D>, false);
  Register("VIDEO", &Make<SFXVideo>, false);
  Register("SPRITE", &Make<SFXSprite>, false);
  Register("SOUND", &Make<SFXSound>, false);
}

}  // namespace vfx
