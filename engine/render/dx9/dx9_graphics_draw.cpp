// The drawing half of the device: the engine's render-state vocabulary, the
// default state of a frame, texture binding and the five draw calls.

#include <algorithm>

#include "engine/math/vector.h"
#include "engine/platform/gpu/device.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/image.h"
#include "engine/render/theora_stream.h"
#include "engine/util/logger.h"

namespace {

using gpu::eRenderState;
using gpu::eResult;
using gpu::eTextureStageState;

// XYZRHW marks positions as already in screen space, so the world, view and projection matrices do
// not touch them; kFvf3D uses plain XYZ and does go through them.
constexpr uint32_t kFvf2D = gpu::eFvf::XYZRHW | gpu::eFvf::Diffuse | gpu::eFvf::Tex1;
constexpr uint32_t kFvfFat = gpu::eFvf::XYZRHW | gpu::eFvf::Diffuse | gpu::eFvf::Tex2;
constexpr uint32_t kFvf3D = gpu::eFvf::XYZ | gpu::eFvf::Diffuse | gpu::eFvf::Tex1;
// One past the largest number StageValue has a case for, so a cache entry holding it matches none
// of the named values and the next such setting goes through.
constexpr int32_t kUnknownStageValue = 13;

// Numbers without a case, 7 among them, become SrcAlpha. SetRenderState(6, 3) therefore sets the
// source factor to One, and SetRenderState(7, 8) the destination factor to InvSrcAlpha.
uint32_t BlendFactor(int32_t value) {
  switch (value) {
    case 3: return gpu::eBlend::One;
    case 4: return gpu::eBlend::Zero;
    case 5: return gpu::eBlend::SrcColor;
    case 6: return gpu::eBlend::InvSrcColor;
    case 8: return gpu::eBlend::InvSrcAlpha;
    case 9: return gpu::eBlend::DestColor;
    case 10: return gpu::eBlend::InvDestColor;
    case 11: return gpu::eBlend::DestAlpha;
    case 12: return gpu::eBlend::InvDestAlpha;
    default: return gpu::eBlend::SrcAlpha;
  }
}

// One number serves as operation, argument or mip filter, as the kind decides.
uint32_t StageValue(int32_t value) {
  // The results are bare device numbers because SetTexStage decides afterwards which state they
  // are written to. Several inputs share a result: 3, 9 and 11 all give 2. Unlisted inputs, such
  // as 2, give 4.
  switch (value) {
    case 1: return 7;
    case 3: case 9: case 11: return 2;
    case 4: case 10: return 3;
    case 5: return 24;
    case 6: case 8: return 1;
    case 7: case 12: return 0;
    default: return 4;
  }
}

// An unlisted number, 0 included, gives Never, so the stencil test then rejects everything instead
// of letting it through.
uint32_t StencilFunction(int32_t f) {
  switch (f) {
    case 1: return gpu::eCmp::Always;
    case 2: return gpu::eCmp::Less;
    case 3: return gpu::eCmp::Equal;
    case 4: return gpu::eCmp::Greater;
    case 5: return gpu::eCmp::GreaterEqual;
    default: return gpu::eCmp::Never;
  }
}

// An unlisted number, 0 included, gives Keep and leaves the stored stencil value alone. The two
// Sat operations stop at the end of the range instead of wrapping round.
uint32_t StencilOperation(int32_t op) {
  switch (op) {
    case 1: return gpu::eStencilOp::Zero;
    case 2: return gpu::eStencilOp::Replace;
    case 3: return gpu::eStencilOp::IncrSat;
    case 4: return gpu::eStencilOp::DecrSat;
    default: return gpu::eStencilOp::Keep;
  }
}

// A failed draw is only logged. The draw methods return nothing, so the caller carries on with the
// frame.
void LogDrawFailure(int32_t result) {
  if (result != eResult::Ok) KL3_LOG(MSG_ERROR, "Unable to draw array : DX Error: ", gpu::ResultName(result));
}

}  // namespace

// Marks what the device holds as unknown, so that the next settings are sent instead of being
// dropped as repeats. Call it after writing to the device directly any state that these caches
// also track.
void Dx9Graphics::ForgetStateCaches() {
  std::fill(std::begin(m_RenderStateCache), std::end(m_RenderStateCache), -1);
  for (auto& stage : m_TexStageCache) std::fill(std::begin(stage), std::end(stage), kUnknownStageValue);
}

