/*
 * Stands in for a graphics device by keeping its state in memory and recording draws instead of
 * performing them. The setters fill tables, and the draw methods go through Record, which copies
 * the current textures, render states, filtering, stencil flag and viewport into a new entry of
 * m_Calls, so later state changes leave earlier entries alone. BeginScene restarts the totals of
 * the scene and the viewport, while m_Calls keeps growing from one scene to the next.
 */
#include "engine/render/null/null_graphics.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/platform/gpu/gpu_types.h"
#include "engine/render/backends.h"
#include "engine/render/image.h"
#include "engine/render/null/null_dynamic_image.h"
#include "engine/render/null/null_surface.h"
#include "engine/render/null/null_theora.h"
#include "engine/util/logger.h"

namespace {

// The state a frame starts from, in the engine's render-state kinds: blending
// source alpha over its inverse, alpha test greater than 2, no lighting, no
// depth, no culling, all colours written, a white texture factor.
constexpr int32_t kDefaultRenderStates[NullDrawCall::kRenderStates] = {
    1, 1, 2, 0, 0, 0, 7, 8, 2, int32_t(gpu::eCmp::Greater), 0xF, int32_t(0xFFFFFFFFu)};

// Equals 536870912, which GetAvailableTextureMem shifts back down to 512 when asked for megabytes.
constexpr uint32_t kTextureMemory = 512u << 20;

}  // namespace

Graphics* CreateNullGraphics() { return new NullGraphics(); }

NullGraphics::NullGraphics() : m_TextureMemory(kTextureMemory) {
  m_Width = static_cast<uint16_t>(kDefaultWidth);
  m_Height = static_cast<uint16_t>(kDefaultHeight);
  m_Windowed = true;
  m_MaxTextureWidth = m_MaxTextureHeight = 8192;
  m_Viewport.width = m_BackBufferWidth;
  m_Viewport.height = m_BackBufferHeight;
  std::copy(std::begin(kDefaultRenderStates), std::end(kDefaultRenderStates), m_RenderStates);
  // Marks every stage value as not set, so a value that was really written can be told apart until
  // SetDefaultTextureStages fills in its own.
  for (auto& stage : m_TexStages) std::fill(std::begin(stage), std::end(stage), kUnsetStage);
}

// Shared by InitWindow and ResetWindow. Sizes below 1 become 1, so a 0x0 window yields a 1x1 back
// buffer, and the viewport goes back to covering all of it.
void NullGraphics::UseWindow(int32_t width, int32_t height, bool fullscreen) {
  m_Windowed = !fullscreen;
  m_BackBufferWidth = static_cast<uint32_t>(std::max(width, 1));
  m_BackBufferHeight = static_cast<uint32_t>(std::max(height, 1));
  SetSize(m_BackBufferWidth, m_BackBufferHeight);
  m_Viewport = Viewport();
  m_Viewport.width = m_BackBufferWidth;
  m_Viewport.height = m_BackBufferHeight;
}

bool NullGraphics::InitWindow(int32_t width, int32_t height, bool fullscreen) {
  UseWindow(width, height, fullscreen);
  return true;
}

bool NullGraphics::ResetWindow(int32_t width, int32_t height, bool fullscreen) {
  UseWindow(width, height, fullscreen);
  return true;
}

void NullGraphics::RegisterFormats() { NullSurface::RegisterFormats(); }

// Reports the current back buffer as the best and only resolution. Both pointers are written
// unchecked and must not be null.
int32_t NullGraphics::GetBestWideScreenRes(int32_t* width, int32_t* height, bool) {
  *width = static_cast<int32_t>(m_BackBufferWidth);
  *height = static_cast<int32_t>(m_BackBufferHeight);
  return 1;
}

int32_t NullGraphics::GetBest43ScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) {
  return GetBestWideScreenRes(width, height, forBackBuffer);
}

bool NullGraphics::BeginScene() {
  // Only the totals restart here; entries recorded in earlier scenes stay in m_Calls.
  m_PrimitiveTotal = m_DrawCallCount = 0;
  Screen().m_PixelOffsetX = m_PixelOffsetX;
  Screen().m_PixelOffsetY = m_PixelOffsetY;
  m_Viewport = Viewport();
  m_Viewport.width = m_BackBufferWidth;
  m_Viewport.height = m_BackBufferHeight;
  m_InScene = true;
  ++m_ScenesBegun;
  return true;
}

