#pragma once
// Dynamic GPU buffers that the draw calls copy their vertex and index arrays
// into, and the sets they are kept in: many small buffers for quads, a few
// large ones, each set used in rotation so a buffer the GPU may still be
// reading is not rewritten at once.

#include <cstdint>
#include <memory>
#include <vector>

namespace gpu {
class Buffer;
class Device;
}  // namespace gpu

class GraphicsBuffer {
 public:
  GraphicsBuffer(const GraphicsBuffer&) = delete;
  GraphicsBuffer& operator=(const GraphicsBuffer&) = delete;
  virtual ~GraphicsBuffer();
  // Copies count elements to the start of the buffer; nothing when they do not fit.
  virtual void Update(const void* data, uint32_t count);

  gpu::Buffer* GetBuffer() const { return m_Buffer.get(); }

  uint32_t m_ByteSize = 0;
  uint32_t m_Count = 0;
  uint32_t m_Stride = 0;
  uint32_t m_VertexFormat = 0;

 protected:
  GraphicsBuffer(uint32_t count, uint32_t stride, uint32_t vertexFormat);

  std::unique_ptr<gpu::Buffer> m_Buffer;  // null when creation failed
};

class DX9VertexBuffer : public GraphicsBuffer {
 public:
  DX9VertexBuffer(gpu::Device* device, bool softwareProcessing, uint32_t count, uint32_t stride,
                  uint32_t vertexFormat);
};

class DX9IndexBuffer : public GraphicsBuffer {
 public:
  DX9IndexBuffer(gpu::Device* device, bool softwareProcessing, uint32_t count);
};

class GraphicsBufferSet {
 public:
  GraphicsBufferSet(const GraphicsBufferSet&) = delete;
  GraphicsBufferSet& operator=(const GraphicsBufferSet&) = delete;
  virtual ~GraphicsBufferSet();

  uint32_t GetCapacity() const { return m_Capacity; }
  // The buffer whose turn it is, then the next one's turn; null for an empty set.
  GraphicsBuffer* Next();

 protected:
  explicit GraphicsBufferSet(uint32_t capacity) : m_Capacity(capacity) {}

  std::vector<std::unique_ptr<GraphicsBuffer>> m_Buffers;
  uint32_t m_Counter = 0;
  uint32_t m_Capacity;
};

class DX9VBSet : public GraphicsBufferSet {
 public:
  DX9VBSet(gpu::Device* device, bool softwareProcessing, uint32_t bufferCount, uint32_t capacity, uint32_t stride,
           uint32_t vertexFormat);
};

class DX9IBSet : public GraphicsBufferSet {
 public:
  DX9IBSet(gpu::Device* device, bool softwareProcessing, uint32_t bufferCount, uint32_t capacity);
};

using GraphicsBufferSets = std::vector<std::unique_ptr<GraphicsBufferSet>>;

// The next buffer of the first set whose capacity exceeds n elements; null
// when no set is big enough or that set is empty.
GraphicsBuffer* FindBuffer(GraphicsBufferSets& sets, uint32_t n);
