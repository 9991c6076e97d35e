/*
 * Drives two kinds of effect: bursts spawned into one owned particle system, and copies of a video
 * that slide between two points while they play. The particle set forwards to its system and does
 * nothing before Load has made one. The video set borrows its videos from the registered source,
 * starts a free copy on Play, moves and ends it in Tick, and gives the videos back on reload or
 * destruction.
 */
#include "engine/part2d/effect_sets.h"

#include <algorithm>
#include <cmath>

#include "engine/num/random.h"
#include "engine/part2d/part2d.h"

namespace vfx {

namespace {
SetVideoSource* g_VideoSource = nullptr;
}  // namespace

// Particle set ----------------------------------------------------------------

Part2DSFXSet::~Part2DSFXSet() { delete m_System; }

void Part2DSFXSet::Render(const math::Vec2& origin, float zoom) {
  if (m_System) m_System->Render(origin, zoom);
}

void Part2DSFXSet::Tick(float dt) {
  if (m_System) m_System->Update(dt);
}

bool Part2DSFXSet::Load(const std::string& file) {
  // The scale goes with the old system, so SetScale must follow Load. The mirror flag lives in the
  // set and is handed over at each emission.
  delete m_System;
  m_System = new part2d::Part2D();
  return m_System->Load(file);
}

void Part2DSFXSet::Emit(int32_t count, const math::Vec2& position) {
  EmitSpread(count, position, math::Vec2());
}

void Part2DSFXSet::EmitSpread(int32_t count, const math::Vec2& position, const math::Vec2& spread) {
  if (!m_System) return;
  m_System->m_Mirror = m_Mirror;
  const bool spreads = spread.x != 0.0f || spread.y != 0.0f;
  // The count applies per group: 3 with two primary groups asks for six particles, and a full
  // group drops its share.
  for (int32_t i = 0; i < count; ++i) {
    for (part2d::Part2DGroup* group : m_System->m_Groups) {
      if (group->m_IsSecondary) continue;
      // Offsets run from zero to spread, so position is a corner of the area and not its centre.
      const math::Vec2 at =
          spreads ? position + num::Random::Instance().RangeVec2(math::Vec2(), spread) : position;
      group->Spawn(at);
    }
  }
}

void Part2DSFXSet::SetScale(float scale) {
  if (m_System) m_System->m_Scale = scale;
}

// Video set -------------------------------------------------------------------

void SetVideoSource::Register(SetVideoSource* source) { g_VideoSource = source; }

SetVideoSource* SetVideoSource::Current() { return g_VideoSource; }

VideoSFXSet::~VideoSFXSet() { ReleaseVideos(); }

void VideoSFXSet::ReleaseVideos() {
  SetVideoSource* source = SetVideoSource::Current();
  for (Entry& entry : m_Entries) {
    if (entry.video && source) source->ReleaseVideo(entry.video);
    entry.video = nullptr;
  }
  m_Entries.clear();
}

void VideoSFXSet::Load(const std::string& file, int32_t count) {
  ReleaseVideos();
  // A count of 0 gives one entry and 50 gives twenty.
  m_Entries.assign(static_cast<size_t>(std::clamp(count, 1, kMaxEntries)), Entry());
  SetVideoSource* source = SetVideoSource::Current();
  for (Entry& entry : m_Entries) entry.video = source ? source->GetVideo(file) : nullptr;
}

void VideoSFXSet::Play(const math::Vec2& start, const math::Vec2& end) {
  for (Entry& entry : m_Entries) {
    // Only an idle entry is taken; with every copy busy the call has no effect.
    if (entry.playing) continue;
    if (entry.video) entry.video->Restart();
    entry.playing = true;
    entry.drawOffset = entry.start = start;
    entry.end = end;
    return;
  }
}

void VideoSFXSet::Tick(float dt) {
  for (Entry& entry : m_Entries) {
    if (!entry.playing || !entry.video) continue;
    SetVideo& video = *entry.video;
    const float length = static_cast<float>(video.FrameCount()) * video.FrameTime();
    if (length > 0.0f) {
      const float t = video.Time() / length;
      // A quarter of the way from (0, 0) to (1, 0) this gives (0.25, 0.5). The time used is the
      // one before this tick's advance.
      entry.drawOffset = math::Vec2(0.5f, 0.5f) - (entry.start + (entry.end - entry.start) * t);
    }
    video.Tick(dt, false);
    const float frameTime = video.FrameTime();
    // Without a frame time the video has nothing to play.
    const float frames = frameTime > 0.0f ? std::ceil(video.Time() / frameTime) : HUGE_VALF;
    // Rounding up ends a ten-frame video once its time passes nine frame times: ceil(9.5) is 10,
    // which is no longer below 10.
    entry.playing = frames < static_cast<float>(video.FrameCount());
  }
}

void VideoSFXSet::Render(const math::Vec2&, float) {
  for (Entry& entry : m_Entries) {
    if (entry.playing && entry.video) entry.video->Render(entry.drawOffset, 1.0f);
  }
}

bool VideoSFXSet::IsPlaying() const {
  return std::any_of(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return e.playing; });
}

}  // namespace vfx
