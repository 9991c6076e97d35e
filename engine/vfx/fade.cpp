/*
 * Turns a progress value into textured quads. Render takes fresh quads (a default one for the flat
 * fades, copies of the layout built in the constructor for the others), lets the subclass's Update
 * place, size and fade them, and passes them to DrawQuad, which clips to the unit square and
 * draws. No result is carried over between draws, so progress may jump or run backwards. The named
 * kinds come from a table that fills the factory on first use.
 */
#include "engine/vfx/fade.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/graphics.h"

namespace vfx {

using math::Vec2;

namespace {

constexpr int32_t kTriangleList = 3;
constexpr size_t kScratchQuads = 900;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
Vec2 Clamp01(const Vec2& v) { return Vec2(Clamp01(v.x), Clamp01(v.y)); }
Vec2 Mul(const Vec2& a, const Vec2& b) { return Vec2(a.x * b.x, a.y * b.y); }
Vec2 Div(const Vec2& a, const Vec2& b) { return Vec2(a.x / b.x, a.y / b.y); }

// Packs the alpha into the top byte above white: 0.5 gives 127.5, rounded to 128, so 0x80FFFFFF.
uint32_t White(float alpha) {
  const uint32_t a = static_cast<uint32_t>(std::lround(Clamp01(alpha) * 255.0f));
  return (a << 24) | 0x00FFFFFFu;
}

// Shared by every quads fade, so drawing allocates nothing after the first use.
std::vector<FadeQuad>& Scratch() {
  // The contents last until the next quads fade is drawn, so no reference into the buffer may be
  // kept.
  static std::vector<FadeQuad> s_Scratch;
  if (s_Scratch.capacity() < kScratchQuads) s_Scratch.reserve(kScratchQuads);
  return s_Scratch;
}

enum Kind { kAlpha, kZoom, kSlide, kPan, kCurtain, kSlice, kBox };

// A creator receives just columns and rows, so the other constructor arguments are fixed here as
// template parameters. A to D depend on the kind: horizontal and vertical direction for slide and
// pan; orientation and order for the curtain; orientation, order and movement for slices; column
// order, row order, by rows and out for boxes.
template <int K, int A = 0, int B = 0, int C = 0, int D = 0>
Fade* Make(int columns, int rows) {
  if constexpr (K == kAlpha) return new AlphaFade(columns, rows);
  if constexpr (K == kZoom) return new ZoomFade(columns, rows);
  if constexpr (K == kSlide) return new SlideFade(columns, rows, A, B);
  if constexpr (K == kPan) return new PanFade(columns, rows, A, B);
  if constexpr (K == kCurtain) return new CurtainFade(columns, rows, A, B);
  if constexpr (K == kSlice) return new SliceToFade(columns, rows, A, B, C);
  if constexpr (K == kBox) return new BoxSlideFade(columns, rows, A, B, C != 0, D != 0);
  return nullptr;
}

struct FadeRow {
  const char* m_Name;
  Fade::Factory::CreateFunc m_Create;
};

// Equals neither 0 nor 1, so SlideFade::Update leaves the position on that axis alone.
constexpr int N = SlideFade::kNone;
// In this order: the random pick counts along it.
const FadeRow kFades[] = {
    {"Alpha", &Make<kAlpha>},
    {"Zoom", &Make<kZoom>},
    {"SlideRight", &Make<kSlide, 0, N>},
    {"SlideLeft", &Make<kSlide, 1, N>},
    {"SlideDown", &Make<kSlide, N, 0>},
    {"SlideUp", &Make<kSlide, N, 1>},
    {"PanRight", &Make<kPan, 0, N>},
    {"PanLeft", &Make<kPan, 1, N>},
    {"PanDown", &Make<kPan, N, 0>},
    {"PanUp", &Make<kPan, N, 1>},
    {"CurtainRight", &Make<kCurtain, 0, 0>},
    {"CurtainLeft", &Make<kCurtain, 0, 1>},
    {"CurtainDown", &Make<kCurtain, 1, 0>},
    {"CurtainUp", &Make<kCurtain, 1, 1>},
    {"SliceDownRight", &Make<kSlice, 0, 0, 0>},
    {"SliceDownLeft", &Make<kSlice, 0, 1, 0>},
    {"SliceDownRandom", &Make<kSlice, 0, 2, 0>},
    {"SliceUpRight", &Make<kSlice, 0, 0, 1>},
    {"SliceUpLeft", &Make<kSlice, 0, 1, 1>},
    {"SliceUpRandom", &Make<kSlice, 0, 2, 1>},
    {"SliceCrossRight", &Make<kSlice, 0, 0, 3>},
    {"SliceCrossLeft", &Make<kSlice, 0, 1, 3>},
    {"SliceRightDown", &Make<kSlice, 1, 0, 0>},
    {"SliceRightUp", &Make<kSlice, 1, 1, 0>},
    {"SliceRightRandom", &Make<kSlice, 1, 2, 0>},
    {"SliceLeftDown", &Make<kSlice, 1, 0, 1>},
    {"SliceLeftUp", &Make<kSlice, 1, 1, 1>},
    {"SliceLeftRandom", &Make<kSlice, 1, 2, 1>},
    {"SliceCrossDown", &Make<kSlice, 1, 0, 3>},
    {"SliceCrossUp", &Make<kSlice, 1, 1, 3>},
    {"BoxRight", &Make<kBox, 0, 0, 0, 0>},
    {"BoxLeft", &Make<kBox, 1, 0, 0, 0>},
    {"BoxDown", &Make<kBox, 0, 0, 1, 0>},
    {"BoxUp", &Make<kBox, 0, 1, 1, 0>},
    {"BoxOutRight", &Make<kBox, 0, 0, 0, 1>},
    {"BoxOutLeft", &Make<kBox, 1, 0, 0, 1>},
    {"BoxOutDown", &Make<kBox, 0, 0, 1, 1>},
    {"BoxOutUp", &Make<kBox, 0, 1, 1, 1>},
};

}  // namespace

// --- quads ---

void FadeQuad::SetAlpha(float alpha) {
  const float a = Clamp01(alpha);
  // With a single alpha DrawQuad reads entry 0 alone; a fade that wants separate corners must
  // clear the flag before it calls this.
  if (m_SingleAlpha) {
    m_Alpha[0] = a;
  } else {
    std::fill(std::begin(m_Alpha), std::end(m_Alpha), a);
  }
}

// The pivot is a fraction of the quad, not a point of the rectangle: scaling a unit quad at 0 by
// 0.5 about 0.5 gives position 0.25 and size 0.5. The texture range stays, so the picture scales
// along.
void FadeQuad::ScaleAbout(const Vec2& scale, const Vec2& pivot) {
  const Vec2 size = Mul(scale, m_Size);
  m_Position += Mul(pivot, m_Size - size);
  m_Size = size;
}

// --- registry ---

Fade::Factory& Fade::GetFactory() {
  // The lambda runs once, on the first call, so the table is registered a single time; the factory
  // inside it is static and outlives the call.
  static Factory* s_Factory = [] {
    static Factory factory;
    for (const FadeRow& row : kFades) factory.Register(row.m_Name, row.m_Create, false);
    return &factory;
  }();
  return *s_Factory;
}

Fade* Fade::Create(const std::string& name, int columns, int rows) { return GetFactory().Create(name, columns, rows); }

Fade* Fade::CreateRandom(int columns, int rows) {
  const Factory& factory = GetFactory();
  const uint32_t count = factory.Count();
  // Also keeps the modulo below from dividing by zero.
  if (count == 0) return nullptr;
  return factory.CreateAt(static_cast<uint32_t>(std::rand()) % count, columns, rows);
}

bool Fade::DrawQuad(const FadeQuad& quad, const Vec2& position, const Vec2& size, const Vec2& texStart,
                    const Vec2& texEnd) {
  const Vec2& p = quad.m_Position;
  const Vec2& s = quad.m_Size;
  // Must come before the division by the size further down; boxes and strips that have not started
  // to open have size 0 and end here.
  if (s.x <= 0.0f || s.y <= 0.0f) return false;
  if (p.x > 1.0f || p.y > 1.0f || p.x + s.x < 0.0f || p.y + s.y < 0.0f) return false;
  const int32_t alphas = quad.m_SingleAlpha ? 1 : 4;
  if (std::none_of(quad.m_Alpha, quad.m_Alpha + alphas, [](float a) { return a > 0.0f; })) return false;
  Graphics* graphics = Graphics::Instance();
  if (graphics == nullptr) return false;

  const Vec2 start = Clamp01(p), end = Clamp01(p + s);
  Vec2 from = start, to = end;
  // A window uses its visible unit coordinates directly as texture coordinates, so the image
  // stands still. Take a unit piece at x = -0.5, visible from 0 to 0.5: as a window it shows the
  // left half of the image, otherwise texture 0.5 to 1, the right half, as if the image had moved.
  if (!quad.m_WindowMode) {
    // The part cut off takes its share of the piece's own texture with it, so
    // a piece bigger than its picture is magnified, not squeezed.
    const Vec2 perUnit = Div(quad.m_TexEnd - quad.m_TexStart, s);
    from = quad.m_TexStart + Mul(start - p, perUnit);
    to = quad.m_TexEnd - Mul(p + s - end, perUnit);
  }
  const Vec2 texSize = texEnd - texStart;
  const Vec2 uv0 = texStart + Mul(texSize, from), uv1 = texStart + Mul(texSize, to);
  const Vec2 at = position + Mul(size, start), extent = Mul(size, end - start);

  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  const uint32_t count =
      quad.m_SingleAlpha
          ? Graphics::BuildQuad(vertices, at, extent, uv0, uv1, White(quad.m_Alpha[0]))
          : Graphics::BuildQuadColors(vertices, at, extent, uv0, uv1, White(quad.m_Alpha[0]), White(quad.m_Alpha[1]),
                                      White(quad.m_Alpha[2]), White(quad.m_Alpha[3]));
  graphics->DrawVertex2D(vertices, count, kTriangleList);
  return true;
}

// --- flat fades ---

void BaseFlatFade::Render(float progress, const Vec2& position, const Vec2& size, const Vec2& texStart,
                          const Vec2& texEnd) {
  FadeQuad quad;
  Update(progress, quad);
  DrawQuad(quad, position, size, texStart, texEnd);
}

void AlphaFade::Update(float progress, FadeQuad& quad) { quad.SetAlpha(progress); }

void ZoomFade::Update(float progress, FadeQuad& quad) {
  quad.m_WindowMode = false;
  // At progress 0.5 the scale is 1.5 and the quad starts at -0.25; clipping then leaves the
  // texture from 1/6 to 5/6 filling the rectangle.
  quad.ScaleAbout(Vec2(2.0f - progress, 2.0f - progress), Vec2(0.5f, 0.5f));
  quad.SetAlpha(progress);
}

void SlideFade::Update(float progress, FadeQuad& quad) {
  // The movement is over at half the progress: at 0.25, coming from the left, b is 0.5 and x is
  // -0.5. The second half just brings up the leading edge.
  const float b = Clamp01(2.0f * progress);
  if (m_Horizontal == 0) quad.m_Position.x = b - 1.0f;
  if (m_Horizontal == 1) quad.m_Position.x = 1.0f - b;
  if (m_Vertical == 0) quad.m_Position.y = b - 1.0f;
  if (m_Vertical == 1) quad.m_Position.y = 1.0f - b;
  quad.m_SingleAlpha = false;
  // Writes all four corners, so it has to precede the edge values below, which replace two of
  // them.
  quad.SetAlpha(2.0f * progress);
  // The leading edge comes in soft.
  const float edge = Clamp01(2.0f * progress - 1.0f);
  // The leading edge lies opposite the side the window comes from: from the left it is the right
  // side, corners 1 and 2. At progress 0.75 its alpha is 0.5 while the other corners are at 1.
  if (m_Horizontal == 0) quad.m_Alpha[1] = quad.m_Alpha[2] = edge;
  if (m_Horizontal == 1) quad.m_Alpha[0] = quad.m_Alpha[3] = edge;
  if (m_Vertical == 0) quad.m_Alpha[2] = quad.m_Alpha[3] = edge;
  if (m_Vertical == 1) quad.m_Alpha[0] = quad.m_Alpha[1] = edge;
  quad.m_WindowMode = true;
}

void PanFade::Update(float progress, FadeQuad& quad) {
  SlideFade::Update(progress, quad);
  // Has to follow the slide's Update, which sets the flag.
  quad.m_WindowMode = false;
}

// --- quads fades ---

void BaseQuadsFade::Render(float progress, const Vec2& position, const Vec2& size, const Vec2& texStart,
                           const Vec2& texEnd) {
  std::vector<FadeQuad>& scratch = Scratch();
  // Curtains and boxes scale the quads they are given, so starting from the previous result would
  // shrink them further with every draw.
  scratch.assign(m_Quads.begin(), m_Quads.end());
  Update(progress, scratch);
  for (const FadeQuad& quad : scratch) DrawQuad(quad, position, size, texStart, texEnd);
}

BaseSliceFade::BaseSliceFade(int columns, int rows, int32_t orientation, int32_t order)
    : BaseQuadsFade(columns, rows), m_Orientation(orientation), m_Order(order) {
  // At least two strips, because StripTime divides by n - 1.
  const int32_t n = std::max(orientation == 1 ? rows : columns, 2);
  std::vector<int32_t> place(static_cast<size_t>(n));
  // Index k is the turn in which a strip moves, place[k] where it stands. With four strips in
  // decreasing order place is 3, 2, 1, 0, so the strip at 0.75 moves first.
  for (int32_t k = 0; k < n; ++k) place[static_cast<size_t>(k)] = order == 1 ? n - 1 - k : k;
  if (order == 2) {
    // Swapping keeps place a permutation, so the strips still cover the rectangle without gaps; n
    // - j is at least 1, which keeps the modulo valid.
    for (int32_t j = 0; j < n; ++j) std::swap(place[static_cast<size_t>(j)], place[static_cast<size_t>(std::rand() % (n - j))]);
  }
  m_Quads.resize(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    FadeQuad& quad = m_Quads[static_cast<size_t>(k)];
    const float at = static_cast<float>(place[static_cast<size_t>(k)]) / static_cast<float>(n);
    const float width = 1.0f / static_cast<float>(n);
    quad.m_Position = orientation == 1 ? Vec2(0.0f, at) : Vec2(at, 0.0f);
    quad.m_Size = orientation == 1 ? Vec2(1.0f, width) : Vec2(width, 1.0f);
    // The texture range equals the resting place, so the pieces join into the whole image once
    // they are all home.
    quad.m_TexStart = quad.m_Position;
    quad.m_TexEnd = quad.m_Position + quad.m_Size;
  }
}

// A strip takes half of the progress, and the starts are spread over the other half: the first
// runs from 0 to 0.5, the last from 0.5 to 1. Strip 2 of 5 at progress 0.5 gives 1 - 2/4 = 0.5.
// Needs n of at least 2.
float BaseSliceFade::StripTime(float progress, int32_t k, int32_t n) {
  return Clamp01(2.0f * progress - static_cast<float>(k) / static_cast<float>(n - 1));
}

void CurtainFade::Update(float progress, std::vector<FadeQuad>& quads) {
  const int32_t n = static_cast<int32_t>(quads.size());
  for (int32_t k = 0; k < n; ++k) {
    FadeQuad& quad = quads[static_cast<size_t>(k)];
    const float t = StripTime(progress, k, n);
    quad.m_WindowMode = true;
    // References, so that the same steps below work on either axis.
    float& extent = m_Orientation == 1 ? quad.m_Size.y : quad.m_Size.x;
    float& at = m_Orientation == 1 ? quad.m_Position.y : quad.m_Position.x;
    const float opened = t * extent;
    // Uses the full extent, so it must run before the extent is overwritten. A strip 0.25 wide at
    // 0.5 with t = 0.5 opens to 0.125 and moves to 0.5625, keeping its middle.
    at += 0.5f * (extent - opened);
    extent = opened;
    quad.SetAlpha(t);
  }
}

void SliceToFade::Update(float progress, std::vector<FadeQuad>& quads) {
  const int32_t n = static_cast<int32_t>(quads.size());
  for (int32_t k = 0; k < n; ++k) {
    FadeQuad& quad = quads[static_cast<size_t>(k)];
    const float t = StripTime(progress, k, n);
    quad.SetAlpha(t);
    // Alternation goes by turn k, not by place: even turns come from the far side. At t = 0.25 a
    // strip stands at 0.75 or -0.75, and at t = 1 both forms give 0.
    const bool fromFar = m_Movement == 1 || (m_Movement == 3 && k % 2 == 0);
    (m_Orientation == 1 ? quad.m_Position.x : quad.m_Position.y) = fromFar ? 1.0f - t : t - 1.0f;
  }
}

BaseBoxFade::BaseBoxFade(int columns, int rows, int32_t columnOrder, int32_t rowOrder)
    : BaseQuadsFade(columns, rows),
      m_BoxColumns(std::max(columns, 2)),
      m_BoxRows(std::max(rows, 2)),
      m_ColumnOrder(columnOrder),
      m_RowOrder(rowOrder) {
  // Two or more each way, because BoxSlideFade divides by the count less one.
  const int32_t c = m_BoxColumns, r = m_BoxRows;
  m_Quads.resize(static_cast<size_t>(c * r));
  for (int32_t i = 0; i < r; ++i) {
    for (int32_t j = 0; j < c; ++j) {
      FadeQuad& quad = m_Quads[static_cast<size_t>(j + i * c)];
      // The order moves the box, not its index: with four columns in decreasing order, index 0
      // stands at x = 0.75. Index order therefore remains the order of movement.
      const float x = static_cast<float>(columnOrder == 1 ? c - 1 - j : j) / static_cast<float>(c);
      const float y = static_cast<float>(rowOrder == 1 ? r - 1 - i : i) / static_cast<float>(r);
      quad.m_Position = Vec2(x, y);
      quad.m_Size = Vec2(1.0f / static_cast<float>(c), 1.0f / static_cast<float>(r));
      quad.m_TexStart = quad.m_Position;
      quad.m_TexEnd = quad.m_Position + quad.m_Size;
    }
  }
}

void BoxSlideFade::Update(float progress, std::vector<FadeQuad>& quads) {
  const int32_t c = m_BoxColumns;
  const int32_t g = m_ByRows ? m_BoxRows : m_BoxColumns;
  for (size_t index = 0; index < quads.size(); ++index) {
    // Undoes the numbering of the constructor, column + row x columns; the two must change
    // together.
    const int32_t j = static_cast<int32_t>(index) % c, i = static_cast<int32_t>(index) / c;
    // The timing of StripTime, with a whole column or row sharing one turn. In a grid of 4 columns
    // by 3 rows, index 6 is column 2, row 1; by columns at progress 0.5 it gets 1 - 2/3 = 1/3.
    const float h = Clamp01(2.0f * progress - static_cast<float>(m_ByRows ? i : j) / static_cast<float>(g - 1));
    // Both ways end at scale 1: at h = 0.25 a growing box has 0.25 and a shrinking one 1.75. While
    // larger than 1 the boxes overlap, and later indices are drawn after earlier ones.
    const float scale = m_Out ? 2.0f - h : h;
    FadeQuad& quad = quads[index];
    quad.ScaleAbout(Vec2(scale, scale), Vec2(0.5f, 0.5f));
    quad.SetAlpha(h);
  }
}

}  // namespace vfx
