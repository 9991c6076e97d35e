/*
 * Each step owns one Theora stream, and the stream's clock drives everything else. LoadStep opens
 * the clip, works out where its picture goes in screen fractions and leaves it paused. TickKind
 * then advances it and copies its time into m_Time, which GetAlpha turns into a fade for Render to
 * draw with. The records behind m_Step come from a holder filled from a Lua table.
 */
#include "engine/cutscene/stream_storyboard.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

namespace {

constexpr int32_t kTriangleList = 3;

}  // namespace

StreamStoryboardDataHolder& StreamStoryboardDataHolder::Instance() {
  static StreamStoryboardDataHolder* s_Holder = [] {
    static StreamStoryboardDataHolder holder;
    holder.LoadData();
    return &holder;
  }();
  return *s_Holder;
}

void StreamStoryboardDataHolder::LoadFile(const std::string& path) { ReplaceFromTable(path, "StreamStoryboard"); }

// ReadEntry fills the common fields first, so "Voice" and "Subtitle" count only where it left the
// voiceover or text empty. The set takes over the step when Add accepts it; an unnamed or refused
// step is deleted here.
void StreamStoryboardDataHolder::LoadObject(const LuaPlus::LuaObject& entry) {
  auto* step = new StreamStoryboardData;
  CutsceneStoryboard::ReadEntry(entry, *step);
  step->m_FadeTime = helper::GetTableFloat(entry, "FadeTime", 2.0f);
  step->m_FitToScreen = helper::GetTableBool(entry, "FitToScreen", false);
  step->m_FadeIn = helper::GetTableBool(entry, "FadeIn", false);
  step->m_FadeOut = helper::GetTableBool(entry, "FadeOut", false);
  if (step->m_Voiceover.empty()) step->m_Voiceover = helper::GetTableString(entry, "Voice", "");
  if (step->m_Text.empty()) step->m_Text = helper::GetTableString(entry, "Subtitle", "");
  if (step->m_Name.empty() || !m_Records.Add(step->m_Name, step)) delete step;
}

StreamStoryboard::StreamStoryboard(audio::Audio* device, StreamStoryboardDataHolder* data)
    : CutsceneStoryboard(device), m_Data(data) {}

StreamStoryboard::~StreamStoryboard() { delete m_Stream; }

StoryboardStep* StreamStoryboard::FindEntry(const std::string& name) {
  StreamStoryboardDataHolder& data = m_Data ? *m_Data : StreamStoryboardDataHolder::Instance();
  return data.Find(name);
}

bool StreamStoryboard::LoadStep(const std::string& file) {
  m_Time = 0.0f;
  delete m_Stream;
  m_Stream = nullptr;
  Graphics* graphics = Graphics::Instance();
  if (graphics) m_Stream = graphics->CreateTheoraStream(file);
  if (!m_Stream) return false;
  m_Extent = math::Vec2(m_Stream->m_UScale, m_Stream->m_VScale);
  m_Duration = m_Stream->m_Duration;
  // The cast holds only while m_Step comes from a set of StreamStoryboardData, as FindEntry
  // returns.
  const auto* step = static_cast<const StreamStoryboardData*>(m_Step);
  if (step && step->m_FitToScreen) {
    m_Offset = math::Vec2(0.0f, 0.0f);
    m_Size = math::Vec2(1.0f, 1.0f);
  } else {
    m_Stream->GetSize(&m_Size);
    // A clip that already reaches 1 on either axis keeps its size and is only centred. A 0.5 by
    // 0.8 clip gives a = 2 and b = 1.25, so it grows to 1.0 by 1.6 and the offset becomes (0,
    // -0.3).
    if (m_Size.x < 1.0f && m_Size.y < 1.0f) {
      // Scaled up until it covers the screen; the longer side is cut.
      const float a = m_Size.x > 0.0f ? 1.0f / m_Size.x : 1.0f;
      const float b = m_Size.y > 0.0f ? 1.0f / m_Size.y : 1.0f;
      if (a > 1.0f && a >= b) m_Size = m_Size * a;
      else if (b > 1.0f && a <= b) m_Size = m_Size * b;
    }
    m_Offset = (math::Vec2(1.0f, 1.0f) - m_Size) * 0.5f;
  }
  m_Stream->ResetRange(false);
  m_Stream->Tick();
  m_Stream->SetPaused(true);
  return true;
}

bool StreamStoryboard::TickKind(float) {
  if (!m_Stream) return false;
  m_Stream->Tick();
  m_Stream->SetPaused(m_Paused);
  m_Time = m_Stream->m_CurrentTime;
  // The step ends only when both clip and voice are done, so the longer of the two sets its
  // length.
  if (m_Stream->IsFinished() && !IsVoicePlaying()) NextStep();
  return true;
}

// With a fade time of 2 and a duration of 10, alpha is 0.5 at second 1 and again at second 9.
// Where the fades overlap, the fade-out replaces the fade-in value.
float StreamStoryboard::GetAlpha() const {
  const auto* step = static_cast<const StreamStoryboardData*>(m_Step);
  if (!step) return 1.0f;
  float c = 1.0f;
  if (step->m_FadeIn && step->m_FadeTime > m_Time) c = m_Time / step->m_FadeTime;
  if (step->m_FadeOut && m_Duration > 0.0f && m_Time > m_Duration - step->m_FadeTime)
    c = std::clamp((m_Duration - m_Time) / step->m_FadeTime, 0.0f, 1.0f);
  return c;
}

void StreamStoryboard::Render(const math::Vec2& origin, float zoom) {
  Graphics* graphics = Graphics::Instance();
  if (!m_Step || !m_Stream || !graphics) return;
  const float c = std::clamp(GetAlpha(), 0.0f, 1.0f);
  // Alpha goes in the top byte over white, so 0.5 gives 0x7FFFFFFF and the picture's own colours
  // are not tinted.
  const uint32_t colour = (static_cast<uint32_t>(c * 255.0f) << 24) | 0x00FFFFFFu;
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  const uint32_t count = Graphics::BuildQuad(vertices, (m_Offset - origin) * zoom, m_Size * zoom,
                                             math::Vec2(0.0f, 0.0f), m_Extent, colour);
  if (count == 0) return;
  m_Stream->SetAsTexture(0);
  graphics->DrawVertex2D(vertices, count, kTriangleList);
}

}  // namespace cutscene
