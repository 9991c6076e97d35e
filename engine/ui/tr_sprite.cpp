/*
 * Draws one image as a coloured quad whose corners are given as fractions of the screen. The image
 * comes either from a shared sprite, which is counted as in use while held, or from a file image
 * this object owns; SetImage picks between them and ReleaseImage undoes whichever was taken. The
 * setters only store corners, colours and texture coordinates, and nothing reaches the graphics
 * device until Render or RenderPerspective passes its per-corner weights to Draw. Without an
 * image, Draw returns false.
 */
#include "engine/ui/tr_sprite.h"

#include "engine/lang/lang_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/ui/language_picture.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"

namespace ui {

namespace {

constexpr int32_t kTriangleList = 3;
constexpr int32_t kAlphaTestState = 1;
// The sampler's mip filter on a texture stage, and the stage values that
// select linear filtering and none.
constexpr int32_t kMipFilterKind = 6;
constexpr int32_t kMipLinear = 3;
constexpr int32_t kMipNone = 7;
// Every vertex of a flat draw.
constexpr float kFlatRhw[4] = {0.5f, 0.5f, 0.5f, 0.5f};

}  // namespace

// One pixel as a screen fraction, 0.00078125 across for a width of 1280. A dimension of 0 yields 0
// instead of a division by zero.
math::Vec2 OnePixel() {
  const GraphicsScreen& s = Graphics::Screen();
  return math::Vec2(s.m_Width > 0 ? 1.0f / static_cast<float>(s.m_Width) : 0.0f,
                    s.m_Height > 0 ? 1.0f / static_cast<float>(s.m_Height) : 0.0f);
}

TrSprite::~TrSprite() { ReleaseImage(); }

std::string TrSprite::LanguageFolder() {
  // The name may come from a profile: only an offered language becomes part of a path.
  const std::string& current = UIManager::Instance().m_CurrentLanguage;
  if (const lang::LangInfo* offered = lang::LangManager::Instance().FindOffered(current)) return offered->m_Name;
  return "english";
}

Image* TrSprite::GetImage() const { return m_Sprite ? m_Sprite->m_Image : m_Image; }

void TrSprite::ReleaseImage() {
  if (m_Sprite) {
    // The sprite and its image belong to the SpriteSet, so only the use count is given back; it
    // must match the increment in SetImage.
    --m_Sprite->m_Users;
  } else {
    delete m_Image;
  }
  // Both pointers are cleared so that a second release, such as the destructor's, neither lowers
  // the count again nor deletes twice.
  m_Sprite = nullptr;
  m_Image = nullptr;
}

void TrSprite::SetImage(const std::string& name) {
  ReleaseImage();
  if (name.empty()) {
    m_ImageName.clear();
    return;
  }
  std::string lookup = name;
  // The mark stands for the language folder: "menu/###/title" is split into "menu/" and "/title"
  // with the three mark characters dropped.
  if (const size_t mark = name.find("###"); mark != std::string::npos) {
    // A language without a picture of its own shows the English one.
    lookup = LanguagePicturePath(name.substr(0, mark), LanguageFolder(), name.substr(mark + 3));
  }
  if (SpriteInstance* sprite = SpriteSet::Instance().GetSprite(lookup)) {
    sprite->LoadImage();
    m_Sprite = sprite;
    ++sprite->m_Users;
    // Keeps the name as given, mark included, rather than the path resolved for the current
    // language.
    m_ImageName = name;
    return;
  }
  Graphics* graphics = Graphics::Instance();
  m_Image = graphics ? graphics->LoadImageFromFile(lookup) : nullptr;
  if (!m_Image) {
    KL3_LOG(MSG_ERROR, "Unable to load image ", lookup, " into the TrSprite");
    return;
  }
  m_ImageName = name;
}

void TrSprite::Setup(const std::string& name, bool additive, bool mipFilter, bool visible, bool alphaTest,
                     uint32_t colour, const math::Vec2& texMin, const math::Vec2& texMax) {
  SetImage(name);
  m_Additive = additive;
  m_MipFilter = mipFilter;
  m_Visible = visible;
  m_AlphaTest = alphaTest;
  SetColor(colour);
  SetUV(texMin, texMax);
}

void TrSprite::SetRect(const math::Vec2& position, const math::Vec2& size) {
  SetCorners(position, math::Vec2(position.x + size.x, position.y), position + size,
             math::Vec2(position.x, position.y + size.y));
}

// Corners run clockwise from the top left: top left, top right, bottom right, bottom left. Draw
// pairs texture coordinates with them by index, so another order turns or mirrors the picture.
void TrSprite::SetCorners(const math::Vec2& c0, const math::Vec2& c1, const math::Vec2& c2, const math::Vec2& c3) {
  m_Corners[0] = c0;
  m_Corners[1] = c1;
  m_Corners[2] = c2;
  m_Corners[3] = c3;
}

void TrSprite::SetCentered(const math::Vec2& centre, const math::Vec2& half) {
  SetCorners(centre - half, math::Vec2(centre.x + half.x, centre.y - half.y), centre + half,
             math::Vec2(centre.x - half.x, centre.y + half.y));
}

void TrSprite::SetRectCorners(const math::Vec2& topLeft, const math::Vec2& bottomRight) {
  SetCorners(topLeft, math::Vec2(bottomRight.x, topLeft.y), bottomRight, math::Vec2(topLeft.x, bottomRight.y));
}

void TrSprite::OffsetY(float dy) {
  for (math::Vec2& c : m_Corners) c.y += dy;
}

void TrSprite::SetColor(uint32_t argb) {
  for (uint32_t& c : m_Colours) c = argb;
}

// An index outside 0 to 3 reads corner 0.
uint32_t TrSprite::GetColor(int32_t corner) const { return m_Colours[corner >= 0 && corner < 4 ? corner : 0]; }

void TrSprite::SetUV(const math::Vec2& texMin, const math::Vec2& texMax) {
  m_TexMin = texMin;
  m_TexMax = texMax;
}

bool TrSprite::Render() { return Draw(kFlatRhw); }

// Weights each side by its height, so the taller edge counts as nearer. Edges 0.4 and 0.2 high
// with depth 1 get 0.4 and 0.2, and the texture is foreshortened toward the shorter one. The depth
// must not be 0.
bool TrSprite::RenderPerspective(float depth) {
  const float left = (m_Corners[3].y - m_Corners[0].y) / depth;
  const float right = (m_Corners[2].y - m_Corners[1].y) / depth;
  const float rhw[4] = {left, right, right, left};
  return Draw(rhw);
}

bool TrSprite::Draw(const float* rhw) {
  Graphics* graphics = Graphics::Instance();
  Image* image = GetImage();
  if (!m_Visible || !image || !graphics) return false;
  const GraphicsScreen& screen = Graphics::Screen();
  const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
  const float ox = static_cast<float>(screen.m_PixelOffsetX), oy = static_cast<float>(screen.m_PixelOffsetY);
  const math::Vec2 uv[4] = {m_TexMin, math::Vec2(m_TexMax.x, m_TexMin.y), m_TexMax,
                            math::Vec2(m_TexMin.x, m_TexMax.y)};
  // Two triangles: c3-c0-c1 and c1-c2-c3.
  static constexpr int32_t kOrder[6] = {3, 0, 1, 1, 2, 3};
  Vertex2D* out = Graphics::GetVertexBuffer2D();
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t c = kOrder[i];
    // Fractions become pixels, shifted by half a pixel and the screen's offset: x 0.5 on a width
    // of 1280 gives 639.5 plus the offset.
    out[i] = Vertex2D{m_Corners[c].x * w - 0.5f + ox, m_Corners[c].y * h - 0.5f + oy, 0.0f, rhw[c], m_Colours[c],
                      uv[c].x, uv[c].y};
  }
  graphics->SetTexture(0, image);
  if (m_Additive) graphics->SetAdditive(true);
  if (m_MipFilter) graphics->SetTexStage(0, kMipFilterKind, kMipLinear);
  // Written on every draw, on or off, so it needs no restoring; blending and the mip filter are
  // changed only on request and put back after the draw.
  graphics->SetRenderState(kAlphaTestState, m_AlphaTest ? 1 : 0);
  graphics->DrawVertex2D(out, 6, kTriangleList);
  if (m_Additive) graphics->SetAdditive(false);
  if (m_MipFilter) graphics->SetTexStage(0, kMipFilterKind, kMipNone);
  return true;
}

}  // namespace ui
