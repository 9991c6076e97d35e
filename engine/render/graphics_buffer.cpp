/*
 * Wraps dynamic, write-only GPU buffers so that a draw can ask for one by element count and fill
 * it. FindBuffer picks a set by capacity, the set's Next hands out a buffer in turn, and that
 * buffer's Update copies the array in. A set makes its buffers in its constructor, all of one
 * size. When the device fails to make one, its wrapper stays in the rotation holding null, which
 * shows only through GetBuffer.
 */
#include "engine/render/graphics_buffer.h"

#include <cstring>

#include "engine/platform/gpu/device.h"

namespace {

uint32_t BufferUsage(bool softwareProcessing) {
  uint32_t usage = gpu::eUsage::Dynamic | gpu::eUsage::WriteOnly;
  if (softwareProcessing) usage |= gpu::eUsage::SoftwareProcessing;
  return usage;
}

}  // namespace

GraphicsBuffer::GraphicsBuffer(uint32_t count, uint32_t stride, uint32_t vertexFormat)
    : m_ByteSize(count * stride), m_Count(count), m_Stride(stride), m_VertexFormat(vertexFormat) {}

GraphicsBuffer::~GraphicsBuffer() = default;

void GraphicsBuffer::Update(const void* data, uint32_t count) {
  // Widened to 64 bits so that a huge count cannot wrap round and slip past the size check.
  const uint64_t bytes = uint64_t(count) * m_Stride;
  if (!m_Buffer || bytes > m_ByteSize) return;
  void* target = nullptr;
  // Discard gives up the old contents, so after an Update only the elements it copied may be
  // drawn.
  if (m_Buffer->Lock(0, uint32_t(bytes), &target, gpu::eLock::Discard) != gpu::eResult::Ok) return;
  std::memcpy(target, data, size_t(bytes));
  m_Buffer->Unlock();
}

DX9VertexBuffer::DX9VertexBuffer(gpu::Device* device, bool softwareProcessing, uint32_t count, uint32_t stride,
                                 uint32_t vertexFormat)
    : GraphicsBuffer(count, stride, vertexFormat) {
  if (!device) return;
  std::unique_ptr<gpu::VertexBuffer> buffer;
  if (device->CreateVertexBuffer(m_ByteSize, BufferUsage(softwareProcessing), vertexFormat, gpu::ePool::Default,
                                 &buffer) == gpu::eResult::Ok) {
    m_Buffer = std::move(buffer);
  }
}

DX9IndexBuffer::DX9IndexBuffer(gpu::Device* device, bool softwareProcessing, uint32_t count)
    : GraphicsBuffer(count, 2, 0) {
  if (!device) return;
  std::unique_ptr<gpu::IndexBuffer> buffer;
  if (device->CreateIndexBuffer(m_ByteSize, BufferUsage(softwareProcessing), gpu::eFormat::Index16,
                                gpu::ePool::Default, &buffer) == gpu::eResult::Ok) {
    m_Buffer = std::move(buffer);
  }
}

GraphicsBufferSet::~GraphicsBufferSet() = default;

GraphicsBuffer* GraphicsBufferSet::Next() {
  if (m_Buffers.empty()) return nullptr;
  GraphicsBuffer* buffer = m_Buffers[m_Counter % m_Buffers.size()].get();
  ++m_Counter;
  return buffer;
}

DX9VBSet::DX9VBSet(gpu::Device* device, bool softwareProcessing, uint32_t bufferCount, uint32_t capacity,
                   uint32_t stride, uint32_t vertexFormat)
    : GraphicsBufferSet(capacity) {
  for (uint32_t i = 0; i < bufferCount; ++i) {
    m_Buffers.push_back(std::make_unique<DX9VertexBuffer>(device, softwareProcessing, capacity, stride, vertexFormat));
  }
}

DX9IBSet::DX9IBSet(gpu::Device* device, bool softwareProcessing, uint32_t bufferCount, uint32_t capacity)
    : GraphicsBufferSet(capacity) {
  for (uint32_t i = 0; i < bufferCount; ++i) {
    m_Buffers.push_back(std::make_unique<DX9IndexBuffer>(device, softwareProcessing, capacity));
  }
}

GraphicsBuffer* FindBuffer(GraphicsBufferSets& sets, uint32_t n) {
  for (auto& set : sets) {
    // The capacity must exceed n, so a set of 4 is passed over for 4 elements. The first match
    // wins, so small sets must stand before large ones to be used.
    if (set->GetCapacity() > n) return set->Next();
  }
  return nullptr;
}