void NullGraphics::EndScene() {
  // Comes first so that the borders are drawn while the scene still counts as open.
  DrawBorders();
  if (m_ScreenshotJob) {
    KL3_LOG(MSG_COMMENT, "No screenshot on the null graphics device: ", m_ScreenshotJob->m_BasePath);
    // The job is consumed even though no picture is written; clearing the pointer keeps the next
    // EndScene from handling it again.
    delete m_ScreenshotJob;
    m_ScreenshotJob = nullptr;
  }
  ++Screen().m_FrameCounter;
  m_InScene = false;
  ++m_ScenesEnded;
}

void NullGraphics::Clear(uint32_t, float, uint32_t, bool clearTarget, bool clearDepth, bool clearStencil) {
  // One call counts once however many buffers it names, and not at all when it names none.
  if (clearTarget || clearDepth || clearStencil) ++m_Clears;
}

bool NullGraphics::Present() {
  ++m_Presents;
  return true;
}

// Leaves texture wrap, transforms and viewport as they are.
void NullGraphics::SetDefaultRenderStates() {
  std::copy(std::begin(kDefaultRenderStates), std::end(kDefaultRenderStates), m_RenderStates);
  SetDefaultTextureStages();
  for (uint32_t stage = 0; stage < kStages; ++stage) m_Textures[stage] = nullptr;
  m_Stencil = false;
  m_LinearFiltering = true;
}

// Stage 0 modulates texture and vertex colour, alpha as colour; stage 1 is off.
void NullGraphics::SetDefaultTextureStages() {
  const int32_t stage0[kStageKinds] = {9, 7, 9, 7, 2, 2, kUnsetStage};
  std::copy(std::begin(stage0), std::end(stage0), m_TexStages[0]);
  // Only these two kinds of stage 1 change; its other values keep what was last set.
  m_TexStages[1][4] = m_TexStages[1][5] = 6;
}

// An unknown stage or kind is ignored, and GetTexStage answers 0 for the same arguments.
void NullGraphics::SetTexStage(uint32_t stage, int32_t kind, int32_t value) {
  if (stage < kStages && kind >= 0 && kind < kStageKinds) m_TexStages[stage][kind] = value;
}

void NullGraphics::SetRenderState(int32_t kind, int32_t value) {
  if (kind >= 0 && kind < NullDrawCall::kRenderStates) m_RenderStates[kind] = value;
}

void NullGraphics::SetTexture(uint32_t stage, Image* image) {
  // The image still binds itself, so its surface comes back after a release.
  if (image) image->SetAsTexture(stage);
  // Null empties the slot. The pointer is borrowed, and Record copies it into each entry, so it
  // may be followed later only while the image still lives.
  if (stage < kStages) m_Textures[stage] = image;
}

void NullGraphics::SetTextureWrap(uint32_t stage, bool wrapU, bool wrapV) {
  if (stage >= kStages) return;
  m_WrapU[stage] = wrapU;
  m_WrapV[stage] = wrapV;
}

void NullGraphics::SetTransform(int32_t kind, const math::Mat4& matrix) {
  if (kind >= 0 && kind < kTransforms) m_Transforms[kind] = matrix;
}

// Just the fact that a stencil is active is kept, for Record to copy; the arguments are dropped.
void NullGraphics::BeginStencil(int32_t, uint32_t, uint32_t, int32_t, int32_t, int32_t) { m_Stencil = true; }

// The 0 for an unknown kind looks the same as a stored 0.
int32_t NullGraphics::GetRenderState(int32_t kind) const {
  return kind >= 0 && kind < NullDrawCall::kRenderStates ? m_RenderStates[kind] : 0;
}

int32_t NullGraphics::GetTexStage(uint32_t stage, int32_t kind) const {
  return stage < kStages && kind >= 0 && kind < kStageKinds ? m_TexStages[stage][kind] : 0;
}

const math::Mat4& NullGraphics::GetTransform(int32_t kind) const {
  // Static because the function returns a reference, which must outlive the call.
  static const math::Mat4 kIdentity;
  return kind >= 0 && kind < kTransforms ? m_Transforms[kind] : kIdentity;
}