// Filters repeated settings: the cache holds the engine's own number, before translation, and an
// equal number returns without a device call. Without a device nothing is recorded, so a setting
// made then is not mistaken later for one the device has.
void Dx9Graphics::SetRenderState(int32_t kind, int32_t value) {
  // The range test has to come first, because kind indexes the cache in the last part of the
  // condition.
  if (kind < 0 || kind > 11 || !m_Device || m_RenderStateCache[kind] == value) return;
  m_RenderStateCache[kind] = value;
  const uint32_t v = static_cast<uint32_t>(value);
  gpu::Device& d = *m_Device;
  switch (kind) {
    case 0: d.SetRenderState(eRenderState::AlphaBlendEnable, v); break;
    case 1: d.SetRenderState(eRenderState::AlphaTestEnable, v); break;
    case 2: d.SetRenderState(eRenderState::AlphaRef, v); break;
    case 3: d.SetRenderState(eRenderState::Lighting, v); break;
    case 4: d.SetRenderState(eRenderState::ZWriteEnable, v); break;
    case 5: d.SetRenderState(eRenderState::ZEnable, v); break;
    case 6: d.SetRenderState(eRenderState::SrcBlend, BlendFactor(value)); break;
    case 7: d.SetRenderState(eRenderState::DestBlend, BlendFactor(value)); break;
    // 0 culls clockwise faces, 2 culls nothing, and every other value culls counter-clockwise
    // ones.
    case 8:
      d.SetRenderState(eRenderState::CullMode,
                       value == 0 ? gpu::eCull::CW : value == 2 ? gpu::eCull::None : gpu::eCull::CCW);
      break;
    // Passed on untranslated, unlike the blend factors, so the caller must supply the device's own
    // comparison number.
    case 9: d.SetRenderState(eRenderState::AlphaFunc, v); break;
    // Only the four low bits, one for each colour channel, reach the device. The cache keeps the
    // unmasked number, so 0x1F after 0xF is sent again although it means the same.
    case 10: d.SetRenderState(eRenderState::ColorWriteEnable, v & 0xF); break;
    default: d.SetRenderState(eRenderState::TextureFactor, v); break;
  }
}

// Takes one engine number and writes it to the state that kind selects. For example,
// SetTexStage(0, 5, 4) turns 4 into 3 through StageValue and writes 3 as the AlphaOp of stage 0.
void Dx9Graphics::SetTexStage(uint32_t stage, int32_t kind, int32_t value) {
  // Doubles as the bounds check for m_TexStageCache. Stages from 2 upwards and kinds outside 0 to
  // 6 skip the cache and reach the device on every call.
  const bool cached = stage < 2 && kind >= 0 && kind <= 6;
  if (cached && m_TexStageCache[stage][kind] == value) return;
  // Tested before the cache is written, so the cache does not claim a value that no device
  // received.
  if (!m_Device) return;
  if (cached) m_TexStageCache[stage][kind] = value;
  const uint32_t v = StageValue(value);
  // The mip filter belongs to the sampler and not to the texture stage, so it needs a different
  // device call and leaves before the state switch.
  if (kind == 6) {
    m_Device->SetSamplerState(stage, gpu::eSamplerState::MipFilter, v);
    return;
  }
  // Kind 4 has no case of its own and relies on this initial value, as does any kind outside the
  // listed ones.
  int32_t state = eTextureStageState::ColorOp;
  switch (kind) {
    case 0: state = eTextureStageState::ColorArg1; break;
    case 1: state = eTextureStageState::ColorArg2; break;
    case 2: state = eTextureStageState::AlphaArg1; break;
    case 3: state = eTextureStageState::AlphaArg2; break;
    case 5: state = eTextureStageState::AlphaOp; break;
    default: break;
  }
  const int32_t result = m_Device->SetTextureStageState(stage, state, v);
  if (result != eResult::Ok) KL3_LOG(MSG_WARNING, "Unable to set texture stage because ", gpu::ResultName(result));
}

