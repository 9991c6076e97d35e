#pragma once
// Image files in memory turned into texels, and texels into image files: what
// the texture code needs to make textures from jpg, tga, bmp, dds and png data
// and to save surfaces and screenshots. PNG and JPEG go through libpng and
// libjpeg; TGA, BMP, DDS and the DXT block formats are read here. Every reader
// checks each size against the bytes it was given before it reads or
// allocates, so damaged files fail with a logged reason and no output.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gpu {

// Texel layouts a decoded image can have. The numbers are the format codes the
// texture code has always stored.
struct eImageFormat {
  enum Val : uint32_t {
    Unknown = 0,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    Dxt1 = 0x31545844,  // 'DXT1'
    Dxt5 = 0x35545844,  // 'DXT5'
  };
};

// File kinds, numbered as the save calls have always numbered them.
struct eImageFileFormat {
  enum Val : int32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4, Unknown = -1 };
};

// One mip level of one face. Uncompressed levels hold 32-bit texels 0xAARRGGBB
// (little-endian bytes B, G, R, A) row by row without padding; DXT levels hold
// their 4x4 blocks row of blocks by row of blocks.
struct ImageLevel {
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  uint32_t m_Bytes = 0;
  // Left uninitialised by the allocation: every reader writes each byte.
  std::unique_ptr<uint8_t[]> m_Data;

  bool Allocate(uint32_t width, uint32_t height, uint32_t bytes);
  const uint32_t* Texels() const { return reinterpret_cast<const uint32_t*>(m_Data.get()); }
  uint32_t* Texels() { return reinterpret_cast<uint32_t*>(m_Data.get()); }
};

struct DecodedImage {
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  // 1 for every picture; a volume's depth would go here, but volumes are refused.
  uint32_t m_Depth = 1;
  uint32_t m_Format = eImageFormat::Unknown;
  int32_t m_FileFormat = eImageFileFormat::Unknown;
  // Levels per face as stored in the file.
  uint32_t m_MipLevels = 1;
  bool m_CubeMap = false;
  // Face f, level l at f * m_MipLevels + l; one face unless a cube map.
  std::vector<ImageLevel> m_Levels;

  uint32_t FaceCount() const { return m_CubeMap ? 6u : 1u; }
  ImageLevel& Level(uint32_t face, uint32_t level) { return m_Levels[face * m_MipLevels + level]; }
  const ImageLevel& Level(uint32_t face, uint32_t level) const { return m_Levels[face * m_MipLevels + level]; }
};

// The largest picture any reader accepts, so a damaged header cannot make us
// allocate more than a real texture could use.
inline constexpr uint32_t kMaxImageSide = 16384;
inline constexpr uint64_t kMaxImageTexels = uint64_t{8192} * 8192;

bool ImageSizeAcceptable(uint32_t width, uint32_t height);
bool IsDxtFormat(uint32_t format);
// Bytes of one level: width x height x 4, or 8 / 16 bytes per 4x4 block.
uint64_t LevelByteSize(uint32_t format, uint32_t width, uint32_t height);

// Recognises the file by its first bytes (TGA, having no signature, is tried
// last) and decodes it. On failure logs why, under the given name, and leaves
// the image empty.
bool DecodeImage(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out);
// Whether the bytes begin as a PNG does.
bool IsPngFile(const uint8_t* data, uint32_t size);

// The single readers; each expects its own kind of file.
bool DecodePng(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out);
// A picture's size and texel format once its header is read.
struct ImageLayout {
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  uint32_t m_Format = eImageFormat::Unknown;
};

// Takes a picture a band of rows at a time, so a large one never has to be
// held whole beside the texture it fills.
class ImageBandSink {
 public:
  virtual ~ImageBandSink() = default;
  // The header is read: the buffer for one band (bandRows rows of width * 4
  // bytes), or null to stop.
  virtual uint8_t* Begin(const ImageLayout& layout, uint32_t bandRows) = 0;
  // Rows y .. y + count - 1 are in the buffer; false stops.
  virtual bool Rows(uint32_t y, uint32_t count) = 0;
};

