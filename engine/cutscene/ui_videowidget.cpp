/*
 * Keeps at most one borrowed video, the one named for the widget's current pointer state, and
 * draws it beneath the child widgets. Tick compares the name being shown with the name wanted,
 * swaps through LoadStateVideo when they differ, then advances the video and reports its end. With
 * an animation set, the time after a video ends is counted down and SetVideo receives a random
 * pick. The placement flags read by Load decide where Render puts the picture.
 */
#include "engine/cutscene/ui_videowidget.h"

#include <cmath>
#include <cstdlib>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

UIWidget* MakeVideoWidget(UIWidget* parent) { return new UIVideoWidget(parent, std::string()); }

}  // namespace

void RegisterVideoWidget() { UIManager::Instance().SetWidgetMaker(eWidgetKind::Video, &MakeVideoWidget); }

UIVideoWidget::UIVideoWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Video;
}

UIVideoWidget::~UIVideoWidget() { ReleaseVideo(); }

void UIVideoWidget::ReleaseVideo() {
  if (m_Video) cutscene::VFXEntryCacheSet::Instance().Release(m_Video);
  m_Video = nullptr;
}

bool UIVideoWidget::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  m_StateVideos[0] = helper::GetTableString(t, "Video", "");
  m_StateVideos[1] = helper::GetTableString(t, "VideoMouseOver", m_StateVideos[0]);
  m_StateVideos[2] = helper::GetTableString(t, "VideoMouseClick", m_StateVideos[0]);
  m_Looping = helper::GetTableBool(t, "Looping", true);
  m_RenderAtPos = helper::GetTableBool(t, "RenderAtPos", false);
  m_RenderAtCenterPos = helper::GetTableBool(t, "RenderAtCenterPos", false);
  m_RenderAtRefPos = helper::GetTableBool(t, "RenderAtRefPos", false);
  m_RenderUsingCenter = helper::GetTableBool(t, "RenderUsingCenter", false);
  m_VideoScale = helper::GetTableFloat(t, "VideoScale", 1.0f);
  if (m_RenderAtRefPos) m_RefPos = helper::GetTableVec2(t, "RefPos", math::Vec2(0.0f, 0.0f));
  const LuaPlus::LuaObject set = helper::GetTableObject(t, "AnimSet");
  if (set.IsTable()) {
    for (int i = 1, n = set.GetN(); i <= n; ++i) {
      const LuaPlus::LuaObject entry = set.RawGetByIndex(i);
      if (entry.IsString()) m_AnimSet.emplace_back(entry.GetString());
    }
  }
  // A set plays each pick once, then waits for the next.
  if (!m_AnimSet.empty()) m_Looping = false;
  m_Pause.m_Duration = m_Pause.m_Remaining = helper::GetTableFloat(t, "SetDelay", 0.0f);
  LoadStateVideo(0);
  SetLooping(m_Looping);
  return true;
}

// Flags and numbers equal to the defaults used by Load are left out, so a default changed there
// has to change here as well.
bool UIVideoWidget::SaveExtra(script::WriteLua& w) {
  if (!m_StateVideos[0].empty()) w.WriteString("Video", m_StateVideos[0]);
  if (!m_StateVideos[1].empty()) w.WriteString("VideoMouseOver", m_StateVideos[1]);
  if (!m_StateVideos[2].empty()) w.WriteString("VideoMouseClick", m_StateVideos[2]);
  if (!m_Looping) w.WriteInt("Looping", 0);
  if (m_Pause.m_Duration > 0.00001f) w.WriteFloat("SetDelay", m_Pause.m_Duration);
  if (std::fabs(m_VideoScale - 1.0f) > 0.00001f) w.WriteFloat("VideoScale", m_VideoScale);
  if (!m_AnimSet.empty()) {
    w.BeginTable("AnimSet");
    for (const std::string& name : m_AnimSet) w.WriteLine("%s,", script::WriteLua::QuoteString(name).c_str());
    w.EndTable(true);
  }
  if (m_RenderAtPos) w.WriteInt("RenderAtPos", 1);
  if (m_RenderAtCenterPos) w.WriteInt("RenderAtCenterPos", 1);
  if (m_RenderUsingCenter) w.WriteInt("RenderUsingCenter", 1);
  if (m_RenderAtRefPos) {
    w.WriteInt("RenderAtRefPos", 1);
    w.WriteVec2("RefPos", m_RefPos);
  }
  return UIWidget::SaveExtra(w);
}