// Binds an image, or unbinds the stage when image is null, and keeps m_StageImages in step, since
// DrawVertex2D looks there to see whether a video is being drawn.
void Dx9Graphics::SetTexture(uint32_t stage, Image* image) {
  // Unbinding counts as a bind too. GetTextureBindsPerFrame averages these counters.
  ++m_TextureBinds[0];
  if (image) image->SetAsTexture(stage);
  else if (m_Device) m_Device->SetTexture(stage, nullptr);
  // Recorded after the image has bound itself: a SetAsTexture that goes through SetGpuTexture
  // clears this entry, and the later write is what makes the image stick. The pointer is plain and
  // is dereferenced by later draws, so the image must stay alive while it is recorded here.
  if (stage < 2) m_StageImages[stage] = image;
  // The shader always gets the size of the stage 0 image, even when another stage was bound. With
  // a 128x64 image on stage 0, binding a 256x256 one to stage 1 still passes 128 and 64. Unbinding
  // leaves the last size in place.
  if (image && m_StageImages[0]) {
    SetShaderParams(static_cast<float>(m_StageImages[0]->m_Width), static_cast<float>(m_StageImages[0]->m_Height));
  }
}

// Wrapping repeats the texture outside 0 to 1, clamping extends its edge texels. Neither setting
// is cached, so each call reaches the device.
void Dx9Graphics::SetTextureWrap(uint32_t stage, bool wrapU, bool wrapV) {
  if (!m_Device) return;
  m_Device->SetSamplerState(stage, gpu::eSamplerState::AddressU, wrapU ? gpu::eAddress::Wrap : gpu::eAddress::Clamp);
  m_Device->SetSamplerState(stage, gpu::eSamplerState::AddressV, wrapV ? gpu::eAddress::Wrap : gpu::eAddress::Clamp);
}

// Returns at once when the flag already has the wanted value. DrawVertex2D uses this to switch
// filtering off for one draw and on again afterwards.
void Dx9Graphics::SetLinearFiltering(bool linear, uint32_t stage) {
  if (linear == m_LinearFiltering) return;
  m_LinearFiltering = linear;
  if (!m_Device) return;
  const uint32_t filter = linear ? gpu::eTexFilter::Linear : gpu::eTexFilter::Point;
  m_Device->SetSamplerState(stage, gpu::eSamplerState::MagFilter, filter);
  m_Device->SetSamplerState(stage, gpu::eSamplerState::MinFilter, filter);
  // Without linear filtering the mip filter is None, which keeps sampling to the top level instead
  // of choosing among smaller ones.
  m_Device->SetSamplerState(stage, gpu::eSamplerState::MipFilter, linear ? gpu::eTexFilter::Linear : gpu::eTexFilter::None);
}

// Kinds 3 to 10 select the texture matrices 0 to 7, so kind 5 sets Texture0 + 2. Kind 1 and any
// number not handled below set the view matrix.
void Dx9Graphics::SetTransform(int32_t kind, const math::Mat4& matrix) {
  if (!m_Device) return;
  int32_t target = gpu::eTransform::View;
  if (kind == 0) target = gpu::eTransform::World;
  else if (kind == 2) target = gpu::eTransform::Projection;
  else if (kind >= 3 && kind <= 10) target = gpu::eTransform::Texture0 + (kind - 3);
  const int32_t result = m_Device->SetTransform(target, &matrix.m[0][0]);
  if (result != eResult::Ok) {
    KL3_LOG(MSG_ERROR, "Failed to set transform ", kind, " for Camera : ", gpu::ResultName(result));
  }
}

// Skipped while the device is lost, so a viewport chosen during that time is not remembered and
// has to be set again.
void Dx9Graphics::SetViewport(const Viewport& viewport) {
  if (m_Lost || !m_Device) return;
  const int32_t result = m_Device->SetViewport(viewport);
  if (result != eResult::Ok) {
    KL3_LOG(MSG_ERROR, "Failed to set viewport ", viewport.width, "x", viewport.height, " for Camera : ",
            gpu::ResultName(result));
  }
}