// As the device counts them: an empty draw is no call, one too small for a
// primitive is a call that draws nothing.
void NullGraphics::Record(int32_t call, int32_t kind, uint32_t vertexCount, uint32_t indexCount, bool indexed,
                          bool hasData) {
  // Indexed draws are measured by their indices: a quad of 4 vertices and 6 indices counts 6
  // elements, and the primitive count is taken from those.
  const uint32_t elements = indexed ? indexCount : vertexCount;
  if (!hasData || vertexCount == 0 || elements == 0) return;
  NullDrawCall record;
  record.m_Call = call;
  record.m_Kind = kind;
  record.m_VertexCount = vertexCount;
  record.m_IndexCount = indexCount;
  record.m_PrimitiveCount = PrimitiveCount(kind, elements);
  std::copy(std::begin(m_Textures), std::end(m_Textures), record.m_Textures);
  std::copy(std::begin(m_RenderStates), std::end(m_RenderStates), record.m_RenderStates);
  record.m_LinearFiltering = m_LinearFiltering;
  record.m_Stencil = m_Stencil;
  record.m_Viewport = m_Viewport;
  m_Calls.push_back(record);
  m_PrimitiveTotal += static_cast<int32_t>(record.m_PrimitiveCount);
  ++m_DrawCallCount;
}

void NullGraphics::DrawVertex2D(Vertex2D* vertices, uint32_t count, int32_t kind) {
  // Record may reject the draw. Only a grown list proves that back() is this call; otherwise the
  // vertices would overwrite those of an earlier entry, or back() would be called on an empty
  // list. The vertices are copied, so the caller may reuse its array afterwards.
  const size_t before = m_Calls.size();
  Record(eNullDraw::Vertex2D, kind, count, 0, false, vertices != nullptr);
  if (m_Calls.size() > before) m_Calls.back().m_Vertices2D.assign(vertices, vertices + count);
}

void NullGraphics::DrawIndexVertex2D(Vertex2D* vertices, uint32_t count, const uint16_t* indices,
                                     uint32_t indexCount, int32_t kind) {
  const size_t before = m_Calls.size();
  Record(eNullDraw::IndexVertex2D, kind, count, indexCount, true, vertices && indices);
  if (m_Calls.size() > before) m_Calls.back().m_Vertices2D.assign(vertices, vertices + count);
}

void NullGraphics::DrawFatIndexVertex2D(FatVertex2D* vertices, uint32_t count, const uint16_t* indices,
                                        uint32_t indexCount, int32_t kind) {
  // Keeps the counts and the state but no vertices, as do the 3D draws below; index values are not
  // stored by any of the indexed draws.
  Record(eNullDraw::FatIndexVertex2D, kind, count, indexCount, true, vertices && indices);
}

void NullGraphics::DrawVertex3D(Vertex3D* vertices, uint32_t count, int32_t kind) {
  Record(eNullDraw::Vertex3D, kind, count, 0, false, vertices != nullptr);
}

void NullGraphics::DrawIndexVertex3D(Vertex3D* vertices, uint32_t count, const uint16_t* indices,
                                     uint32_t indexCount, int32_t kind) {
  Record(eNullDraw::IndexVertex3D, kind, count, indexCount, true, vertices && indices);
}

bool NullGraphics::GetAvailableTextureMem(uint32_t* out, bool inMegabytes) {
  if (!out) return false;
  *out = inMegabytes ? m_TextureMemory >> 20 : m_TextureMemory;
  return true;
}

Image* NullGraphics::CreateImage(const uint8_t* bytes, uint32_t count) {
  return ImageFromMemory(new NullSurface(), bytes, count);
}

DynamicImage* NullGraphics::CreateDynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel) {
  auto* image = new NullDynamicImage(width, height, bitsPerPixel);
  // The result of Load is not consulted, so the caller gets an image either way and can ask
  // HasTexture.
  image->Load("");
  return image;
}

TheoraStream* NullGraphics::CreateTheoraStream(const std::string& name) {
  std::unique_ptr<TheoraStream> stream(new NullTheora());
  // A stream that fails to load is deleted by the unique_ptr and null is returned; on success
  // release() hands ownership to the caller.
  return stream->Load(name) ? stream.release() : nullptr;
}
