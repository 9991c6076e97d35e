#include "engine/ui/ui_number.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"

namespace ui {

namespace sh = script::ScriptHelper;

// Where the glyphs of the strip the sizes were first drawn for start, on a
// strip 700 texels wide.
const float UINumber::kDefaultEdges[kEdgeCount] = {
    0.0f,       64.0f / 700, 111.0f / 700, 178.0f / 700, 236.0f / 700, 297.0f / 700, 357.0f / 700,
    412.0f / 700, 475.0f / 700, 530.0f / 700, 592.0f / 700, 618.0f / 700, 618.0f / 700, 0.0f};

namespace {

// The largest magnitude, 2^63, has 19 digits and 6 separators; one more for the minus.
constexpr int32_t kMaxGlyphs = 26;

// Glyphs least significant first; the count is returned. The magnitude is
// taken unsigned so that the most negative value has one too.
int32_t MakeGlyphs(int64_t value, bool separators, uint8_t* glyphs) {
  uint64_t m = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  int32_t count = 0, digits = 0;
  while (m > 9) {
    glyphs[count++] = static_cast<uint8_t>(m % 10);
    if (++digits % 3 == 0 && separators) glyphs[count++] = UINumber::kSeparator;
    m /= 10;
  }
  glyphs[count++] = static_cast<uint8_t>(m);
  if (value < 0) glyphs[count++] = UINumber::kMinus;
  return count;
}

}  // namespace

UINumber::UINumber() { std::copy(kDefaultEdges, kDefaultEdges + kEdgeCount, m_Edges); }

void UINumber::Load(const std::string& file) {
  sh::LuaState* state = sh::CreateState(false);
  if (!state || !sh::DoFile(state, file)) {
    KL3_LOG(MSG_ERROR, "Unable to load UINumber ini file ", file, "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }
  {
    // Scoped: no handle may outlive the state.
    const GraphicsScreen& screen = Graphics::Screen();
    const float screenWidth = static_cast<float>(screen.m_Width), screenHeight = static_cast<float>(screen.m_Height);
    float baseWidth = screenWidth, baseHeight = screenHeight;
    const LuaPlus::LuaObject system = sh::GetGlobalTable(state, "System");
    if (system.IsBound() && system.IsTable()) {
      baseWidth = sh::GetTableFloat(system, "BaseWidth", baseWidth);
      baseHeight = sh::GetTableFloat(system, "BaseHeight", baseHeight);
    }
    const LuaPlus::LuaObject number = sh::GetGlobalTable(state, "Number");
    if (number.IsBound() && number.IsTable()) {
      const std::string image = sh::GetTableString(number, "Image", "");
      const math::Vec2 size = sh::GetTableVec2(number, "Size", math::Vec2(0.02f, 0.03f));
      // Glyphs keep the pixel size they had on the base screen; without a
      // screen the sizes stand as written.
      const float toX = screenWidth > 0.0f ? baseWidth / screenWidth : 1.0f;
      const float toY = screenHeight > 0.0f ? baseHeight / screenHeight : 1.0f;
      float edges[kEdgeCount];
      std::copy(kDefaultEdges, kDefaultEdges + kEdgeCount, edges);
      const LuaPlus::LuaObject coords = sh::GetTableObject(number, "Coords");
      if (coords.IsBound() && coords.IsTable()) {
        const int32_t n = std::min(kEdgeCount, static_cast<int32_t>(coords.GetCount()));
        for (int32_t i = 1; i <= n; ++i) edges[i - 1] = sh::ToFloat(coords.RawGetByIndex(i), edges[i - 1]);
      }
      // The strip is owned: a second load must not leave the first behind.
      delete m_Image;
      Graphics* graphics = Graphics::Instance();
      m_Image = graphics && !image.empty() ? graphics->LoadImageFromFile(image) : nullptr;
      // Bound once now so that its texture exists before the first draw.
      if (m_Image && m_Image->GetSurface()) m_Image->SetAsTexture(0);
      std::copy(edges, edges + kEdgeCount, m_Edges);
      m_GlyphSize = math::Vec2(size.x * toX, size.y * toY);
    }
  }
  LuaPlus::LuaState::Destroy(state);
}

int32_t UINumber::GlyphCount(int64_t value, bool separators) {
  uint8_t glyphs[kMaxGlyphs];
  return MakeGlyphs(value, separators, glyphs);
}

int32_t UINumber::BuildVertices(int64_t value, const math::Vec2& position, bool separators, Vertex2D* vertices,
                                int32_t room, uint32_t colour, const math::Vec2& scale) const {
  uint8_t glyphs[kMaxGlyphs];
  const int32_t count = MakeGlyphs(value, separators, glyphs);
  if (!vertices || room < count * kVerticesPerGlyph) return 0;
  const GraphicsScreen& screen = Graphics::Screen();
  const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
  const float ox = static_cast<float>(screen.m_PixelOffsetX), oy = static_cast<float>(screen.m_PixelOffsetY);
  const float glyphWidth = scale.x * w, glyphHeight = scale.y * h;
  float penX = position.x * w;
  const float top = position.y * h, bottom = top + glyphHeight;
  Vertex2D* v = vertices;
  for (int32_t i = count - 1; i >= 0; --i) {
    const int32_t g = glyphs[i];
    const float advance = g == kSeparator ? glyphWidth * kSeparatorWidth : glyphWidth;
    const float left = penX + ox, right = penX + advance + ox;
    const float u0 = m_Edges[g], u1 = m_Edges[g + 1];
    v[0] = Vertex2D{left, bottom + oy, 0.0f, 1.0f, colour, u0, 1.0f};
    v[1] = Vertex2D{left, top + oy, 0.0f, 1.0f, colour, u0, 0.0f};
    v[2] = Vertex2D{right, bottom + oy, 0.0f, 1.0f, colour, u1, 1.0f};
    v[3] = Vertex2D{right, top + oy, 0.0f, 1.0f, colour, u1, 0.0f};
    v[4] = v[2];
    v[5] = v[1];
    v += kVerticesPerGlyph;
    penX += advance;
  }
  return count * kVerticesPerGlyph;
}

void UINumber::BindImage() const {
  Graphics* graphics = Graphics::Instance();
  if (m_Image && graphics) graphics->SetTexture(0, m_Image);
}

void UINumber::Clear() {
  m_GlyphSize = math::Vec2(0.0f, 0.0f);
  m_Image = nullptr;
}

void UINumber::Release() {
  delete m_Image;
  m_Image = nullptr;
}

}  // namespace ui
