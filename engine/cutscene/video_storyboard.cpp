/*
 * Plays a storyboard whose steps are video scenes. Step records are read from a Lua table into a
 * holder that loads on first use. LoadStep takes the step's video from VideoCache, and
 * OnStepStarted then sets up its timers and subtitles. TickKind goes through fade-in, playback and
 * fade-out before it calls NextStep, and GetShade turns the fade timers into the grey level that
 * Render applies. One video at most is held, and it is released when replaced or on destruction.
 */
#include "engine/cutscene/video_storyboard.h"

#include <algorithm>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_widget.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

void ReadVideoStep(const LuaPlus::LuaObject& entry, StoryboardData& step) {
  CutsceneStoryboard::ReadEntry(entry, step);
  step.m_FadeIn = helper::GetTableFloat(entry, "FadeIn", 0.5f);
  step.m_FadeOut = helper::GetTableFloat(entry, "FadeOut", 0.5f);
  step.m_Duration = helper::GetTableFloat(entry, "Duration", -1.0f);
  step.m_AutoAdvance = helper::GetTableBool(entry, "AutoAdvance", true);
}

StoryboardDataHolder& StoryboardDataHolder::Instance() {
  // The lambda loads the file before the holder is first returned. LoadData must not call
  // Instance() itself: entering an initialiser that is still running is undefined in C++.
  static StoryboardDataHolder* s_Holder = [] {
    static StoryboardDataHolder holder;
    holder.LoadData();
    return &holder;
  }();
  return *s_Holder;
}

void StoryboardDataHolder::LoadFile(const std::string& path) { ReplaceFromTable(path, "VideoStoryboard"); }

void StoryboardDataHolder::LoadObject(const LuaPlus::LuaObject& entry) {
  auto* step = new StoryboardData;
  ReadVideoStep(entry, *step);
  // The record is kept only when Add succeeds; a nameless step or a repeated name is deleted here.
  if (step->m_Name.empty() || !m_Records.Add(step->m_Name, step)) delete step;
}

VideoStoryboard::VideoStoryboard(const num::NamedSet<StoryboardData*>* data, audio::Audio* device,
                                 const SubtitleData* subtitles)
    : CutsceneStoryboard(device), m_Data(data), m_Subtitles(subtitles) {}

StoryboardData* VideoStoryboard::FindData(const std::string& name) {
  return StoryboardDataHolder::Instance().Find(name);
}

VideoStoryboard::~VideoStoryboard() {
  if (m_Video) VideoCache::Instance().ReleaseVideo(m_Video);
}

float VideoStoryboard::GetTime() const { return m_Video ? m_Video->m_Time : 0.0f; }

StoryboardStep* VideoStoryboard::FindEntry(const std::string& name) {
  // A given set replaces the program's data entirely: a name missing from it is not looked up
  // there.
  return m_Data != nullptr ? m_Data->Find(name) : FindData(name);
}

bool VideoStoryboard::LoadStep(const std::string& file) {
  if (m_Video) VideoCache::Instance().ReleaseVideo(m_Video);
  m_Video = VideoCache::Instance().GetVideo(file);
  return m_Video != nullptr;
}

void VideoStoryboard::OnStepStarted() {
  const auto* step = static_cast<const StoryboardData*>(m_Step);
  const float fadeIn = step ? step->m_FadeIn : 0.5f;
  m_FadeInTimer.m_Duration = m_FadeInTimer.m_Remaining = fadeIn;
  m_FadeOutTimer.m_Duration = m_FadeOutTimer.m_Remaining = step ? step->m_FadeOut : 0.5f;
  if (step && step->m_Duration > 0.0f) m_DurationTimer.m_Duration = m_DurationTimer.m_Remaining = step->m_Duration;
  else m_DurationTimer.m_Remaining = -1.0f;
  // The step's Text names a subtitle set shown in the text widget over the video's time;
  // without such a set the text itself stays.
  ui::UIWidget* text = GetWidget(eWidget::Text);
  if (CutsceneSubtitle::GroupInfo* group = m_Subtitles.FindGroup(0))
    group->m_Widget = text;
  else
    m_Subtitles.InitGroup(0, text);
  m_Subtitles.SetSubtitle(step ? step->m_Text : std::string());
  if (m_Subtitles.GetSet() == nullptr && text != nullptr && step != nullptr) text->SetText(step->m_Text);
  if (!m_Video) return;
  if (fadeIn > 0.0f) m_Video->SetColor(math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  // TickKind waits for IsFinished, so the scene has to run to an end.
  m_Video->m_Looping = false;
}

void VideoStoryboard::SetPaused(bool paused) {
  CutsceneStoryboard::SetPaused(paused);
  m_Subtitles.PauseSounds(paused);
}

void VideoStoryboard::OnDone() {
  if (IsDone()) return;
  CutsceneStoryboard::OnDone();
  m_Subtitles.StopSounds();
  m_Subtitles.ClearAll();
}

// Paused time counts as zero, so the timers stand still. With AutoAdvance, FadeIn 0.5, Duration 5
// and FadeOut 0.5, the next step comes after about 6 seconds, or later if a voice or subtitle
// sound is still playing.
bool VideoStoryboard::TickKind(float dt) {
  if (!m_Video) return false;
  const float s = m_Paused ? 0.0f : dt;
  m_FadeInTimer.Tick(s);
  if (m_FadeInTimer.m_Remaining >= 0.0f) {
    // The first frame is held while the picture comes up from black.
    m_Video->Tick(0.0f, true);
    return true;
  }
  m_Video->Tick(s, false);
  m_Subtitles.Update(m_Video->m_Time);
  const auto* step = static_cast<const StoryboardData*>(m_Step);
  if (!step || step->m_AutoAdvance) {
    bool over;
    if (step && step->m_Duration > 0.0f) {
      m_DurationTimer.Tick(s);
      over = m_DurationTimer.m_Remaining < 0.0f;
    } else {
      over = m_Video->IsFinished();
    }
    if (over && !IsVoicePlaying() && !m_Subtitles.IsSoundPlaying()) {
      m_FadeOutTimer.Tick(s);
      if (m_FadeOutTimer.m_Remaining < 0.0f) {
        NextStep();
        // NextStep can replace or drop m_Video, hence the fresh test; the zero tick lets the new
        // scene take up its start.
        if (m_Video) m_Video->Tick(0.0f, false);
      }
    }
  }
  return true;
}

float VideoStoryboard::GetShade() const {
  // Progress is the brightness itself while fading in and is taken from 1 while fading out: 0.25
  // gives 0.25, then 0.75.
  if (m_FadeInTimer.m_Remaining >= 0.0f) return m_FadeInTimer.GetProgress();
  if (m_Video && m_Video->IsFinished()) return 1.0f - m_FadeOutTimer.GetProgress();
  return 1.0f;
}

void VideoStoryboard::Render(const math::Vec2& origin, float zoom) {
  if (Graphics* graphics = Graphics::Instance()) graphics->SetDefaultRenderStates();
  if (!m_Video) return;
  const float c = GetShade();
  m_Video->SetColor(math::Vec4(c, c, c, 1.0f));
  m_Video->Render(origin, zoom);
}

}  // namespace cutscene
