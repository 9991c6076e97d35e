/*
 * Runs a fixed pool of flying numbers. AddNumber claims a free entry and starts it, Tick ages the
 * live ones, and Render writes them into the shared vertex array, drawing early when the next
 * number might not fit. An entry is free as soon as its remaining time is not above zero, so there
 * is no separate flag. m_ActiveCount has to agree with the number of live entries, because Tick
 * and Render return at once when it is zero.
 */
#include "engine/vfx/number_fx_set.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/util/logger.h"

namespace vfx {

namespace {

constexpr float kPi = 3.14f;
constexpr int32_t kTriangleList = 3;
// The last 70 % of a fading number's life.
constexpr float kFadeFrom = 0.3f;

void Draw(Vertex2D* vertices, int32_t count) {
  Graphics* graphics = Graphics::Instance();
  if (graphics && count > 0) graphics->DrawVertex2D(vertices, static_cast<uint32_t>(count), kTriangleList);
}

}  // namespace

// Entry -----------------------------------------------------------------------

void NumberFXEntry::Start(int32_t value, int32_t glyphCount, const math::Vec2& start, const math::Vec2& end,
                          float duration, bool fade) {
  m_Start = start;
  m_End = end;
  m_Position = start;
  m_TimeLeft = m_Duration = duration;
  m_Fade = fade;
  m_Value = value;
  m_GlyphCount = glyphCount;
}

// A duration of zero or less counts as complete, which avoids the division. On the last step the
// time left may be negative, so the result can pass 1.
float NumberFXEntry::Progress() const { return m_Duration > 0.0f ? 1.0f - m_TimeLeft / m_Duration : 1.0f; }

void NumberFXEntry::Finish() {
  if (m_Owner && m_Owner->m_Owner) m_Owner->m_Owner->OnNumberDone(m_Value);
}

// Position and scale are worked out before the end is tested, so the last step still moves the
// number. Tick skips free entries, which keeps Finish to one call per life.
bool NumberFXEntry::Update(float dt) {
  m_TimeLeft -= dt;
  const float k = Progress();
  const math::Vec2 path = m_End - m_Start;
  switch (m_Mode) {
    case eMode::Fly:
      m_Position = m_Start + path * k;
      m_Scale = std::sin(k * kPi) + 0.5f;
      break;
    case eMode::Burst:
      // The number waits at the start until k passes 0.3, then covers the path in the remaining
      // 0.7: k = 0.65 gives 0.35 / 0.7, half the way.
      if (k > 0.3f) m_Position = m_Start + path * ((k - 0.3f) / 0.7f);
      m_Scale = k < 0.2f ? 3.0f * k / 0.2f : k < 0.3f ? 3.0f - (k - 0.2f) / 0.3f : 2.5f - k;
      break;
    case eMode::Pop:
    case eMode::PopFade: {
      // The hold is in seconds, not a fraction of the life. With a life of 2 and a hold of 0.5,
      // the scale peaks at 0.25 s and the flight is half done at 1.25 s.
      const float elapsed = m_Duration - m_TimeLeft, hold = m_HoldTime;
      if (hold > 0.0f && elapsed < hold) {
        m_Position = m_Start;
        m_Scale = std::sin(elapsed / hold * kPi) + 0.5f;
        break;
      }
      // A hold as long as the life leaves no flight: the number is at its end.
      const float flight = m_Duration - hold;
      const float t = flight > 0.0f ? (elapsed - hold) / flight : 1.0f;
      m_Position = m_Start + path * t;
      m_Scale = 0.5f;
      if (m_Mode == eMode::PopFade) m_Colour = math::SetAlpha(m_Colour, std::clamp(1.0f - t, 0.0f, 1.0f));
      break;
    }
    default:
      break;
  }
  if (m_TimeLeft > 0.0f) return false;
  Finish();
  return true;
}

// Works from the stored colour without changing it. With fading on, k = 0.65 gives 1 - 0.35 / 0.7,
// an alpha of 0.5.
uint32_t NumberFXEntry::DrawColour() const {
  const float k = Progress();
  if (!m_Fade || k < kFadeFrom) return m_Colour;
  return math::SetAlpha(m_Colour, std::clamp(1.0f - (k - kFadeFrom) / (1.0f - kFadeFrom), 0.0f, 1.0f));
}

// Set -------------------------------------------------------------------------

NumberFXSet::~NumberFXSet() { m_Number.Release(); }

// Drops live numbers without reporting them, and leaves m_ActiveCount and m_LastSlot alone; Load
// zeroes both right after the call.
int32_t NumberFXSet::SetSlots(int32_t count) {
  count = std::max(count, 0);
  m_Entries.clear();
  m_Entries.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) m_Entries.push_back(std::make_unique<NumberFXEntry>(this));
  return count;
}

