/*
 * Animates a text by changing the vertices of its glyphs before they are drawn. Create makes a
 * kind by name, gives it the text and then lets Init read its parameters. ApplyToGlyph makes a
 * timer the first time a glyph index is drawn and later passes the vertices to the kind's Apply or
 * ApplyWaiting, while Tick advances the timers and decides when a run repeats or finishes. The
 * glyph kinds treat a counter whose m_Remaining is negative as elapsed.
 */
#include "engine/render/font_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/num/param_set.h"
#include "engine/render/graphics.h"

namespace {

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return Lower(x) == Lower(y);
         });
}

// A switch is on as a bare flag or as a number other than 0 ("norepeat[1]").
bool Switch(const num::ParamSet& p, std::string_view name) {
  const num::ParamSet::ParamSetData* e = p.Find(name);
  if (!e) return false;
  return e->m_Kind == num::ParamSet::eKind::Flag || (e->m_Kind == num::ParamSet::eKind::Number && e->m_Float != 0.0f);
}

template <class Kind>
FontAnimation* Make(std::string_view params) {
  return new Kind(params);
}

}  // namespace

FontAnimation::Factory& FontAnimation::GetFactory() {
  static Factory* s_Factory = [] {
    auto* f = new Factory;
    f->Register("bounce", &Make<FontAnimBounce>, false);
    f->Register("drop", &Make<FontAnimDrop>, false);
    f->Register("scale", &Make<FontAnimScale>, false);
    f->Register("flip_h", [](std::string_view p) -> FontAnimation* { return new FontAnimFlip(p, true); }, false);
    f->Register("flip_v", [](std::string_view p) -> FontAnimation* { return new FontAnimFlip(p, false); }, false);
    return f;
  }();
  return *s_Factory;
}

std::unique_ptr<FontAnimation> FontAnimation::Create(std::string_view kind, std::string_view params,
                                                     std::u16string_view text) {
  std::unique_ptr<FontAnimation> a(GetFactory().Create(kind, params));
  if (!a) return nullptr;
  a->m_Name.assign(kind);
  a->SetText(text);
  // Init is virtual and reads m_Params, so it runs here on the finished object and not in a
  // constructor.
  a->Init();
  return a;
}

void FontAnimation::Finish() {
  if (m_Finished) return;
  // Set before the hooks run, so a hook that calls Finish again returns at once.
  m_Finished = true;
  OnFinish();
  if (m_OnFinished) m_OnFinished(this, m_User);
}

void FontAnimation::Tick(float seconds) {
  if (!IsRunning() || m_Finished) return;
  m_Timer.Tick(seconds);
  if (!m_Timer.HasElapsed()) return;
  if (IsRepeating()) {
    m_Timer.m_Remaining = m_Timer.m_Duration;
    OnRestart();
  } else {
    Finish();
  }
}

void FontAnimGlyphBase::Init() {
  const num::ParamSet p(m_Params);
  m_Time = p.GetFloat("time", DefaultTime());
  m_Delay = p.GetFloat("delay", DefaultDelay());
  m_Reverse = Switch(p, "reverse");
  m_Invert = Switch(p, "invert");
  // Looping kinds listen to "norepeat" and run-once kinds to "repeat"; the other word has no
  // effect on them.
  m_Repeat = RepeatsByDefault() ? !Switch(p, "norepeat") : Switch(p, "repeat");
  const float start = p.GetFloat("startdelay", -1.0f);
  // Without a positive delay the counter is set to -1, because Tick takes 0 as still waiting.
  if (start > 0.0f) m_StartDelay.m_Duration = m_StartDelay.m_Remaining = start;
  else m_StartDelay.m_Remaining = -1.0f;
  m_RepeatDelay.m_Duration = p.GetFloat("repeatdelay", 1.0f);
  m_RepeatDelay.m_Remaining = -1.0f;
  ReadKindParams(p);
  m_Finished = false;
}

void FontAnimGlyphBase::SetText(std::u16string_view text) {
  // A change of ASCII letter case alone keeps the running timers. Otherwise map and vector are
  // emptied together, as the map's values are positions in the vector.
  if (!EqualIgnoringCase(text, m_Text)) {
    m_ByGlyph.clear();
    m_Timers.clear();
  }
  m_Text.assign(text);
}

void FontAnimGlyphBase::Tick(float seconds) {
  if (m_Finished) return;
  if (m_StartDelay.m_Remaining >= 0.0f) {
    m_StartDelay.Tick(seconds);
    return;
  }
  if (m_RepeatDelay.m_Remaining >= 0.0f) {
    // The timers were reset when the pause began.
    m_RepeatDelay.Tick(seconds);
    return;
  }
  bool allDone = true;
  for (auto& t : m_Timers) {
    // A restart spends one tick refilling the counters. The repeat pause then begins after the
    // loop, and the glyph delays count down again once it is over.
    if (m_Restart) {
      t->m_Delay.m_Remaining = t->m_Delay.m_Duration;
      t->m_Time.m_Remaining = t->m_Time.m_Duration;
      allDone = false;
    } else if (t->m_Delay.m_Remaining >= 0.0f) {
      t->m_Delay.Tick(seconds);
      allDone = false;
    } else if (t->m_Time.m_Remaining >= 0.0f) {
      t->m_Time.Tick(seconds);
      allDone = false;
    }
    OnTimerTick(*t, seconds);
  }
  // An empty list means that no glyph of this text has been drawn yet, which must not count as
  // finished.
  if (!m_Timers.empty() && allDone) {
    if (m_Repeat) {
      m_Restart = true;
    } else {
      Finish();
    }
    return;
  }
  if (m_Restart) {
    m_RepeatDelay.m_Remaining = m_RepeatDelay.m_Duration;
    m_Restart = false;
  }
}