// The whole picture as one band, straight into level 0 of the image: for the
// band readers called with kMaxImageSide rows a band.
class WholePictureSink : public ImageBandSink {
 public:
  WholePictureSink(DecodedImage* out, int32_t fileFormat) : m_Out(out), m_FileFormat(fileFormat) {}
  uint8_t* Begin(const ImageLayout& layout, uint32_t bandRows) override;
  bool Rows(uint32_t, uint32_t) override { return true; }

 private:
  DecodedImage* m_Out;
  int32_t m_FileFormat;
};

enum class ePngBands { Done, Interlaced, Failed };
// Interlaced files are left alone (the whole-picture reader takes them);
// failures are logged under the given name. An empty name logs nothing, for
// a decode made ahead of its load: the load tells of the failure itself.
ePngBands DecodePngInBands(const uint8_t* data, uint32_t size, const std::string& name, uint32_t bandRows,
                           ImageBandSink* sink);
bool DecodeJpeg(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out);
// Whether the bytes begin as a JPEG does.
bool IsJpegFile(const uint8_t* data, uint32_t size);
// False, logged under the name (unless it is empty), for a damaged file, one
// cut short included: the sink may have taken bands of it by then and must
// drop them.
bool DecodeJpegInBands(const uint8_t* data, uint32_t size, const std::string& name, uint32_t bandRows,
                       ImageBandSink* sink);
bool DecodeTga(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out);
bool DecodeBmp(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out);
bool DecodeDds(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out);

// DXT blocks to 32-bit texels, for drivers without compressed textures and for
// reading texels back. The texels of partial blocks at the right and bottom
// edges are dropped.
void DecodeDxt1Block(const uint8_t* block, uint32_t texels[16]);
void DecodeDxt5Block(const uint8_t* block, uint32_t texels[16]);
bool DecompressDxt(uint32_t format, const uint8_t* blocks, uint32_t bytes, uint32_t width, uint32_t height,
                   uint32_t* texels);

// The next level of a 32-bit level: each texel the rounded mean of up to 2 x 2
// texels above it.
void HalveLevel(const ImageLevel& source, ImageLevel* out);

// Uncompressed source texels for the writers. The pitch is in bytes.
struct TexelView {
  const uint8_t* m_Data = nullptr;
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  uint32_t m_Pitch = 0;
  // X8R8G8B8 data writes no alpha channel where the file kind has a choice.
  bool m_HasAlpha = true;

  const uint32_t* Row(uint32_t y) const { return reinterpret_cast<const uint32_t*>(m_Data + uint64_t{y} * m_Pitch); }

  // Tightly packed texels.
  static TexelView Packed(const uint32_t* texels, uint32_t width, uint32_t height, bool hasAlpha) {
    return TexelView{reinterpret_cast<const uint8_t*>(texels), width, height, width * 4, hasAlpha};
  }
};

inline constexpr int32_t kJpegSaveQuality = 90;

bool EncodePng(const TexelView& image, std::vector<uint8_t>* out);
bool EncodeJpeg(const TexelView& image, int32_t quality, std::vector<uint8_t>* out);
bool EncodeTga(const TexelView& image, std::vector<uint8_t>* out);
bool EncodeBmp(const TexelView& image, std::vector<uint8_t>* out);
// An uncompressed A8R8G8B8 or X8R8G8B8 file of one level.
bool EncodeDds(const TexelView& image, std::vector<uint8_t>* out);
bool EncodeImage(int32_t fileFormat, const TexelView& image, std::vector<uint8_t>* out);

// Encodes and writes the file in one go; logs and returns false when either fails.
bool SaveImageFile(const std::string& path, int32_t fileFormat, const TexelView& image);

}  // namespace gpu
