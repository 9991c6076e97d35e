/*
 * Arranges cards in a strip by a position counted in cards, glides them into place, draws them and
 * finds the card under a point. VFXScrollData::Tick moves the current position toward the target
 * and hands it to each card; UpdateShape turns it into a side and four target corners, and the
 * card's own Tick then moves the real corners after them. Drawing, GetCurrentIndex and HitTest
 * read what those steps left behind, so a new position shows only after the next Tick. The strip
 * owns its cards and relies on a card's index being its place in m_Entries.
 */
#include "engine/vfx/vfx_scroll_data.h"

#include <algorithm>
#include <cmath>

#include "engine/dd/manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/tr_sprite.h"

namespace vfx {

namespace {

constexpr int32_t kTriangleList = 3;

// Moves toward the target by at most the step, landing on it when nearer.
math::Vec2 Approach(const math::Vec2& from, const math::Vec2& to, float step) {
  const math::Vec2 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // The second test keeps the division below defined when the points coincide and the step is
  // negative. From (0, 0) to (3, 4) with a step of 1 the length is 5, so the result is (0.6, 0.8).
  if (length <= step || length <= 0.0f) return to;
  return from + d * (step / length);
}

uint32_t SideColour(int32_t side, uint32_t alpha) {
  const uint32_t rgb = side == VFXScrollEntry::eSide::Right   ? 0x00FF00u
                       : side == VFXScrollEntry::eSide::Front ? 0xFFFFFFu
                                                              : 0xFF0000u;
  return (alpha << 24) | rgb;
}

// Where a point lands on the back buffer under the strip's offset and scale.
math::Vec2 ToScreen(const math::Vec2& p, const math::Vec2& offset, float scale) {
  // The offset comes off before scaling, so the point at the offset stays at the top left at every
  // scale; the pixel offset is added last and is not scaled.
  const GraphicsScreen& s = Graphics::Screen();
  return math::Vec2(static_cast<float>(s.m_PixelOffsetX) + scale * (p.x - offset.x) * static_cast<float>(s.m_Width),
                    static_cast<float>(s.m_PixelOffsetY) + scale * (p.y - offset.y) * static_cast<float>(s.m_Height));
}

}  // namespace

// --- cards ---

void VFXScrollEntry::Render(const math::Vec2& offset, float scale) {
  math::Vec2 mirror[kCorners];
  GetReflection(mirror);
  dd::Manager& dd = dd::Manager::Instance();
  auto outline = [&](const math::Vec2* q, uint32_t colour) {
    for (int32_t i = 0; i < kCorners; ++i) {
      dd.AddLine2D((q[i] - offset) * scale, (q[(i + 1) % kCorners] - offset) * scale, colour, false);
    }
  };
  outline(m_Corners, SideColour(m_Side, 0xFFu));
  outline(mirror, SideColour(m_Side, 0x32u));
}

void VFXScrollEntry::Tick(float dt) {
  // The step is a distance in screen units, the same for all four corners, so a corner with a
  // shorter way arrives first and the card changes shape as it glides. Without an owner the step
  // is 0 and the corners stay where they are.
  const float step = (m_Owner ? m_Owner->m_CornerSpeed : 0.0f) * dt;
  for (int32_t i = 0; i < kCorners; ++i) m_Corners[i] = Approach(m_Corners[i], m_TargetCorners[i], step);
}

void VFXScrollEntry::SetIndex(int32_t index) {
  m_Index = index;
  UpdateShape();
}

void VFXScrollEntry::SetPosition(float position) {
  m_Position = position;
  UpdateShape();
}

// Only the side and the target corners change here. The side switches at once, so the draw order
// can change while the real corners are still on their way.
void VFXScrollEntry::UpdateShape() {
  if (!m_Owner) return;
  const VFXScrollData& strip = *m_Owner;
  const float p = m_Position;
  int32_t n = 0;
  float f = 0.0f;
  if (strip.m_PartialMovement) {
    // The next card takes the front once the fraction passes about 0.67, and f slides the whole
    // strip by the rest. Position 2.5 gives n = 2 and f = 0.5; position 2.7 gives n = 3 and f =
    // -0.3.
    n = static_cast<int32_t>(std::trunc(p + 0.33f));
    f = p - static_cast<float>(n);
  } else {
    // With whole cards the strip never shifts sideways. Going from 2 up to 3 the front card
    // changes on arrival, while going from 3 down to 2 it changes as soon as the position drops
    // below 3.
    n = static_cast<int32_t>(std::trunc(p));
  }
  const float W = strip.m_CardSize.x, H = strip.m_CardSize.y, s = strip.m_Step;
  const math::Vec2 centre =
      strip.m_AreaStart + (strip.m_AreaEnd - strip.m_AreaStart) * 0.5f + math::Vec2(s * f, 0.0f);
  const float r = static_cast<float>(n - m_Index);
  const float sw = strip.m_SideWidthScale * W, sh = strip.m_SideHeightScale * H;
  // The inset centres the short edge on the tall one: with H = 0.4 and a height scale of 0.5 the
  // short edge runs from 0.1 to 0.3.
  const float inset = (H - sh) * 0.5f, far = sh + inset;
  math::Vec2* t = m_TargetCorners;
  if (n == m_Index) {
    m_Side = eSide::Front;
    const math::Vec2 tl = centre - math::Vec2(W * 0.5f, H * 0.5f);
    t[0] = tl, t[1] = tl + math::Vec2(0.0f, H), t[2] = tl + math::Vec2(W, H), t[3] = tl + math::Vec2(W, 0.0f);
  } else if (n < m_Index) {
    // Cards with a higher index than the front one have a negative r and stand to its left, one
    // step further out per card. Their tall edge is the outer one.
    m_Side = eSide::Left;
    const math::Vec2 P = centre + math::Vec2(-W * 0.5f, -H * 0.5f) + math::Vec2(s * r, 0.0f);
    t[0] = P, t[1] = P + math::Vec2(0.0f, H), t[2] = P + math::Vec2(sw, far), t[3] = P + math::Vec2(sw, inset);
  } else {
    // The mirror case: the tall edge is on the right. At a width scale of 0.5 the card one place
    // away spans s to s + W/2 from the centre, matching -s - W/2 to -s on the left.
    m_Side = eSide::Right;
    const math::Vec2 P = centre + math::Vec2(0.0f, -H * 0.5f) + math::Vec2(s * r, 0.0f);
    t[0] = P + math::Vec2(0.0f, inset), t[1] = P + math::Vec2(0.0f, far), t[2] = P + math::Vec2(sw, H),
    t[3] = P + math::Vec2(sw, 0.0f);
  }
}

bool VFXScrollEntry::Contains(const math::Vec2& point) const {
  const float top = std::min(m_Corners[0].y, m_Corners[3].y);
  const float bottom = std::max(m_Corners[1].y, m_Corners[2].y);
  return point.x >= m_TargetCorners[0].x && point.x <= m_TargetCorners[2].x && point.y >= top && point.y <= bottom;
}

void VFXScrollEntry::GetReflection(math::Vec2 out[kCorners]) const {
  const math::Vec2 b = m_Corners[1] + m_ReflectionOffset;
  const math::Vec2 c = m_Corners[2] + m_ReflectionOffset;
  // The result is upside down on screen: points 1 and 2 lie just under the card and points 0 and 3
  // furthest below. A left edge from 0.2 to 0.6 with an offset of 0.01 puts point 1 at 0.61 and
  // point 0 at 1.01, so a picture drawn from 0 to 1 appears flipped.
  out[0] = b + math::Vec2(0.0f, m_Corners[1].y - m_Corners[0].y);
  out[1] = b;
  out[2] = c;
  out[3] = c + math::Vec2(0.0f, m_Corners[2].y - m_Corners[3].y);
}

VFXScrollImageEntry::VFXScrollImageEntry(VFXScrollData* owner, const std::string& name)
    : VFXScrollEntry(owner), m_ImageName(name) {
  m_ReflectionOffset = math::Vec2(0.0f, 10.0f * ui::OnePixel().y);
  m_Image.Set(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

void VFXScrollImageEntry::Tick(float dt) {
  VFXScrollEntry::Tick(dt);
  m_Image.Tick(dt);
}

bool VFXScrollImageEntry::IsOnScreen(const math::Vec2& offset, float scale) const {
  for (const math::Vec2& c : m_Corners) {
    const math::Vec2 m = (c - offset) * scale;
    if (m.x >= 0.0f && m.x <= 1.0f && m.y >= 0.0f && m.y <= 1.0f) return true;
  }
  // A card wider than the screen can have all its corners outside, for example from -0.2 to 1.3,
  // and still be seen. Height plays no part in this test.
  const float left = (m_Corners[0].x - offset.x) * scale, right = (m_Corners[2].x - offset.x) * scale;
  return left < 0.0f && right > 0.0f;
}

void VFXScrollImageEntry::Render(const math::Vec2& offset, float scale) {
  if (!IsOnScreen(offset, scale) || !HasImage()) return;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  // The grid's shape is constant, so one index list is built on first use and shared by all image
  // cards.
  static uint16_t indices[kIndexCount];
  static bool built = false;
  if (!built) {
    int32_t at = 0;
    for (int32_t k = 0; k + 1 < kGridRows; ++k) {
      for (int32_t j = 0; j + 1 < kGridColumns; ++j) {
        const auto q = static_cast<uint16_t>(k * kGridColumns + j);
        // The offsets 4 and 5 are the vertex below and the one below to the right, which holds for
        // four columns only; a change of kGridColumns must change them too. The first cell gives
        // 0, 5, 4 and 0, 1, 5.
        const uint16_t tri[6] = {q, static_cast<uint16_t>(q + 5), static_cast<uint16_t>(q + 4),
                                 q, static_cast<uint16_t>(q + 1), static_cast<uint16_t>(q + 5)};
        for (uint16_t i : tri) indices[at++] = i;
      }
    }
    built = true;
  }
  math::Vec2 tl, br;
  m_Image.GetTexRect(&tl, &br);
  const math::Vec2 texSize = br - tl;
  // A side card is a trapezoid, and with a constant w two large triangles would visibly bend its
  // picture along the diagonal; small cells keep that error low.
  Vertex2D vertices[kGridRows * kGridColumns];
  // Rows run from the first pair of points to the second on each side.
  auto grid = [&](const math::Vec2& leftFrom, const math::Vec2& leftTo, const math::Vec2& rightFrom,
                  const math::Vec2& rightTo, bool faded) {
    for (int32_t k = 0; k < kGridRows; ++k) {
      const float v = static_cast<float>(k) / static_cast<float>(kGridRows - 1);
      const math::Vec2 L = leftFrom + (leftTo - leftFrom) * v;
      const math::Vec2 R = rightFrom + (rightTo - rightFrom) * v;
      uint32_t colour = 0xFFFFFFFFu;
      if (faded) {
        const auto grey = static_cast<uint32_t>(std::lround(255.0f * static_cast<float>(kGridRows - k) / 20.0f));
        colour = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
      }
      for (int32_t j = 0; j < kGridColumns; ++j) {
        const float u = static_cast<float>(j) / static_cast<float>(kGridColumns - 1);
        const math::Vec2 screen = ToScreen(L + (R - L) * u, offset, scale);
        Vertex2D& out = vertices[k * kGridColumns + j];
        out = Vertex2D{screen.x, screen.y, 0.0f, 1.0f, colour, tl.x + u * texSize.x, tl.y + v * texSize.y};
      }
    }
  };
  grid(m_Corners[0], m_Corners[1], m_Corners[3], m_Corners[2], false);
  BindTexture();
  // The card must be drawn before the next call of grid, which fills the same vertex array with
  // the mirror image.
  graphics->DrawIndexVertex2D(vertices, kGridRows * kGridColumns, indices, kIndexCount, kTriangleList);
  math::Vec2 mirror[kCorners];
  GetReflection(mirror);
  grid(mirror[0], mirror[1], mirror[3], mirror[2], true);
  BindTexture();
  graphics->DrawIndexVertex2D(vertices, kGridRows * kGridColumns, indices, kIndexCount, kTriangleList);
}

// --- the strip ---

VFXScrollData::VFXScrollData() {
  // The sizes are taken from the pixel size at construction; a later change of that size does not
  // reach them.
  const math::Vec2 px = ui::OnePixel();
  m_Step = 200.0f * px.x;
  m_CardSize = math::Vec2(512.0f * px.x, 512.0f * px.y);
}

VFXScrollData::~VFXScrollData() { Clear(); }

void VFXScrollData::Clear() {
  // Deletes the cards themselves, so pointers kept from m_Entries or GetDrawOrder are dead
  // afterwards.
  for (VFXScrollEntry* e : m_Entries) delete e;
  m_Entries.clear();
}

void VFXScrollData::AddEntry(VFXScrollEntry* entry) {
  if (!entry) return;
  // The owner has to be set before SetIndex, because UpdateShape does nothing without one. The
  // count is read before the card is stored, so the first card gets index 0.
  entry->m_Owner = this;
  entry->SetIndex(GetCount());
  m_Entries.push_back(entry);
}

void VFXScrollData::AddImage(const std::string& name) { AddEntry(new VFXScrollImageEntry(this, name)); }

void VFXScrollData::SetPosition(float position, bool immediate) {
  if (immediate) {
    m_CurrentPosition = m_TargetPosition = position;
  } else {
    // Rounds up, so 2.3 aims at card 3. An immediate position is taken as given, without rounding.
    m_TargetPosition = m_PartialMovement ? position : std::ceil(position);
  }
}

int32_t VFXScrollData::GetCurrentIndex() const {
  for (const VFXScrollEntry* e : m_Entries) {
    if (e->m_Side == VFXScrollEntry::eSide::Front) return e->m_Index;
  }
  return -1;
}

int32_t VFXScrollData::HitTest(const math::Vec2& point) const {
  const int32_t current = GetCurrentIndex();
  // The front card is drawn over its neighbours, so it is asked first where they overlap.
  if (current >= 0 && current < GetCount() && m_Entries[static_cast<size_t>(current)]->Contains(point)) return current;
  for (const VFXScrollEntry* e : m_Entries) {
    if (e->Contains(point)) return e->m_Index;
  }
  return -1;
}

void VFXScrollData::Tick(float dt) {
  const float a = m_PositionSpeed * dt;
  const float gap = m_TargetPosition - m_CurrentPosition;
  // Lands on the target when the step would pass it. At a speed of 5 and a dt of 0.1 the step is
  // half a card.
  if (a > std::fabs(gap)) {
    m_CurrentPosition = m_TargetPosition;
  } else {
    m_CurrentPosition += gap > 0.0f ? a : -a;
  }
  for (VFXScrollEntry* e : m_Entries) {
    // The position goes in before the card ticks, so the corners already move toward this frame's
    // targets.
    e->SetPosition(m_CurrentPosition);
    e->Tick(dt);
  }
}

std::vector<VFXScrollEntry*> VFXScrollData::GetDrawOrder() const {
  std::vector<VFXScrollEntry*> order;
  VFXScrollEntry* front = nullptr;
  // Right-hand cards have indices below the front one, the lowest furthest out, so they are taken
  // forwards and the left-hand ones backwards. Five cards with card 2 in front give 0, 1, 4, 3, 2,
  // so nearer cards cover those further out.
  for (VFXScrollEntry* e : m_Entries) {
    if (e->m_Side == VFXScrollEntry::eSide::Right) order.push_back(e);
  }
  for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
    if ((*it)->m_Side == VFXScrollEntry::eSide::Left) order.push_back(*it);
  }
  for (VFXScrollEntry* e : m_Entries) {
    if (e->m_Side == VFXScrollEntry::eSide::Front) front = e;
  }
  if (front) order.push_back(front);
  return order;
}

void VFXScrollData::Render(const math::Vec2& offset, float scale) {
  for (VFXScrollEntry* e : GetDrawOrder()) e->Render(offset, scale);
}

}  // namespace vfx
