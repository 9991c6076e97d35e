// Consecutive caller-memory triangle lists sent as one draw (see Device::PendingBatch).

#include <algorithm>
#include <cstring>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/gl.h"

namespace gpu {
namespace {

// The 2-D vertex (position with rhw, colour, one coordinate pair) and its slot.
constexpr uint32_t kBatchFvf = eFvf::XYZRHW | eFvf::Diffuse | eFvf::Tex1;
constexpr uint32_t kVertexBytes = 28;
constexpr uint32_t kBatchStride = kVertexBytes + 4;
constexpr uint32_t kSlotAttribute = 4;
// Unit of the second slot's texture; stage 1 keeps unit 1.
constexpr uint32_t kSlotUnit = 2;
// A batch of two textures samples both for every pixel; above this many
// pixels a draw costs more that way than its own state change does.
constexpr float kLargeDraw = 4096.0f;
constexpr uint32_t kMaxBatchVertices = 0xFFFF;

float BoundsArea(const uint8_t* vertices, uint32_t count, uint32_t stride) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (uint32_t i = 0; i < count; ++i) {
    float xy[2];
    std::memcpy(xy, vertices + size_t(i) * stride, sizeof(xy));
    if (i == 0) {
      x0 = x1 = xy[0];
      y0 = y1 = xy[1];
    }
    x0 = std::min(x0, xy[0]);
    x1 = std::max(x1, xy[0]);
    y0 = std::min(y0, xy[1]);
    y1 = std::max(y1, xy[1]);
  }
  return (x1 - x0) * (y1 - y0);
}

}  // namespace

bool Device::Batch(uint32_t mode, const void* vertices, uint32_t vertexCount, const uint16_t* indices,
                   uint32_t indexCount, uint32_t stride) {
  const uint32_t* rs = m_RenderStates;
  Texture* texture = m_Textures[0];
  const FixedFunction::Stage& first = m_ProgramState.stages[0];
  const bool batchable = mode == GL_TRIANGLES && stride == kVertexBytes && m_Fvf == kBatchFvf && !m_PixelShader &&
                         texture && !texture->m_Cube && first.colorOp > eTexOp::Disable && first.texCoordIndex == 0 &&
                         !rs[eRenderState::ZEnable] && !rs[eRenderState::StencilEnable] && vertexCount > 0 &&
                         vertexCount <= kMaxBatchVertices;
  if (!batchable) {
    FlushBatch();
    return false;
  }
  PendingBatch& b = m_Batch;
  if (b.vertexCount > 0 && (b.fvf != m_Fvf || b.vertexCount + vertexCount > kMaxBatchVertices)) FlushBatch();
  const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
  uint32_t slot = 0;
  while (slot < b.textureCount && b.textures[slot] != texture) ++slot;
  if (slot == b.textureCount) {
    // A second texture only joins when no draw is large, this one included.
    if (b.textureCount == kBatchSlots ||
        (b.textureCount > 0 && (b.large || BoundsArea(bytes, vertexCount, stride) > kLargeDraw))) {
      FlushBatch();
      slot = 0;
    }
    b.textures[slot] = texture;
    b.textureCount = slot + 1;
  }
  if (!b.large && BoundsArea(bytes, vertexCount, stride) > kLargeDraw) {
    if (b.textureCount > 1) {
      // The batch samples two textures already; this draw starts the next one.
      FlushBatch();
      b.textures[0] = texture;
      b.textureCount = 1;
      slot = 0;
    }
    b.large = true;
  }
  if (m_Target == m_BackBuffer.get()) BackBufferWritten();
  const uint32_t base = b.vertexCount;
  b.fvf = m_Fvf;
  const size_t at = b.vertices.size();
  b.vertices.resize(at + size_t(vertexCount) * kBatchStride);
  const float slotValue = float(slot);
  for (uint32_t i = 0; i < vertexCount; ++i) {
    uint8_t* out = b.vertices.data() + at + size_t(i) * kBatchStride;
    std::memcpy(out, bytes + size_t(i) * stride, kVertexBytes);
    std::memcpy(out + kVertexBytes, &slotValue, sizeof(slotValue));
  }
  if (indices) {
    for (uint32_t i = 0; i < indexCount; ++i) b.indices.push_back(uint16_t(base + indices[i]));
  } else {
    for (uint32_t i = 0; i < vertexCount; ++i) b.indices.push_back(uint16_t(base + i));
  }
  b.vertexCount += vertexCount;
  return true;
}

void Device::FlushBatch() {
  PendingBatch& b = m_Batch;
  if (b.vertexCount == 0 || b.indices.empty() || m_Loss != eLoss::None || !m_Target) {
    b.Clear();
    return;
  }
  Texture* current = m_Textures[0];
  m_ProgramState.slots = b.textureCount;
  PrepareDraw(nullptr, b.fvf, kBatchStride);
  m_ProgramState.slots = 1;
  for (uint32_t slot = 0; slot < b.textureCount; ++slot) {
    const uint32_t unit = slot == 0 ? 0 : kSlotUnit + slot - 1;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, b.textures[slot]->m_Name);
    if (slot > 0) glBindSampler(unit, m_SamplerNames[0]);
  }
  uint32_t first = 0;
  uintptr_t offset = 0;
  UploadTransient(b.vertices.data(), b.vertexCount * kBatchStride, kBatchStride, b.indices.data(),
                  uint32_t(b.indices.size() * 2), &first, &offset);
  if (b.textureCount > 1) {
    glEnableVertexAttribArray(kSlotAttribute);
    glVertexAttribPointer(kSlotAttribute, 1, GL_FLOAT, GL_FALSE, GLsizei(kBatchStride),
                          reinterpret_cast<void*>(uintptr_t(kVertexBytes)));
  }
  glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(b.indices.size()), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(offset), GLint(first));
  if (b.textureCount > 1) glDisableVertexAttribArray(kSlotAttribute);
  // The first unit shows the stage's own texture again.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, current && !current->m_Cube ? current->m_Name : 0);
  b.Clear();
}

}  // namespace gpu