int32_t NumberFXSet::Load(const std::string& file, int32_t slots) {
  m_Entries.clear();
  m_Number.Load(file);
  const int32_t count = SetSlots(slots);
  m_ActiveCount = 0;
  m_LastSlot = 0;
  return count;
}

void NumberFXSet::StartEntry(NumberFXEntry& entry, int32_t value, const math::Vec2& start, const math::Vec2& end) {
  entry.Start(value, ui::UINumber::GlyphCount(value, true), start, end, m_Duration, m_Fade);
}

bool NumberFXSet::AddNumber(int32_t value, const math::Vec2& start, const math::Vec2& end, uint32_t colour,
                            float duration, bool fade, int32_t mode) {
  if (m_ActiveCount >= static_cast<int32_t>(m_Entries.size())) {
    KL3_LOG(MSG_ERROR, "NumberFXSet: no free slots left");
    return false;
  }
  // StartEntry reads the life and the fade from the set, so they must be stored before it runs.
  m_Duration = duration;
  m_Fade = fade;
  if (!(duration > 0.0f)) {
    // A number without a life would stay counted as alive in a free slot,
    // so it is over at once.
    if (m_Owner) m_Owner->OnNumberDone(value);
    return true;
  }
  const int32_t count = static_cast<int32_t>(m_Entries.size());
  int32_t found = -1;
  // The search begins at the slot used last and wraps round: with 4 slots and m_LastSlot = 2 it
  // tries 2, 3, 0, 1.
  for (int32_t i = m_LastSlot; i < count && found < 0; ++i)
    if (m_Entries[static_cast<size_t>(i)]->IsFree()) found = i;
  for (int32_t i = 0; i < m_LastSlot && found < 0; ++i)
    if (m_Entries[static_cast<size_t>(i)]->IsFree()) found = i;
  if (found < 0) return false;
  NumberFXEntry& entry = *m_Entries[static_cast<size_t>(found)];
  entry.m_Colour = colour;
  entry.m_Mode = mode;
  entry.m_HoldTime = m_HoldTime;
  StartEntry(entry, value, start, end);
  ++m_ActiveCount;
  m_LastSlot = found;
  return true;
}

void NumberFXSet::Tick(float dt) {
  if (m_Entries.empty() || m_ActiveCount == 0) return;
  for (const std::unique_ptr<NumberFXEntry>& entry : m_Entries) {
    // The owner is told from inside Update, before the count drops, so a number added by its
    // handler is still refused if the pool was full. The handler must not rebuild the pool, as
    // this loop is walking it.
    if (!entry->IsFree() && entry->Update(dt)) --m_ActiveCount;
  }
}

void NumberFXSet::Render(const math::Vec2& camera, float zoom) {
  if (m_Entries.empty() || m_ActiveCount == 0) return;
  m_Number.BindImage();
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  const math::Vec2 digit = m_Number.GetGlyphSize();
  int32_t count = 0;
  for (const std::unique_ptr<NumberFXEntry>& entry : m_Entries) {
    if (entry->IsFree()) continue;
    // Draws what is queued when the next number could reach the limit. The test on count avoids an
    // empty draw.
    if (count > 0 && count + entry->m_GlyphCount * ui::UINumber::kVerticesPerGlyph >= kBatchVertices) {
      Draw(vertices, count);
      count = 0;
    }
    // Growth runs evenly from 1 to m_Growth over the life: an m_Growth of 2 gives 1.5 at the
    // halfway point.
    const float growth = 1.0f + entry->Progress() * (m_Growth - 1.0f);
    const math::Vec2 size = digit * (entry->m_Scale * growth * zoom);
    const math::Vec2 screen = (entry->m_Position - digit - camera) * zoom;
    if (screen.x + size.x < 0.0f || screen.y + size.y < 0.0f || screen.x > 1.0f || screen.y > 1.0f) continue;
    count += m_Number.BuildVertices(entry->m_Value, screen, true, vertices + count, kBatchVertices - count,
                                    entry->DrawColour(), size);
  }
  Draw(vertices, count);
}

}  // namespace vfx