void FontAnimGlyphBase::ApplyToGlyph(Font*, const FontGlyph*, const FontLine*, int32_t, int32_t index,
                                     Vertex2D* vertices, uint32_t count) {
  if (!vertices || count == 0) return;
  if (auto it = m_ByGlyph.find(index); it != m_ByGlyph.end()) {
    GlyphTimer& t = *m_Timers[it->second];
    if (t.m_Delay.m_Remaining < 0.0f) Apply(t, vertices, count);
    else ApplyWaiting(t, vertices, count);
    return;
  }
  auto t = std::make_unique<GlyphTimer>();
  const int32_t length = static_cast<int32_t>(m_Text.size());
  // Inverted order counts from the end: in a text of 10 characters index 0 waits 9 steps and index
  // 9 none. The clamp stops an index beyond the text from giving a negative delay.
  const int32_t k = m_Invert ? std::clamp(length - index - 1, 0, length) : index;
  // With the defaults one step is 0.4 x 0.33 = 0.132 s, so index 5 waits 0.66 s.
  t->m_Delay.m_Duration = t->m_Delay.m_Remaining = m_Delay * m_Time * static_cast<float>(k);
  t->m_Time.m_Duration = t->m_Time.m_Remaining = m_Time;
  t->m_MinX = t->m_MaxX = vertices[0].x;
  t->m_MinY = t->m_MaxY = vertices[0].y;
  for (uint32_t v = 1; v < count; ++v) {
    t->m_MinX = std::min(t->m_MinX, vertices[v].x), t->m_MaxX = std::max(t->m_MaxX, vertices[v].x);
    t->m_MinY = std::min(t->m_MinY, vertices[v].y), t->m_MaxY = std::max(t->m_MaxY, vertices[v].y);
  }
  t->m_Reverse = GlyphReverses();
  t->m_Glyph = index;
  t->m_Position = static_cast<int32_t>(m_Timers.size());
  m_ByGlyph[index] = m_Timers.size();
  m_Timers.push_back(std::move(t));
  OnNewTimer(*m_Timers.back());
  ApplyWaiting(*m_Timers.back(), vertices, count);
}

void FontAnimGlyphBase::Hide(const GlyphTimer& timer, Vertex2D* vertices, uint32_t count) const {
  // Reversed glyphs stay visible while they wait, and so do all glyphs during the repeat pause,
  // although their delays have been refilled by then. Otherwise colour 0 makes the waiting glyph
  // fully transparent.
  if (timer.m_Reverse || timer.m_Delay.m_Remaining < 0.0f || m_RepeatDelay.m_Remaining >= 0.0f) return;
  for (uint32_t v = 0; v < count; ++v) vertices[v].colour = 0;
}

void FontAnimBounce::ReadKindParams(const num::ParamSet& params) { m_Height = params.GetFloat("height", 8.0f); }

void FontAnimBounce::Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) {
  // The sine is 0 at both ends and 1 halfway, so a glyph rises by m_Height at progress 0.5 and
  // lands where it began. Screen y grows downwards, hence the subtraction.
  const float lift = std::sin(timer.Progress() * 3.14159f) * m_Height;
  for (uint32_t v = 0; v < count; ++v) vertices[v].y -= lift;
}

void FontAnimDrop::Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) {
  const float p = timer.Progress();
  // Scales the distance from the top of the screen: a vertex at y 300 is at 150 when progress is
  // 0.5.
  for (uint32_t v = 0; v < count; ++v) vertices[v].y *= p;
}

void FontAnimScale::ReadKindParams(const num::ParamSet& params) { m_Scale = params.GetFloat("scale", 1.2f); }

void FontAnimScale::Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) {
  // The factor runs up to m_Scale, not to 1: with 1.2 it is 0.6 at progress 0.5 and 1.2 at
  // progress 1.
  const float k = timer.Progress() * m_Scale;
  const float cx = (timer.m_MinX + timer.m_MaxX) * 0.5f, cy = (timer.m_MinY + timer.m_MaxY) * 0.5f;
  for (uint32_t v = 0; v < count; ++v) {
    vertices[v].x = cx + (vertices[v].x - cx) * k;
    vertices[v].y = cy + (vertices[v].y - cy) * k;
  }
}

void FontAnimFlip::Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) {
  const float p = timer.Progress();
  if (m_Horizontal) {
    float left = vertices[0].x, right = vertices[0].x;
    for (uint32_t v = 1; v < count; ++v) left = std::min(left, vertices[v].x), right = std::max(right, vertices[v].x);
    const float cx = (left + right) * 0.5f;
    for (uint32_t v = 0; v < count; ++v) vertices[v].x = cx + p * (vertices[v].x - cx);
  } else {
    // The quad's first and third corners are its bottom ones.
    const float cy = count >= 3 ? (vertices[0].y + vertices[2].y) * 0.5f : vertices[0].y;
    for (uint32_t v = 0; v < count; ++v) vertices[v].y = cy + p * (vertices[v].y - cy);
  }
}