void UIVideoWidget::SetVideo(const std::string& name) {
  for (int32_t s = 0; s < kStates; ++s) {
    if (util::EqualsIgnoreCase(m_StateVideos[s], name)) continue;
    m_StateVideos[s] = name;
    m_LoadFailed[s] = false;
    if (s == State()) LoadStateVideo(s);
  }
}

void UIVideoWidget::Restart() {
  if (m_Video) m_Video->Restart();
}

void UIVideoWidget::SetLooping(bool on) {
  m_Looping = on;
  if (m_Video) m_Video->m_Looping = on;
}

void UIVideoWidget::LoadStateVideo(int32_t state) {
  // Released before the checks, so an empty name, an invalid state or an earlier failure leaves
  // the widget without a video instead of with the old one.
  ReleaseVideo();
  if (state < 0 || state >= kStates) return;
  if (m_StateVideos[state].empty() || m_LoadFailed[state]) return;
  cutscene::VFXEntry* entry = cutscene::VFXEntryCacheSet::Instance().Get("video", m_StateVideos[state]);
  m_Video = entry ? entry->AsVideo() : nullptr;
  // An entry of another kind was still borrowed, so it must go back at once; no pointer to it is
  // kept for a later release.
  if (entry && !m_Video) cutscene::VFXEntryCacheSet::Instance().Release(entry);
  if (!m_Video) {
    // Not tried again until the name changes.
    m_LoadFailed[state] = true;
    return;
  }
  m_Video->m_Looping = m_Looping;
  FireEvent(eWidgetEvent::ClipStarted);
}

// The cutscene videos keep no images of their own yet; there is nothing to
// hand back beyond the widget's own caches.
void UIVideoWidget::ReleaseVideoResources() {}

bool UIVideoWidget::Tick(float dt) {
  const bool shown = IsShownInTree();
  if (shown) {
    const int32_t state = State();
    const std::string showing = m_Video ? vfs::GetBaseName(m_Video->m_Name) : std::string();
    // After a failed load the names keep differing, so this asks again on each shown tick, and
    // m_LoadFailed stops it from reaching the caches. The over and pressed states swap only if one
    // of them has a name; with both empty the normal video goes on.
    if (m_StateVideos[state] != showing &&
        (state == 0 || !m_StateVideos[1].empty() || !m_StateVideos[2].empty()))
      LoadStateVideo(state);
  }
  if (!UIWidget::Tick(dt)) return false;
  if (!m_Active || !shown) return false;
  for (const UIWidget* p = m_Parent; p; p = p->m_Parent) {
    if (!p->m_Active) return false;
  }
  if (m_Video) {
    // Read before the step: ClipEnded needs a frame still below m_FrameCount here, so a video
    // already standing at that count does not fire it again.
    const int32_t before = m_Video->GetFrame();
    m_Video->Tick(dt, false);
    const bool finished = m_Video->IsFinished();
    if (before < m_Video->m_FrameCount && finished) FireEvent(eWidgetEvent::ClipEnded);
    if (!finished) return true;
  }
  if (!m_AnimSet.empty()) {
    m_Pause.Step(dt);
    if (m_Pause.m_Remaining < 0.0f) {
      m_Pause.m_Remaining = m_Pause.m_Duration;
      // The remainder is a valid index, since the set is not empty: with 3 names, 7 picks index 1.
      // SetVideo gives the pick to all three states, so the pointer no longer changes the video.
      const size_t pick = static_cast<size_t>(std::rand()) % m_AnimSet.size();
      SetVideo(m_AnimSet[pick]);
      // Looping may have been switched on through SetLooping since Load; a set needs its pick to
      // end before the next can follow.
      if (m_Video) m_Video->m_Looping = false;
    }
  }
  return true;
}

