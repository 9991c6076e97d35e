/*
 * Creates and frees the GL objects behind buffers, textures and surfaces, and carries buffer
 * writes to the GPU. Objects share their device's link and test Owner() before later GL work, so
 * one destroyed after its device makes no GL call. Lock hands out a staging copy kept in CPU
 * memory, and Unlock uploads from it.
 */
#include "engine/platform/gpu/device_resources.h"

#include <algorithm>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/gl.h"
#include "engine/platform/gpu/gpu_types.h"

namespace gpu {

Resource::Resource(Device* device, uint32_t pool, bool counted)
    : m_Link(device->m_Link), m_Pool(pool), m_Counted(counted && pool == ePool::Default) {
  if (m_Counted) ++device->m_LiveDefaultObjects;
}

Resource::~Resource() {
  if (m_Counted && Owner()) --Owner()->m_LiveDefaultObjects;
}

Buffer::Buffer(Device* device, uint32_t size, uint32_t pool)
    : Resource(device, pool, true), m_Size(size), m_StorageSize(size) {
  glGenBuffers(1, &m_Name);
  // Binding to the copy-write target leaves the element buffer recorded in the current vertex
  // array alone.
  glBindBuffer(GL_COPY_WRITE_BUFFER, m_Name);
  glBufferData(GL_COPY_WRITE_BUFFER, size, nullptr, GL_STREAM_DRAW);
}

Buffer::~Buffer() {
  if (Owner()) glDeleteBuffers(1, &m_Name);
}

int32_t Buffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
  if (!Owner() || m_Locked || !data) return eResult::InvalidCall;
  // Size 0 means everything from offset on: 60 bytes for offset 40 in a 100-byte buffer. The check
  // below subtracts, because offset + size could wrap and pass.
  if (size == 0) size = m_Size - std::min(offset, m_Size);
  if (offset > m_Size || size > m_Size - offset) return eResult::InvalidCall;
  if (!m_Staging) m_Staging = std::make_unique<uint8_t[]>(m_Size);
  m_LockOffset = offset;
  m_LockSize = size;
  m_LockFlags = flags;
  m_Locked = true;
  *data = m_Staging.get() + offset;
  return eResult::Ok;
}

int32_t Buffer::Unlock() {
  if (!m_Locked) return eResult::InvalidCall;
  // Cleared before the owner check, so a lock still open when the device went away is closed even
  // though the call fails.
  m_Locked = false;
  if (!Owner()) return eResult::InvalidCall;
  glBindBuffer(GL_COPY_WRITE_BUFFER, m_Name);
  if ((m_LockFlags & eLock::Discard) && m_LockOffset == 0) {
    // Fresh storage of just the written size: nothing else of a discarded buffer is defined.
    glBufferData(GL_COPY_WRITE_BUFFER, m_LockSize, m_Staging.get(), GL_STREAM_DRAW);
    // After a 200-byte discard of a 1000-byte buffer, a later sub-range write could reach past the
    // storage; this size sends that Unlock to the full upload below.
    m_StorageSize = m_LockSize;
  } else if (m_StorageSize < m_Size) {
    // Our copy holds every byte written so far; give the GPU all of it again.
    glBufferData(GL_COPY_WRITE_BUFFER, m_Size, m_Staging.get(), GL_STREAM_DRAW);
    m_StorageSize = m_Size;
  } else {
    glBufferSubData(GL_COPY_WRITE_BUFFER, m_LockOffset, m_LockSize, m_Staging.get() + m_LockOffset);
  }
  return eResult::Ok;
}

VertexBuffer::VertexBuffer(Device* device, uint32_t size, uint32_t fvf, uint32_t pool)
    : Buffer(device, size, pool), m_Fvf(fvf) {}

VertexBuffer::~VertexBuffer() {
  if (Device* d = Owner()) {
    d->Forget(this);
    if (m_VertexArray) glDeleteVertexArrays(1, &m_VertexArray);
  }
}

IndexBuffer::IndexBuffer(Device* device, uint32_t size, uint32_t format, uint32_t pool)
    : Buffer(device, size, pool), m_Format(format) {}

IndexBuffer::~IndexBuffer() {
  if (Device* d = Owner()) d->Forget(this);
}

Surface::Surface(Device* device, uint32_t pool, uint32_t width, uint32_t height, uint32_t format, bool renderTarget)
    : Resource(device, pool, false), m_Width(width), m_Height(height), m_Format(format), m_RenderTarget(renderTarget) {}

Surface::~Surface() {
  if (Device* d = Owner()) {
    d->Forget(this);
    if (m_Framebuffer) glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_DepthStencil) glDeleteRenderbuffers(1, &m_DepthStencil);
  }
}

Texture::Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                 uint32_t pool)
    : Resource(device, pool, true), m_Width(width), m_Height(height), m_Format(format), m_Usage(usage) {
  glGenTextures(1, &m_Name);
  for (uint32_t level = 0; level < levels; ++level) {
    // Halves per level but stops at 1: level 5 of a 64x16 texture is 2x1.
    const uint32_t w = std::max(1u, width >> level);
    const uint32_t h = std::max(1u, height >> level);
    m_Levels.emplace_back(new Surface(device, pool, w, h, format, (usage & eUsage::RenderTarget) != 0));
    m_Levels.back()->m_Texture = m_Name;
    m_Levels.back()->m_Level = level;
  }
}

Texture::~Texture() {
  if (Device* d = Owner()) {
    d->Forget(this);
    // Surfaces go while the texture name still exists, since their framebuffers may have it
    // attached.
    m_Levels.clear();
    glDeleteTextures(1, &m_Name);
  }
}

void Texture::Settle() const {
  if (Device* d = Owner()) d->FlushBatch();
}

int32_t Texture::GetSurfaceLevel(uint32_t level, Surface** out) {
  if (!Owner() || !out || level >= m_Levels.size()) return eResult::InvalidCall;
  *out = m_Levels[level].get();
  return eResult::Ok;
}

}  // namespace gpu