// Turns the stencil test on and sets all of its parameters, so nothing carries over from an
// earlier use. These states have no kind in SetRenderState, which is why they can go straight to
// the device without upsetting its cache. Pair it with EndStencil.
void Dx9Graphics::BeginStencil(int32_t function, uint32_t reference, uint32_t writeMask, int32_t failOperation,
                               int32_t passOperation, int32_t depthFailOperation) {
  if (!m_Device) return;
  gpu::Device& d = *m_Device;
  d.SetRenderState(eRenderState::StencilEnable, 1);
  d.SetRenderState(eRenderState::StencilWriteMask, writeMask);
  d.SetRenderState(eRenderState::StencilRef, reference);
  d.SetRenderState(eRenderState::StencilFunc, StencilFunction(function));
  // Limits the comparison to the low eight bits. The caller's writeMask governs writing only.
  d.SetRenderState(eRenderState::StencilMask, 255);
  d.SetRenderState(eRenderState::StencilFail, StencilOperation(failOperation));
  d.SetRenderState(eRenderState::StencilZFail, StencilOperation(depthFailOperation));
  d.SetRenderState(eRenderState::StencilPass, StencilOperation(passOperation));
}

// Only the enable flag and the write mask are reset. The function, reference and operations stay
// on the device, which is harmless to the next BeginStencil because it sets them all again.
void Dx9Graphics::EndStencil() {
  if (!m_Device) return;
  m_Device->SetRenderState(eRenderState::StencilEnable, 0);
  m_Device->SetRenderState(eRenderState::StencilWriteMask, 0);
}

// Starts with an inverted box so that the first vertex replaces both ends: x values 100 and 300
// give a minimum of 100 and a maximum of 300. If no vertex is marked before EndBounds, the box
// comes back inverted, from 9999 down to 0, which tells the caller that nothing was drawn.
void Dx9Graphics::BeginBounds() {
  m_BoundsOn = true;
  m_BoundsMinX = m_BoundsMinY = 9999.0f;
  m_BoundsMaxX = m_BoundsMaxY = 0.0f;
}

// The box is in scaled coordinates, because Prepare multiplies positions before MarkVertices reads
// them. It covers DrawVertex2D and DrawIndexVertex2D; the fat and 3D draws do not mark their
// vertices. Either pointer may be null.
void Dx9Graphics::EndBounds(math::Vec2* min, math::Vec2* max) {
  m_BoundsOn = false;
  if (min) *min = math::Vec2(m_BoundsMinX, m_BoundsMinY);
  if (max) *max = math::Vec2(m_BoundsMaxX, m_BoundsMaxY);
}

// The base class goes first, because ApplyShaderParams takes no arguments and works from the
// stored size.
void Dx9Graphics::SetShaderParams(float width, float height) {
  Graphics::SetShaderParams(width, height);
  ApplyShaderParams();
}

// Averages over the slots that saw any bind, so empty ones do not pull the figure down: counts of
// 10, 0 and 20 give 30 / 2 = 15. The division drops the fraction, and all-zero counts return 0
// instead of dividing by zero.
int32_t Dx9Graphics::GetTextureBindsPerFrame() {
  int32_t sum = 0, frames = 0;
  for (int32_t count : m_TextureBinds) {
    sum += count;
    if (count != 0) ++frames;
  }
  return frames ? sum / frames : 0;
}