bool UIVideoWidget::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  if (!m_Video) return true;
  if (m_RenderUsingCenter) {
    m_Video->m_ViewPan = m_Position + m_Size * 0.5f;
    m_Video->m_ViewZoom = m_VideoScale * m_RenderScale;
    m_Video->Render(math::Vec2(0.0f, 0.0f), 1.0f);
  } else {
    math::Vec2 offset(0.0f, 0.0f);
    // The first flag set wins. Centring with position (0.3, 0.2) and size (0.2, 0.2) gives 0.5 -
    // 0.3 - 0.1 = 0.1 across and 0.5 - 0.2 - 0.1 = 0.2 down.
    if (m_RenderAtRefPos) offset = m_RefPos - m_Position;
    else if (m_RenderAtPos) offset = math::Vec2(0.0f, 0.0f) - m_Position;
    else if (m_RenderAtCenterPos) offset = math::Vec2(0.5f, 0.5f) - m_Position - m_Size * 0.5f;
    // Clears a pan the centred branch may have left on this video, which would shift it.
    m_Video->m_ViewPan = math::Vec2(0.0f, 0.0f);
    m_Video->Render(offset + m_RenderOffset, m_VideoScale * m_RenderScale);
  }
  // The children go over the video.
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    UIWidget* child = m_Nodes[i].m_Value;
    child->m_RenderOffset = m_RenderOffset;
    child->m_RenderScale = m_RenderScale;
    child->Render(force);
  }
  return true;
}

void UIVideoWidget::RefreshImages(bool recursive) {
  if (!m_Video) {
    LoadStateVideo(State());
    if (m_Video) m_Video->Tick(0.0f, false);
  }
  UIWidget::RefreshImages(recursive);
}

void UIVideoWidget::ReleaseCache(bool free) {
  ReleaseVideoResources();
  UIWidget::ReleaseCache(free);
}

void UIVideoWidget::RefreshMedia() {
  if (m_Video) {
    if (IsShownInTree()) {
      // The frame is kept because LoadStateVideo gives the current video back; the new one resumes
      // there, frame 45 at 1/30 s per frame being 1.5 s.
      const int32_t frame = m_Video->GetFrame();
      LoadStateVideo(State());
      if (m_Video) m_Video->SetTime(static_cast<float>(frame) * m_Video->m_FrameTime);
    } else {
      ReleaseVideo();
    }
  }
  UIWidget::RefreshMedia();
}

bool UIVideoWidget::HasImage(int32_t state) const {
  return state >= 0 && state < kStates && !m_StateVideos[state].empty();
}

// The clone gets names and settings but no video; sharing the borrowed pointer would return it to
// the caches twice. Its own is loaded by the first shown Tick or by RefreshImages.
UIWidget* UIVideoWidget::CreateNew() {
  auto* w = new UIVideoWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_RenderAtPos = m_RenderAtPos;
  w->m_RenderAtRefPos = m_RenderAtRefPos;
  w->m_RenderAtCenterPos = m_RenderAtCenterPos;
  w->m_RenderUsingCenter = m_RenderUsingCenter;
  w->m_RefPos = m_RefPos;
  w->m_VideoScale = m_VideoScale;
  w->m_AnimSet = m_AnimSet;
  w->m_Pause.m_Duration = w->m_Pause.m_Remaining = m_Pause.m_Duration;
  for (int32_t s = 0; s < kStates; ++s) {
    w->m_StateVideos[s] = m_StateVideos[s];
    w->m_LoadFailed[s] = m_LoadFailed[s];
  }
  w->m_Looping = m_Looping;
  return w;
}

}  // namespace ui
