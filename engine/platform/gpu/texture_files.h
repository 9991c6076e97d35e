#pragma once
// Textures from image files in memory, texels copied between textures and
// system-memory surfaces, and textures and surfaces saved as files: the calls
// the texture, screenshot and video code make next to the device.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gpu/image_codec.h"

namespace gpu {

class Device;
class Surface;
class Texture;

// "As the file says" for sizes and level counts.
inline constexpr uint32_t kDefault = 0xFFFFFFFFu;
inline constexpr uint32_t kUsageAutoGenMipmap = 0x400;

struct eImageFilter {
  enum Val : uint32_t { None = 1, Point = 2, Linear = 3, Box = 5 };
};

// What the file held, as the creation calls report it.
struct ImageInfo {
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  uint32_t m_Depth = 0;
  uint32_t m_MipLevels = 0;
  uint32_t m_Format = 0;
  int32_t m_FileFormat = eImageFileFormat::Unknown;
};

// A picture in system memory: 0xAARRGGBB texels, a pitch of width x 4 bytes.
struct PlainSurface {
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  uint32_t m_Format = 0;
  std::vector<uint32_t> m_Texels;

  TexelView View() const { return TexelView::Packed(m_Texels.data(), m_Width, m_Height, true); }
};

// Whether DXT blocks reach the driver as they are: it must offer S3TC, and
// tests can take the software path on any driver.
bool CompressedTexturesUsable();
void AllowCompressedTextures(bool allow);

// Writes a whole level. The data are 0xAARRGGBB texels, or blocks when the
// data format is a DXT one; the driver stores them in the texture's format.
int32_t WriteTextureLevel(Texture* texture, uint32_t face, uint32_t level, const uint8_t* data, uint32_t dataFormat,
                          uint32_t width, uint32_t height);
// Rebuilds every level below the first from it.
int32_t GenerateMipLevels(Texture* texture);
// A level of a plain texture (or the first face of a cube) as 0xAARRGGBB;
// DXT level-0 blocks are decoded here.
int32_t ReadTextureLevel(Texture* texture, uint32_t level, PlainSurface* out);

// Decodes the file and makes a texture of it in the managed pool. Sizes of
// kDefault keep the picture's own; other sizes scale it with the filter
// (point or box). Mip levels kDefault build the whole chain, 1 only the first
// (with auto-generation usage the driver rebuilds the chain from it). Files
// that bring their own levels keep them when the sizes are unchanged.
int32_t CreateTextureFromFileInMemoryEx(Device* device, const uint8_t* bytes, uint32_t size, uint32_t width,
                                        uint32_t height, uint32_t mipLevels, uint32_t usage, uint32_t filter,
                                        uint32_t mipFilter, ImageInfo* info, std::unique_ptr<Texture>* out);
// The texture a PNG or JPEG file of the picture makes at its own size (the
// same levels, format and texels), from the picture its band reader decoded
// whole beforehand. InvalidData for a picture of another kind.
int32_t CreateTextureFromDecodedPicture(Device* device, const DecodedImage& picture, uint32_t mipLevels,
                                        uint32_t usage, uint32_t mipFilter, ImageInfo* info,
                                        std::unique_ptr<Texture>* out);
int32_t CreateCubeTextureFromFileInMemory(Device* device, const uint8_t* bytes, uint32_t size,
                                          std::unique_ptr<Texture>* out);
// Places level 0 of the source unscaled at (x, y) of the destination's level 0.
int32_t CopyTextureInto(Texture* destination, uint32_t x, uint32_t y, Texture* source);
// A render target's texels, scaled with a box filter to the surface's size
// when that differs.
int32_t LoadSurfaceFromRenderTarget(Device* device, PlainSurface* destination, Surface* source);

int32_t SaveTextureToFile(const std::string& path, int32_t fileFormat, Texture* texture);
int32_t SaveSurfaceToFile(const std::string& path, int32_t fileFormat, const PlainSurface& surface);

// Box-filtered scaling, also used for screenshots at half size.
void ScaleTexels(const PlainSurface& source, PlainSurface* destination);

}  // namespace gpu
