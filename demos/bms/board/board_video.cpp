/*
 * Holds at most one video borrowed from the video cache, ticks it and draws it at the object's
 * place. m_FileName decides which one: LoadExtra reads the name and then calls PlayWalkAnimation,
 * which swaps the held video for the named one. The destructor gives it back.
 */
#include "demos/bms/board/board_video.h"

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/num/hash.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"

namespace {

wx::WXVisBase* MakeVideo(wx::WXWell* well) { return new KL3VisVideo(well); }

}  // namespace

KL3VisVideo::KL3VisVideo(wx::WXWell* well) : WXVisBase(well) {
  m_TypeName = kKindName;
  m_TypeHash = static_cast<int32_t>(num::HashString(kKindName, true));
}

KL3VisVideo::~KL3VisVideo() { ReleaseVideo(); }

void KL3VisVideo::RegisterKind() { wx::WXVisBase::RegisterType(kKindName, &MakeVideo); }

void KL3VisVideo::ReleaseVideo() {
  if (m_Video != nullptr) cutscene::VideoCache::Instance().ReleaseVideo(m_Video);
  // Cleared so that a second call, such as the destructor's after a reload, does not hand the same
  // video back twice.
  m_Video = nullptr;
}

void KL3VisVideo::PlayWalkAnimation() {
  ReleaseVideo();
  // An empty name is valid and leaves the object without a video.
  if (m_FileName.empty()) return;
  m_Video = cutscene::VideoCache::Instance().GetVideo(m_FileName);
  if (m_Video != nullptr) m_Video->m_Looping = m_Loop;
}

void KL3VisVideo::SaveExtra(script::WriteLua& writer) {
  writer.WriteString(kVideoKey, m_FileName);
  writer.WriteFloat(kScaleKey, m_Scale);
}

void KL3VisVideo::LoadExtra(const LuaPlus::LuaObject& table) {
  // Files written before these keys load as before: no video, scale 1.
  m_FileName = script::ScriptHelper::GetTableString(table, kVideoKey, m_FileName);
  m_Scale = script::ScriptHelper::GetTableFloat(table, kScaleKey, m_Scale);
  // Written as a negation so that NaN is caught along with zero and negative values; the drawing
  // code divides by the scale.
  if (!(m_Scale > 0.0f)) {
    KL3_LOG(MSG_BADDATA, "Board video ", m_FileName, " has scale ", m_Scale, "; 1 is used");
    m_Scale = 1.0f;
  }
  PlayWalkAnimation();
}

void KL3VisVideo::Tick(float dt) {
  WXVisBase::Tick(dt);
  if (m_Video != nullptr) m_Video->Tick(dt, false);
}

void KL3VisVideo::Render(const math::Vec2& camera, float zoom) {
  if (m_Video == nullptr) return;
  const float scale = m_Scale * zoom;
  // The world position is divided by the combined scale before it is taken from the camera: at
  // scale 2 and zoom 1, position (100, 40) counts as (50, 20).
  m_Video->Render(camera - GetWorldPosition() / scale, scale);
  RenderFront(camera, zoom);
}

void KL3VisVideo::RenderFront(const math::Vec2& camera, float zoom) {
  if (m_Video == nullptr) return;
  const float scale = m_Scale * zoom;
  m_Video->RenderEditor(camera - GetWorldPosition() / scale, scale);
}