// Puts the device into a known state by writing to it directly, whatever the caches say, and then
// discards the caches. DX9ImageCache::BeginRender also calls it after switching to its own target.
void Dx9Graphics::SetDefaultRenderStates() {
  if (!m_Device) return;
  gpu::Device& d = *m_Device;
  // Steps through the wrap states by number, so Wrap0 to Wrap3 must stay consecutive.
  for (int32_t wrap = eRenderState::Wrap0; wrap <= eRenderState::Wrap3; ++wrap) d.SetRenderState(wrap, 0);
  d.SetRenderState(eRenderState::Lighting, 0);
  d.SetRenderState(eRenderState::AlphaBlendEnable, 1);
  // Ordinary transparency: the new colour is weighted by its alpha and the old one by the
  // remainder.
  d.SetRenderState(eRenderState::SrcBlend, gpu::eBlend::SrcAlpha);
  d.SetRenderState(eRenderState::DestBlend, gpu::eBlend::InvSrcAlpha);
  d.SetRenderState(eRenderState::AlphaTestEnable, 1);
  // With the Greater test below, alpha 0 to 2 is discarded and 3 is the first value drawn.
  d.SetRenderState(eRenderState::AlphaRef, 2);
  d.SetRenderState(eRenderState::AlphaFunc, gpu::eCmp::Greater);
  d.SetRenderState(eRenderState::FillMode, gpu::eFill::Solid);
  d.SetRenderState(eRenderState::CullMode, gpu::eCull::None);
  // With depth testing and depth writes both off, the order of the draw calls decides what covers
  // what.
  d.SetRenderState(eRenderState::ZEnable, 0);
  d.SetRenderState(eRenderState::ZWriteEnable, 0);
  d.SetRenderState(eRenderState::ZFunc, gpu::eCmp::Always);
  d.SetRenderState(eRenderState::StencilEnable, 0);
  d.SetRenderState(eRenderState::Clipping, 0);
  d.SetRenderState(eRenderState::ClipPlaneEnable, 0);
  d.SetRenderState(eRenderState::VertexBlend, 0);
  d.SetRenderState(eRenderState::IndexedVertexBlendEnable, 0);
  d.SetRenderState(eRenderState::FogEnable, 0);
  SetDefaultTextureStages();
  // SetDefaultTextureStages does not set this argument, yet its alpha Modulate needs it to
  // multiply the texture's alpha by the vertex's.
  d.SetTextureStageState(0, eTextureStageState::AlphaArg2, gpu::eTexArg::Diffuse);
  d.SetTextureStageState(0, eTextureStageState::TexCoordIndex, 0);
  d.SetTextureStageState(0, eTextureStageState::TextureTransformFlags, 0);
  d.SetTextureStageState(1, eTextureStageState::TexCoordIndex, 0);
  // The device and m_StageImages are cleared together; a leftover entry would make DrawVertex2D
  // consult an image that is no longer bound.
  for (uint32_t stage = 0; stage < 2; ++stage) {
    d.SetTexture(stage, nullptr);
    m_StageImages[stage] = nullptr;
  }
  // Must follow the direct writes above, which the caches know nothing about. Otherwise a later
  // setting equal to the stale entry would be dropped.
  ForgetStateCaches();
  // Off and then on guarantees that at least the second call differs from the flag, so the linear
  // filters really reach the device whatever the flag said before.
  SetLinearFiltering(false, 0);
  SetLinearFiltering(true, 0);
  // DrawVertex2D and DrawIndexVertex2D set no vertex format themselves, so this one must be
  // current when they run.
  d.SetFVF(kFvf2D);
}

// Stage 0 multiplies texture by vertex colour, so a white vertex shows the texture unchanged, and
// disabling stage 1 ends the chain there. The writes bypass m_TexStageCache;
// SetDefaultRenderStates discards that cache afterwards.
void Dx9Graphics::SetDefaultTextureStages() {
  if (!m_Device) return;
  gpu::Device& d = *m_Device;
  d.SetTextureStageState(0, eTextureStageState::ColorOp, gpu::eTexOp::Modulate);
  d.SetTextureStageState(0, eTextureStageState::ColorArg1, gpu::eTexArg::Texture);
  d.SetTextureStageState(0, eTextureStageState::ColorArg2, gpu::eTexArg::Diffuse);
  d.SetTextureStageState(0, eTextureStageState::AlphaOp, gpu::eTexOp::Modulate);
  d.SetTextureStageState(0, eTextureStageState::AlphaArg1, gpu::eTexArg::Texture);
  d.SetTextureStageState(1, eTextureStageState::ColorOp, gpu::eTexOp::Disable);
  d.SetTextureStageState(1, eTextureStageState::AlphaOp, gpu::eTexOp::Disable);
}

// Shared by every draw: scales to the game area, works out the primitive and
// counts it. False when nothing is to be drawn.
bool Dx9Graphics::Prepare(void* vertices, uint32_t count, uint32_t stride, int32_t kind, uint32_t elements,
                          uint32_t* type, uint32_t* primitives) {
  // elements is the vertex count for plain draws and the index count for indexed ones. This test
  // comes before anything is scaled or counted.
  if (count == 0 || elements == 0 || !vertices) return false;
  const float factor = m_Scale;
  // Scaling overwrites the caller's array, so it must be refilled with unscaled positions before
  // it is drawn again. At a scale of 1.5 an x of 100 becomes 150, and a second pass over the same
  // array would make it 225.
  if (!math::NearlyEqual(factor, 1.0f)) {
    uint8_t* bytes = static_cast<uint8_t*>(vertices);
    for (uint32_t i = 0; i < count; ++i) {
      // Relies on x and y being the first two floats of every vertex type passed in; stride takes
      // care of their different sizes.
      float* xy = reinterpret_cast<float*>(bytes + size_t(i) * stride);
      xy[0] *= factor;
      xy[1] *= factor;
    }
  }
  // Kind 3 and unknown kinds are drawn as triangle lists.
  switch (kind) {
    case 0: *type = gpu::ePrimitive::PointList; break;
    case 1: *type = gpu::ePrimitive::LineList; break;
    case 2: *type = gpu::ePrimitive::LineStrip; break;
    case 4: *type = gpu::ePrimitive::TriangleStrip; break;
    case 5: *type = gpu::ePrimitive::TriangleFan; break;
    default: *type = gpu::ePrimitive::TriangleList; break;
  }
  *primitives = PrimitiveCount(kind, elements);
  // The statistics are taken before the callers test for a device, so they count the draws
  // requested and not those the device carried out.
  m_PrimitiveTotal += static_cast<int32_t>(*primitives);
  ++m_DrawCallCount;
  return *primitives > 0;
}

