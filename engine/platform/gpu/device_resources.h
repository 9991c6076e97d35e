#pragma once
// Objects a device makes: vertex and index buffers, textures and their level
// surfaces. Each keeps a link to its device; when the device goes away first,
// the object stays a valid C++ object that refuses every GPU operation, so a
// caller holding on to it past a device rebuild gets errors, not a crash.

#include <cstdint>
#include <memory>
#include <vector>

namespace gpu {

class Device;

struct DeviceLink {
  Device* device = nullptr;
};

class Resource {
 public:
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
  virtual ~Resource();

  uint32_t GetPool() const { return m_Pool; }

 protected:
  // Counted objects live in the default pool and must be gone before a reset.
  Resource(Device* device, uint32_t pool, bool counted);
  // Null once the device that made this is gone.
  Device* Owner() const { return m_Link ? m_Link->device : nullptr; }

 private:
  std::shared_ptr<DeviceLink> m_Link;
  uint32_t m_Pool;
  bool m_Counted;
};

class Buffer : public Resource {
 public:
  ~Buffer() override;

  uint32_t GetSize() const { return m_Size; }
  // Writes go to memory of ours and reach the GPU at Unlock; a discarding lock
  // gives the GPU fresh storage, so a draw still reading the old one is not disturbed.
  int32_t Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
  int32_t Unlock();

 protected:
  Buffer(Device* device, uint32_t size, uint32_t pool);

 private:
  friend class Device;

  uint32_t m_Name = 0;
  uint32_t m_Size = 0;
  uint32_t m_StorageSize = 0;  // what the GPU side holds now
  std::unique_ptr<uint8_t[]> m_Staging;
  uint32_t m_LockOffset = 0;
  uint32_t m_LockSize = 0;
  uint32_t m_LockFlags = 0;
  bool m_Locked = false;
};

class VertexBuffer : public Buffer {
 public:
  ~VertexBuffer() override;
  uint32_t GetFvf() const { return m_Fvf; }

 private:
  friend class Device;
  VertexBuffer(Device* device, uint32_t size, uint32_t fvf, uint32_t pool);

  uint32_t m_Fvf;
  // The attribute layout this buffer was last drawn with, kept in its own vertex array.
  uint32_t m_VertexArray = 0;
  uint32_t m_LayoutFvf = 0;
  uint32_t m_LayoutStride = 0;
};

class IndexBuffer : public Buffer {
 public:
  ~IndexBuffer() override;
  uint32_t GetFormat() const { return m_Format; }

 private:
  friend class Device;
  IndexBuffer(Device* device, uint32_t size, uint32_t format, uint32_t pool);

  uint32_t m_Format;
};

// One level of a texture, or the device's back buffer.
class Surface : public Resource {
 public:
  ~Surface() override;

  uint32_t GetWidth() const { return m_Width; }
  uint32_t GetHeight() const { return m_Height; }
  uint32_t GetFormat() const { return m_Format; }

 private:
  friend class Device;
  friend class Texture;
  Surface(Device* device, uint32_t pool, uint32_t width, uint32_t height, uint32_t format, bool renderTarget);

  uint32_t m_Width;
  uint32_t m_Height;
  uint32_t m_Format;
  uint32_t m_Texture = 0;       // texture name, or 0 for the back buffer
  uint32_t m_Level = 0;
  uint32_t m_Framebuffer = 0;   // made on first use as a target or copy end
  // Its own depth and stencil, for a target larger than the back buffer's:
  // a smaller shared one would clip every draw and clear to its own size.
  uint32_t m_DepthStencil = 0;
  bool m_DepthAttached = false;  // its framebuffer has depth and stencil
  bool m_RenderTarget;
};

class Texture : public Resource {
 public:
  ~Texture() override;

  uint32_t GetWidth() const { return m_Width; }
  uint32_t GetHeight() const { return m_Height; }
  uint32_t GetLevelCount() const { return static_cast<uint32_t>(m_Levels.size()); }
  uint32_t GetFormat() const { return m_Format; }
  uint32_t GetUsage() const { return m_Usage; }
  // The surface stays owned by the texture.
  int32_t GetSurfaceLevel(uint32_t level, Surface** out);
  // For the texel transfers of texture_files.h.
  uint32_t GetName() const { return m_Name; }
  bool IsCube() const { return m_Cube; }
  // A texture made from DXT blocks keeps its level-0 blocks, so that texels
  // read back are decoded here rather than by the driver.
  struct BlockCopy {
    uint32_t m_Format = 0;
    std::vector<uint8_t> m_Level0;
  };
  BlockCopy& Blocks() { return m_Blocks; }
  // Before its texels change: draws still held back that sample it go out first.
  void Settle() const;

  // Writes through memory of ours, rows pitch bytes apart, that reach the
  // level at Unlock. Only 32-bit and R5G6B5 textures lock. The memory keeps
  // what was written last, so a lock without Discard sees it again; a new
  // texture's first lock sees zeroes.
  struct LockedRect {
    int32_t m_Pitch = 0;
    void* m_Bits = nullptr;
  };
  int32_t LockRect(uint32_t level, LockedRect* out, uint32_t flags);
  int32_t UnlockRect(uint32_t level);
  // Sends only the width x height texels at the level's top left: what a
  // picture smaller than its texture covers. The rest keeps what it had.
  int32_t UnlockRect(uint32_t level, uint32_t width, uint32_t height);

 private:
  friend class Device;
  Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
          uint32_t pool);
  // Bytes per texel of a format that locks, else 0.
  uint32_t LockedTexelBytes() const;

  uint32_t m_Name = 0;
  bool m_Cube = false;
  BlockCopy m_Blocks;
  uint32_t m_Width;
  uint32_t m_Height;
  uint32_t m_Format;
  uint32_t m_Usage;
  std::vector<std::unique_ptr<Surface>> m_Levels;
  std::unique_ptr<uint8_t[]> m_Staging;
  int32_t m_LockedLevel = -1;
};

}  // namespace gpu
