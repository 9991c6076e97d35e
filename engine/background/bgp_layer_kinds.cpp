/*
 * Gives a parallax layer its content: a picture, a skeletal figure or a video clip. Each kind
 * projects itself onto the screen in Tick and draws from the result in Render, so a tick belongs
 * before each draw. SetFile loads the content and, for pictures and clips, derives the layer's
 * size from their pixels; InitDefault picks the first item available and goes through SetFile as
 * well. The figure works the other way round: its screen rectangle is measured while it is being
 * drawn.
 */
#include "engine/background/bgp_layer_kinds.h"

#include "engine/background/bg_scene.h"
#include "engine/background/bgp_scene.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/theora_stream.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"

namespace background {

namespace sh = script::ScriptHelper;
using LuaPlus::LuaObject;
using math::Vec2;

// ---- image ----

void BGPLayerImage::Tick(float dt) {
  m_Sprite.Tick(dt);
  Project();
}

void BGPLayerImage::Render(const Vec2& /*camera*/, float /*zoom*/) {
  if (!m_Sprite.GetImage()) return;
  m_Sprite.m_Position = m_ProjPos;
  // The screen spans 0 to 1 on both axes, so a rectangle starting beyond 1 or, further down,
  // ending before 0 cannot be seen and is dropped before any drawing state is set.
  if (m_ProjPos.x > 1.0f || m_ProjPos.y > 1.0f) return;
  m_Sprite.m_Size = m_ProjSize;
  if (m_ProjPos.x + m_ProjSize.x < 0.0f || m_ProjPos.y + m_ProjSize.y < 0.0f) return;
  m_Sprite.SetColor(GetColor());
  // A sprite-set entry keeps its own rectangle.
  if (!m_Sprite.GetInstance()) m_Sprite.m_TexBottomRight = m_TexExtent;
  m_Sprite.m_Additive = m_IsAdditive;
  m_Sprite.m_Mirror = m_IsFlipped;
  m_Sprite.Render();
}

void BGPLayerImage::SetFile(const std::string& name) {
  m_File = name;
  // Deferred loading is switched off around Set because the picture's pixel size is needed a few
  // lines further down by SetClip. The earlier setting is put back afterwards, whichever it was.
  const bool deferred = ui::IsImageLoadingDeferred();
  ui::SetImageLoadingDeferred(false);
  m_Sprite.Set(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  ui::SetImageLoadingDeferred(deferred);
  const ui::SpriteInstance* entry = m_Sprite.GetInstance();
  // A sprite-set entry brings its own margins; a plain picture starts with none. SetClip then runs
  // even for 0 and 0, which resets the texture extent and sizes the layer to the whole picture.
  m_ClipX = entry ? entry->m_ClipX : 0;
  m_ClipY = entry ? entry->m_ClipY : 0;
  if (m_Sprite.GetImage()) SetClip(m_ClipX, m_ClipY);
}

void BGPLayerImage::SetClip(int32_t x, int32_t y) {
  m_ClipX = x;
  m_ClipY = y;
  const Image* image = m_Sprite.GetImage();
  // The margins are stored even without a picture, but extent and size keep their old values then.
  // The zero checks also guard the divisions by w and h.
  if (!image || image->m_Width == 0 || image->m_Height == 0) return;
  const float w = static_cast<float>(image->m_Width), h = static_cast<float>(image->m_Height);
  const Vec2 render = RenderSize();
  // A 256 by 128 picture with margins 64 and 0 keeps 192 by 128 pixels: the extent becomes (0.75,
  // 1). At a render size of 1280 by 720 the layer's size is 192 / 1280 = 0.15 by 128 / 720, about
  // 0.18.
  m_TexExtent = Vec2((w - static_cast<float>(x)) / w, (h - static_cast<float>(y)) / h);
  m_Size = Vec2((w - static_cast<float>(x)) / render.x, (h - static_cast<float>(y)) / render.y);
}

bool BGPLayerImage::Load(const LuaObject& table) {
  BGPLayer::Load(table);
  m_ClipX = sh::GetTableInt(table, "ClipX", 0);
  m_ClipY = sh::GetTableInt(table, "ClipY", 0);
  // The clipped picture's own size wins over the Size just read.
  if (m_ClipX > 0 || m_ClipY > 0) SetClip(m_ClipX, m_ClipY);
  return true;
}

bool BGPLayerImage::Save(script::WriteLua& writer) {
  BGPLayer::Save(writer);
  const Image* image = m_Sprite.GetImage();
  // Both members are refreshed only here, so between saves they may describe an earlier picture;
  // without a picture 0 is written.
  m_ImageWidth = image ? static_cast<int32_t>(image->m_Width) : 0;
  m_ImageHeight = image ? static_cast<int32_t>(image->m_Height) : 0;
  writer.WriteInt("ClipX", m_ClipX);
  writer.WriteInt("ClipY", m_ClipY);
  writer.WriteInt("ImageWidth", m_ImageWidth);
  writer.WriteInt("ImageHeight", m_ImageHeight);
  return true;
}

void BGPLayerImage::InitDefault() {
  const ui::SpriteSet& set = ui::SpriteSet::Instance();
  if (set.Count() > 0) SetFile(set.ValueAt(0)->m_Name);
}

// ---- biped ----

BGPLayerBiped::BGPLayerBiped(BGPScene* scene) : BGPLayer(scene) { m_Instance.m_TrackScreenBox = true; }

void BGPLayerBiped::SetFile(const std::string& name) {
  m_File = name;
  // The suffix has to be set after the old figure is cleared and before the sprites are reloaded,
  // since the bones' sprite names are built with it.
  m_Instance.Clear();
  m_Instance.m_SpriteSuffix = m_PostCat;
  m_Instance.SetAnimation(m_File, false);
  m_Instance.ReloadSprites();
  m_Instance.m_TrackScreenBox = true;
  // Until the first drawing measures the figure, its posed box stands in.
  Vec2 min, max;
  m_Instance.GetBounds(&min, &max);
  // Without an animation the previous rectangle size is kept.
  if (m_Instance.GetAnimation()) m_ProjSize = max - min;
}

void BGPLayerBiped::Tick(float dt) {
  m_Instance.Tick(dt);
  // Only the anchor is projected here. The size comes from the last drawing, and Render has
  // replaced m_ProjPos with the corner of the drawn box, so the anchor must be worked out anew
  // before the next draw.
  ProjectPosition();
}

void BGPLayerBiped::Render(const Vec2& /*camera*/, float zoom) {
  if (!m_Instance.GetAnimation()) return;
  m_Instance.m_Position = m_ProjPos;
  m_Instance.m_Scale = BGPConfig::Instance().ProjectScale(m_Distance, m_ShouldScale) * m_SimpleScale;
  m_Instance.m_Colour = GetColor();
  m_Instance.SetFlipped(m_IsFlipped);
  m_Instance.m_Additive = m_IsAdditive;
  m_Instance.Render(Vec2(0.0f, 0.0f));
  // The screen rectangle is the box of the figure as drawn; a figure that
  // drew nothing keeps the last one.
  const Vec2 &min = m_Instance.GetScreenMin(), &max = m_Instance.GetScreenMax();
  // A minimum above the maximum marks a box that no drawn bone has widened.
  if (min.x > max.x || min.y > max.y) return;
  m_ProjPos = min;
  m_ProjSize = max - min;
  // Dividing by the zoom turns the measured screen size back into a layer size; a zoom of 0 or
  // less leaves the old size.
  if (zoom > 0.0f) m_Size = m_ProjSize / zoom;
}

bool BGPLayerBiped::Load(const LuaObject& table) {
  m_PostCat = sh::GetTableString(table, "PostCat", "");
  return BGPLayer::Load(table);
}

bool BGPLayerBiped::Save(script::WriteLua& writer) {
  writer.WriteString("PostCat", m_PostCat);
  return BGPLayer::Save(writer);
}

void BGPLayerBiped::InitDefault() {
  const bones::BipedAnimationSet& set = bones::BipedAnimationSet::Instance();
  if (const bones::BipedAnimation* first = set.GetAt(0)) SetFile(first->m_Name);
}

// ---- stream ----

BGPLayerStream::BGPLayerStream(BGPScene* scene) : BGPLayer(scene) {}

BGPLayerStream::~BGPLayerStream() = default;

void BGPLayerStream::ReloadImages() { m_Stream.reset(); }

void BGPLayerStream::SetFile(const std::string& name) {
  // The same name is skipped only while its stream is alive. After ReloadImages has dropped the
  // stream, RestoreImages passes the same name and gets a new one. A clip that failed to open is
  // tried again on the next call too, as its name is kept.
  if (m_Stream && name == m_File) return;
  m_File = name;
  m_Stream.reset();
  Graphics* graphics = Graphics::Instance();
  TheoraStream* stream = graphics && !name.empty() ? graphics->CreateTheoraStream(name) : nullptr;
  // Not bad data: the layer simply shows nothing until the clip can be played.
  if (!stream && !name.empty()) KL3_LOG(MSG_WARNING, "Unable to open the video stream ", name);
  TakeStream(stream);
}

void BGPLayerStream::TakeStream(TheoraStream* stream) {
  m_Stream.reset(stream);
  if (!stream) return;
  // The first frame is waited for and taken in at once, so that the clip can have a picture to
  // show before the layer's first regular tick.
  stream->WaitForFrame(kWaitMilliseconds, kWaitTries);
  stream->Tick();
  // A clip with its alpha beside the picture is half as wide as its frame.
  float w = static_cast<float>(stream->m_Width);
  // A frame 1024 wide with alpha shows a picture 512 wide, which at a render width of 1280 gives a
  // size of 0.4.
  if (stream->m_HasAlpha) w *= 0.5f;
  const Vec2 render = RenderSize();
  m_Size = Vec2(w / render.x, static_cast<float>(stream->m_Height) / render.y);
}

void BGPLayerStream::Tick(float /*dt*/) {
  Project();
  // Off screen the clip waits where it is.
  if (m_Stream && IsVisible(m_Scene->GetCamera(), m_Scene->GetZoom())) m_Stream->Tick();
}

void BGPLayerStream::Render(const Vec2& /*camera*/, float /*zoom*/) {
  if (!m_Stream || !m_Stream->HasFrame()) return;
  const float maxU = m_Stream->m_UScale, maxV = m_Stream->m_VScale;
  // Flipping swaps only the two u ends; v runs from 0 to maxV either way. The ends are the
  // stream's scales instead of 1 because the picture need not fill its texture.
  const Vec2 uv0 = m_IsFlipped ? Vec2(0.0f, 0.0f) : Vec2(maxU, 0.0f);
  const Vec2 uv1 = m_IsFlipped ? Vec2(maxU, maxV) : Vec2(0.0f, maxV);
  const uint32_t count = Graphics::BuildQuad(Graphics::GetVertexBuffer2D(), m_ProjPos, m_ProjSize, uv0, uv1, GetColor());
  ui::DrawScratchVertices(m_Stream.get(), false, false, count);
}

void BGPLayerStream::InitDefault() {
  for (const char* pattern : {"video/*.ogv", "video/*.oga"}) {
    util::FileList files;
    files.Find(pattern);
    for (int32_t i = 0; i < files.GetCount(); ++i) {
      const util::FileList::Record* record = files.GetRecord(i);
      // Directories that match the pattern are passed over. The first real file ends the search,
      // so the second pattern is tried only when the first yields none.
      if (record && (record->m_Attributes & util::eFileAttributes::Directory) == 0) {
        SetFile(files.GetPath(i));
        return;
      }
    }
  }
}

}  // namespace background