// Bounds collection and the running depth of unset z, in the caller's array.
void Dx9Graphics::MarkVertices(Vertex2D* vertices, uint32_t count) {
  // Goes over the whole vertex array, so in an indexed draw a vertex that no index names still
  // widens the bounds.
  for (uint32_t i = 0; i < count; ++i) {
    Vertex2D& v = vertices[i];
    if (m_BoundsOn) {
      m_BoundsMinX = std::min(m_BoundsMinX, v.x);
      m_BoundsMinY = std::min(m_BoundsMinY, v.y);
      m_BoundsMaxX = std::max(m_BoundsMaxX, v.x);
      m_BoundsMaxY = std::max(m_BoundsMaxY, v.y);
    }
    // Exactly 0 means that no depth was given. All such vertices of one call share the counter's
    // value, and the draw methods raise it by 0.0001 afterwards, so the next call lies at a
    // greater depth. An explicit z is kept.
    if (v.z == 0.0f) v.z = m_DepthCounter;
  }
}

// Scales, marks and draws the caller's vertices. Calls of up to six vertices, enough for a
// rectangle made of two triangles, are also checked for a video on stage 0, which can take a
// cheaper path.
void Dx9Graphics::DrawVertex2D(Vertex2D* vertices, uint32_t count, int32_t kind) {
  uint32_t type = 0, primitives = 0;
  if (!Prepare(vertices, count, sizeof(Vertex2D), kind, count, &type, &primitives)) return;
  MarkVertices(vertices, count);
  // A clip's picture shown texel for texel samples its nearest texel, which is
  // the texel filtering would give there, and an opaque one is drawn as
  // opaque: the same pixels, at a fraction of a software rasteriser's cost.
  TheoraStream* video = count <= 6 && m_StageImages[0] ? m_StageImages[0]->AsTheoraStream() : nullptr;
  // Requires linear filtering to be on at present, so that switching it back on after the draw
  // restores exactly what was there before.
  const bool nearest = video && m_LinearFiltering && video->ShownTexelForTexel(vertices, count, kind);
  bool opaque = video && !video->m_HasAlpha;
  // The top byte of the colour is its alpha. One vertex such as 0x80FFFFFF is enough to send the
  // whole call down the blended path.
  for (uint32_t i = 0; opaque && i < count; ++i) opaque = vertices[i].colour >> 24 == 0xFF;
  if (nearest) SetLinearFiltering(false, 0);
  // Streamed through the device's ring: no buffer of ours is refilled per draw.
  if (m_Device) {
    LogDrawFailure(opaque ? m_Device->DrawOpaquePrimitiveUP(type, primitives, vertices, sizeof(Vertex2D))
                          : m_Device->DrawPrimitiveUP(type, primitives, vertices, sizeof(Vertex2D)));
  }
  if (nearest) SetLinearFiltering(true, 0);
  // Advances after the draw, and also without a device, so the depth order depends only on the
  // sequence of calls.
  m_DepthCounter += 0.0001f;
}

void Dx9Graphics::DrawIndexVertex2D(Vertex2D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                                    int32_t kind) {
  uint32_t type = 0, primitives = 0;
  // Null indices are rejected before Prepare runs, so a refused call neither scales the caller's
  // vertices nor counts as a draw.
  if (!indices || !Prepare(vertices, count, sizeof(Vertex2D), kind, indexCount, &type, &primitives)) return;
  MarkVertices(vertices, count);
  if (m_Device) {
    // The vertex range starts at 0 and spans count, so every index must be below count. Being 16
    // bits wide, an index reaches no further than vertex 65535.
    LogDrawFailure(m_Device->DrawIndexedPrimitiveUP(type, 0, count, primitives, indices, gpu::eFormat::Index16, vertices,
                                                    sizeof(Vertex2D)));
  }
  m_DepthCounter += 0.0001f;
}

