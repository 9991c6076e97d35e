/*
 * Shows short texts from a fixed pool of slots, each with its own clock. AddText fills a free slot
 * and measures the text, Tick runs the clocks and frees slots whose time is up, and Render draws
 * the rest. With overlap avoidance a slot starts out waiting; Render alone ends the wait, and
 * until then Tick leaves its clock alone. The active count has to match the slots' active flags,
 * as it decides whether there is any work to do.
 */
#include "engine/vfx/simple_text_sfx.h"

#include <algorithm>

#include "engine/lang/strman.h"
#include "engine/render/font.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/util/utf8.h"

namespace vfx {

namespace {

// Laid out in a box of the whole screen, so that a short text never wraps.
const math::Vec2 kTextBox(1.0f, 1.0f);

// The edges count as inside, so boxes that merely touch at a corner overlap.
bool Inside(const math::Vec2& p, const math::Vec2& min, const math::Vec2& max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

}  // namespace

SimpleTextSFX::SimpleTextSFX(EffectMan* owner, const std::string& fontName, float displayTime, int32_t slotCount,
                             bool floating, bool avoidOverlap)
    : SFXSet(owner),
      m_Floating(floating),
      m_AvoidOverlap(avoidOverlap),
      m_DisplayTime(displayTime),
      m_Slots(static_cast<size_t>(std::max(slotCount, 0))),
      m_FontName(fontName) {
  m_Font = FontManager::Instance().GetFont(m_FontName);
  // Fade-in and hold times still have their defaults here; AddText sets the clock again, so later
  // changes to them reach new texts.
  for (Slot& slot : m_Slots) slot.m_Timer.m_Duration = slot.m_Timer.m_Remaining = LifeTime();
}

void SimpleTextSFX::RefreshFont() { m_Font = FontManager::Instance().GetFont(m_FontName); }

// The search starts one past the last slot handed out and wraps round: with four free slots and
// the cursor at 0 the order is 1, 2, 3, 0.
int32_t SimpleTextSFX::NextFreeSlot() {
  const int32_t count = static_cast<int32_t>(m_Slots.size());
  if (count == 0 || m_ActiveCount >= count) return -1;
  for (int32_t i = 0; i < count; ++i) {
    m_Cursor = (m_Cursor + 1) % count;
    if (!m_Slots[static_cast<size_t>(m_Cursor)].m_Active) return m_Cursor;
  }
  return -1;
}

void SimpleTextSFX::AddText(const std::u16string& text, const math::Vec2& position, uint32_t colour) {
  if (text.empty()) return;
  if (!m_Font) m_Font = FontManager::Instance().GetFont("bigfont");
  if (!m_Font) return;
  const int32_t index = NextFreeSlot();
  if (index < 0) return;
  Slot& slot = m_Slots[static_cast<size_t>(index)];
  slot.m_Active = true;
  slot.m_Waiting = m_AvoidOverlap;
  slot.m_Colour = colour;
  slot.m_Text = text;
  slot.m_Position = position;
  slot.m_Timer.m_Duration = slot.m_Timer.m_Remaining = LifeTime();
  math::Vec2 topLeft(0.0f, 0.0f), size(0.0f, 0.0f);
  // Measured once, here, because centring and the overlap test need the size on every draw.
  m_Font->GetTextSizeW(text, kTextBox, &topLeft, &size, Font::kSingleLine, nullptr);
  slot.m_Size = size;
  ++m_ActiveCount;
}

void SimpleTextSFX::AddTextByKey(const std::string& key, const math::Vec2& position, uint32_t colour) {
  if (key.empty()) return;
  std::u16string text = lang::StrMan::Instance().GetString(key, u"");
  if (text.empty()) text = util::Utf8ToWide(key);
  AddText(text, position, colour);
}

void SimpleTextSFX::Tick(float dt) {
  if (m_ActiveCount == 0) return;
  for (Slot& slot : m_Slots) {
    if (!slot.m_Active) continue;
    if (!slot.m_Waiting) slot.m_Timer.m_Remaining -= dt;
    // The test is strict, so a text with exactly 0 s left stays for another tick.
    if (slot.m_Timer.m_Remaining < 0.0f) {
      slot.m_Active = false;
      --m_ActiveCount;
    }
  }
}

math::Vec2 SimpleTextSFX::DrawPosition(const Slot& slot, float zoom) const {
  math::Vec2 p = slot.m_Position;
  // y grows downwards, so subtracting lifts the text: halfway through its life, at zoom 1 and a
  // rise of 0.1, it is 0.05 higher.
  if (m_Floating) p.y -= zoom * m_RiseDistance * slot.m_Timer.GetProgress();
  if (m_Centred) {
    p.x -= zoom * slot.m_Size.x * 0.5f;
    p.y -= zoom * slot.m_Size.y * 0.5f;
  }
  return p;
}

bool SimpleTextSFX::Overlaps(const Slot& slot, float zoom) const {
  const math::Vec2 min = DrawPosition(slot, zoom), max = min + slot.m_Size * zoom;
  for (const Slot& other : m_Slots) {
    // Waiting texts are ignored; otherwise two of them at the same spot would hold each other back
    // for good.
    if (&other == &slot || !other.m_Active || other.m_Waiting) continue;
    const math::Vec2 otherMin = DrawPosition(other, zoom), otherMax = otherMin + other.m_Size * zoom;
    if (Inside(min, otherMin, otherMax) || Inside(max, otherMin, otherMax) || Inside(otherMin, min, max) ||
        Inside(otherMax, min, max))
      return true;
  }
  return false;
}

float SimpleTextSFX::Alpha(const Slot& slot) const {
  const math::Counter& timer = slot.m_Timer;
  if (m_Mode == eMode::Linear) return m_Fade ? 1.0f - timer.GetProgress() : math::GetAlpha(slot.m_Colour);
  if (m_Mode != eMode::InHoldOut) return math::GetAlpha(slot.m_Colour);
  const float elapsed = timer.m_Remaining < 0.0f ? timer.m_Duration : timer.m_Duration - timer.m_Remaining;
  if (m_FadeInTime > 0.0f && elapsed < m_FadeInTime) return elapsed / m_FadeInTime;
  if (m_HoldTime > 0.0f && elapsed < m_FadeInTime + m_HoldTime) return 1.0f;
  // What remains here is the fade-out. With 0.2 s in, 1 s hold and 0.5 s display, 0.25 s before
  // the end gives 0.25 / 0.5 = 0.5.
  return m_DisplayTime > 0.0f ? timer.m_Remaining / m_DisplayTime : 1.0f;
}

void SimpleTextSFX::Render(const math::Vec2& camera, float zoom) {
  if (!m_Font || m_ActiveCount == 0) return;
  for (Slot& slot : m_Slots) {
    if (!slot.m_Active) continue;
    if (slot.m_Waiting) {
      if (Overlaps(slot, zoom)) continue;
      // Cleared within the loop, so waiting slots further on already see this text as shown and
      // keep clear of it.
      slot.m_Waiting = false;
    }
    // Clamped: the alpha byte would wrap round for a value just below 0.
    const uint32_t colour = math::SetAlpha(slot.m_Colour, std::clamp(Alpha(slot), 0.0f, 1.0f));
    m_Font->DrawTextW(slot.m_Text, (DrawPosition(slot, zoom) - camera) * zoom, kTextBox, Font::kSingleLine, colour);
  }
}

}  // namespace vfx