// Draws with two textures at once, stage 1 being set up for this call alone and switched off again
// after it. The vertices are not marked, so they neither add to the bounds nor receive a depth
// from m_DepthCounter.
void Dx9Graphics::DrawFatIndexVertex2D(FatVertex2D* vertices, uint32_t count, const uint16_t* indices,
                                       uint32_t indexCount, int32_t kind) {
  uint32_t type = 0, primitives = 0;
  if (!indices || !Prepare(vertices, count, sizeof(FatVertex2D), kind, indexCount, &type, &primitives)) return;
  if (!m_Device) return;
  gpu::Device& d = *m_Device;
  // Mixes the stage 0 result with the stage 1 texture by the alpha coming out of stage 0: alpha 1
  // shows the stage 0 colour, alpha 0 the stage 1 texture. The final alpha is that of the stage 1
  // texture, through SelectArg2.
  d.SetTextureStageState(1, eTextureStageState::ColorOp, gpu::eTexOp::BlendCurrentAlpha);
  d.SetTextureStageState(1, eTextureStageState::ColorArg1, gpu::eTexArg::Current);
  d.SetTextureStageState(1, eTextureStageState::ColorArg2, gpu::eTexArg::Texture);
  d.SetTextureStageState(1, eTextureStageState::AlphaOp, gpu::eTexOp::SelectArg2);
  d.SetTextureStageState(1, eTextureStageState::AlphaArg1, gpu::eTexArg::Current);
  d.SetTextureStageState(1, eTextureStageState::AlphaArg2, gpu::eTexArg::Texture);
  d.SetFVF(kFvfFat);
  LogDrawFailure(d.DrawIndexedPrimitiveUP(type, 0, count, primitives, indices, gpu::eFormat::Index16, vertices,
                                          sizeof(FatVertex2D)));
  // Stage 0 is left empty, on the device and in m_StageImages alike, so the caller must bind a
  // texture again before the next textured draw.
  d.SetTexture(0, nullptr);
  m_StageImages[0] = nullptr;
  // Without this, the following single-texture draws would still be mixed with whatever is bound
  // to stage 1.
  d.SetTextureStageState(1, eTextureStageState::ColorOp, gpu::eTexOp::Disable);
  d.SetTextureStageState(1, eTextureStageState::AlphaOp, gpu::eTexOp::Disable);
  // Stage 1 was set behind the cache's back; its next settings must reach the device.
  std::fill(std::begin(m_TexStageCache[1]), std::begin(m_TexStageCache[1]) + 6, -1);
}

// These positions pass through the matrices given to SetTransform. Neither the bounds nor
// m_DepthCounter is involved, so the z values stay as the caller set them.
void Dx9Graphics::DrawVertex3D(Vertex3D* vertices, uint32_t count, int32_t kind) {
  uint32_t type = 0, primitives = 0;
  // Prepare stands before the device test, so x and y are scaled and the draw is counted even when
  // there is no device.
  if (!Prepare(vertices, count, sizeof(Vertex3D), kind, count, &type, &primitives) || !m_Device) return;
  m_Device->SetFVF(kFvf3D);
  LogDrawFailure(m_Device->DrawPrimitiveUP(type, primitives, vertices, sizeof(Vertex3D)));
}

void Dx9Graphics::DrawIndexVertex3D(Vertex3D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                                    int32_t kind) {
  uint32_t type = 0, primitives = 0;
  // The order matters: null indices stop the call before Prepare changes the vertices, while a
  // missing device stops it only afterwards.
  if (!indices || !Prepare(vertices, count, sizeof(Vertex3D), kind, indexCount, &type, &primitives) || !m_Device) {
    return;
  }
  m_Device->SetFVF(kFvf3D);
  LogDrawFailure(m_Device->DrawIndexedPrimitiveUP(type, 0, count, primitives, indices, gpu::eFormat::Index16,
                                                  vertices, sizeof(Vertex3D)));
}
