/*
 * Turns image files held in memory into GPU textures, reads texels back, and copies, scales or
 * saves them. Creation takes one of two paths: a PNG or JPEG at its own size is decoded and
 * uploaded band by band, while other input is decoded whole, then uploaded as blocks, stored
 * levels or a single level whose chain the driver builds. OpenGL transfers share one bind guard,
 * which clears old errors first so that the result read afterwards belongs to the transfer. Texels
 * travel as 32-bit 0xAARRGGBB values, and a created texture reaches the caller only after its
 * uploads succeeded.
 */
#include "engine/platform/gpu/texture_files.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/gl.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

// The device keeps stages 0 and 1 for drawing; transfers bind on this unit.
constexpr GLenum kTransferUnit = GL_TEXTURE7;
constexpr GLenum kCompressedDxt1 = 0x83F1;  // RGBA DXT1, so its one-bit alpha survives
constexpr GLenum kCompressedDxt5 = 0x83F3;

bool g_AllowCompressed = true;
int g_DriverHasS3tc = -1;  // not asked yet

// Binding names the whole cube, whereas image calls name one face of it, hence two target helpers.
// The OpenGL face enums are consecutive, so face 5 gives the negative Z side.
GLenum BindTarget(const Texture* t) { return t->IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; }
GLenum ImageTarget(const Texture* t, uint32_t face) {
  return t->IsCube() ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
}

// Reads one error and folds it into a result code. It only speaks for the latest transfer because
// Bound drains older errors first.
int32_t GlResult() {
  const GLenum e = glGetError();
  if (e == GL_NO_ERROR) return eResult::Ok;
  return e == GL_OUT_OF_MEMORY ? eResult::OutOfVideoMemory : eResult::InvalidCall;
}

// The count is bounded because glGetError can go on reporting errors when no context is current,
// and an open loop would then never end.
void ClearGlErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Binds for a transfer and lets go again when done.
class Bound {
 public:
  explicit Bound(const Texture* t) : m_Target(BindTarget(t)) {
    t->Settle();
    ClearGlErrors();
    glActiveTexture(kTransferUnit);
    glBindTexture(m_Target, t->GetName());
  }
  // Unbinds on whichever unit is active, so code inside the scope must not switch units. Return
  // expressions run before this, so GlResult still sees the transfer's own errors.
  ~Bound() { glBindTexture(m_Target, 0); }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

 private:
  GLenum m_Target;
};

// 32-bit texels, rows tightly packed, into a rectangle of one level.
int32_t WritePlainTexels(Texture* texture, uint32_t face, uint32_t level, uint32_t x, uint32_t y, uint32_t width,
                         uint32_t height, const void* texels) {
  Bound bound(texture);
  // Unpack state is global to the context; a row length left over from another upload would shear
  // the picture. Zero means that rows are exactly as long as the rectangle is wide.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // BGRA with the reversed packed type reads each texel as one 32-bit value with alpha in the top
  // byte and blue in the lowest, which is the 0xAARRGGBB layout used throughout.
  glTexSubImage2D(ImageTarget(texture, face), GLint(level), GLint(x), GLint(y), GLsizei(width), GLsizei(height),
                  GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
  return GlResult();
}

// A side never drops below 1: a 256 x 4 texture has a level 4 of 16 x 1, although 4 >> 4 is 0.
uint32_t LevelSide(uint32_t side, uint32_t level) { return std::max(1u, side >> level); }

// Each destination texel takes the nearest source texel.
void ScalePoint(const PlainSurface& source, PlainSurface* destination) {
  for (uint32_t y = 0; y < destination->m_Height; ++y) {
    // The product is taken in 64 bits so that large sides don't wrap. Going from 4 rows to 2 picks
    // rows 0 and 2, and the result stays below the source height because y is below the
    // destination's.
    const uint32_t sy = static_cast<uint32_t>(uint64_t{y} * source.m_Height / destination->m_Height);
    for (uint32_t x = 0; x < destination->m_Width; ++x) {
      const uint32_t sx = static_cast<uint32_t>(uint64_t{x} * source.m_Width / destination->m_Width);
      destination->m_Texels[uint64_t{y} * destination->m_Width + x] = source.m_Texels[uint64_t{sy} * source.m_Width + sx];
    }
  }
}

// Level 0 of a decoded image as 32-bit texels.
bool ToPlain(const DecodedImage& image, uint32_t face, PlainSurface* out) {
  const ImageLevel& level = image.Level(face, 0);
  out->m_Width = level.m_Width;
  out->m_Height = level.m_Height;
  out->m_Format = image.m_Format;
  out->m_Texels.resize(uint64_t{level.m_Width} * level.m_Height);
  if (IsDxtFormat(image.m_Format))
    return DecompressDxt(image.m_Format, level.m_Data.get(), level.m_Bytes, level.m_Width, level.m_Height,
                         out->m_Texels.data());
  // The copy length is the level's own byte count, so a level that isn't DXT must hold exactly 4
  // bytes per texel to match the buffer sized above.
  std::memcpy(out->m_Texels.data(), level.m_Data.get(), level.m_Bytes);
  return true;
}

uint32_t TextureFormatFor(uint32_t imageFormat) {
  // DXT pictures get the format with alpha too, since their blocks may carry it.
  return imageFormat == eImageFormat::X8R8G8B8 ? eFormat::X8R8G8B8 : eFormat::A8R8G8B8;
}

// Counts levels until the longer side has shrunk to 1: for 256 x 64, 256 >> 8 is 1 and 256 >> 9 is
// 0, which gives 9 levels.
uint32_t FullChain(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  while ((std::max(width, height) >> levels) > 0) ++levels;
  return levels;
}

}  // namespace

bool CompressedTexturesUsable() {
  // The switch is tested before the cached driver answer, so turning compression off and on again
  // doesn't lose or change what the driver reported.
  if (!g_AllowCompressed) return false;
  if (g_DriverHasS3tc < 0) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    bool found = false;
    for (GLint i = 0; i < count && !found; ++i) {
      const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
      found = name && std::strcmp(name, "GL_EXT_texture_compression_s3tc") == 0;
    }
    // The probe may itself raise errors, which must not be left for a later caller to read as its
    // own.
    ClearGlErrors();
    // Without a context there is no list yet: ask again next time.
    if (count > 0) g_DriverHasS3tc = found ? 1 : 0;
    return found;
  }
  return g_DriverHasS3tc == 1;
}

void AllowCompressedTextures(bool allow) { g_AllowCompressed = allow; }

int32_t WriteTextureLevel(Texture* texture, uint32_t face, uint32_t level, const uint8_t* data, uint32_t dataFormat,
                          uint32_t width, uint32_t height) {
  // A cube has six faces and other textures one. The caller must pass the level's own width and
  // height and enough data for them, as only the pointers and indices are tested here.
  if (!texture || !data || face >= (texture->IsCube() ? 6u : 1u) || level >= texture->GetLevelCount())
    return eResult::InvalidCall;
  // Lives at function scope because data is pointed into it below and must stay valid until the
  // upload has run.
  std::vector<uint32_t> decoded;
  if (IsDxtFormat(dataFormat) && !CompressedTexturesUsable()) {
    decoded.resize(uint64_t{width} * height);
    if (!DecompressDxt(dataFormat, data, static_cast<uint32_t>(LevelByteSize(dataFormat, width, height)), width,
                       height, decoded.data()))
      return eResult::InvalidCall;
    data = reinterpret_cast<const uint8_t*>(decoded.data());
    dataFormat = eImageFormat::A8R8G8B8;
  }
  // Any format that isn't DXT is taken as 32-bit texels here, including blocks that were just
  // decompressed.
  if (!IsDxtFormat(dataFormat)) return WritePlainTexels(texture, face, level, 0, 0, width, height, data);
  Bound bound(texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // The level is given new storage in the block format.
  glCompressedTexImage2D(ImageTarget(texture, face), GLint(level),
                         dataFormat == eImageFormat::Dxt1 ? kCompressedDxt1 : kCompressedDxt5, GLsizei(width),
                         GLsizei(height), 0, GLsizei(LevelByteSize(dataFormat, width, height)), data);
  return GlResult();
}

int32_t GenerateMipLevels(Texture* texture) {
  if (!texture) return eResult::InvalidCall;
  // With a single level there is nothing below the first to build, so this counts as success
  // without touching OpenGL.
  if (texture->GetLevelCount() < 2) return eResult::Ok;
  Bound bound(texture);
  glGenerateMipmap(BindTarget(texture));
  return GlResult();
}

int32_t ReadTextureLevel(Texture* texture, uint32_t level, PlainSurface* out) {
  if (!texture || !out || level >= texture->GetLevelCount()) return eResult::InvalidCall;
  out->m_Width = LevelSide(texture->GetWidth(), level);
  out->m_Height = LevelSide(texture->GetHeight(), level);
  out->m_Format = texture->GetFormat();
  // The buffer has to be full size before the read, because both the decoder and glGetTexImage
  // write straight into its memory.
  out->m_Texels.assign(uint64_t{out->m_Width} * out->m_Height, 0);
  const Texture::BlockCopy& blocks = texture->Blocks();
  // Only level 0 has its blocks kept in system memory. Decoding that copy needs no read from the
  // driver; lower levels, and textures without a block copy, are read back through OpenGL.
  if (level == 0 && IsDxtFormat(blocks.m_Format)) {
    out->m_Format = eFormat::A8R8G8B8;
    return DecompressDxt(blocks.m_Format, blocks.m_Level0.data(), static_cast<uint32_t>(blocks.m_Level0.size()),
                         out->m_Width, out->m_Height, out->m_Texels.data())
               ? eResult::Ok
               : eResult::InvalidCall;
  }
  Bound bound(texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glGetTexImage(ImageTarget(texture, 0), GLint(level), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out->m_Texels.data());
  return GlResult();
}

// The caller sets the destination's width and height beforehand; its texels are replaced. The two
// surfaces must be different objects, because the destination is cleared before the source is
// read. An empty source leaves it all zero.
void ScaleTexels(const PlainSurface& source, PlainSurface* destination) {
  destination->m_Texels.assign(uint64_t{destination->m_Width} * destination->m_Height, 0);
  if (source.m_Width == 0 || source.m_Height == 0) return;
  for (uint32_t y = 0; y < destination->m_Height; ++y) {
    const uint32_t y0 = static_cast<uint32_t>(uint64_t{y} * source.m_Height / destination->m_Height);
    // Each destination row averages source rows y0 up to but not including y1. Shrinking 5 rows to
    // 2 gives 0..2 and 2..5, so no row is skipped or counted twice. When enlarging, the span could
    // be empty, and the maximum keeps it at one row, which also keeps n from being zero below.
    const uint32_t y1 = std::max(y0 + 1, static_cast<uint32_t>(uint64_t{y + 1} * source.m_Height / destination->m_Height));
    for (uint32_t x = 0; x < destination->m_Width; ++x) {
      const uint32_t x0 = static_cast<uint32_t>(uint64_t{x} * source.m_Width / destination->m_Width);
      const uint32_t x1 = std::max(x0 + 1, static_cast<uint32_t>(uint64_t{x + 1} * source.m_Width / destination->m_Width));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (uint32_t sy = y0; sy < y1; ++sy) {
        for (uint32_t sx = x0; sx < x1; ++sx) {
          const uint32_t t = source.m_Texels[uint64_t{sy} * source.m_Width + sx];
          // The four bytes are summed apart, alpha like the colours, so that no channel carries
          // into its neighbour.
          for (int k = 0; k < 4; ++k) sum[k] += (t >> (8 * k)) & 0xFF;
        }
      }
      const uint64_t n = uint64_t{y1 - y0} * (x1 - x0);
      uint32_t out = 0;
      // Adding n / 2 rounds to nearest: a sum of 43 over 4 texels gives 45 / 4 = 11. The mean
      // can't exceed 255, so each result fits its byte.
      for (int k = 0; k < 4; ++k) out |= static_cast<uint32_t>((sum[k] + n / 2) / n) << (8 * k);
      destination->m_Texels[uint64_t{y} * destination->m_Width + x] = out;
    }
  }
}

namespace {

// Rows of a picture sent up at once: small beside a large picture, large
// enough that the transfers stay few.
constexpr uint32_t kBandRows = 64;

// Auto-generation overrides the requested count with the whole chain. Otherwise the count is held
// between 1 and the chain: for 256 x 64, a request of 0 gives 1 and a request of 20 gives 9.
uint32_t LevelsWanted(uint32_t w, uint32_t h, uint32_t mipLevels, uint32_t usage) {
  const uint32_t chain = FullChain(w, h);
  const bool autoGen = (usage & kUsageAutoGenMipmap) != 0;
  return mipLevels == kDefault || autoGen ? chain : std::min(std::max(mipLevels, 1u), chain);
}

// Makes the texture once the header is known and writes each band of rows
// into its first level as it is decoded.
class BandUpload : public ImageBandSink {
 public:
  BandUpload(Device* device, uint32_t mipLevels, uint32_t usage)
      : m_Device(device), m_MipLevels(mipLevels), m_Usage(usage) {}

  // Returns the buffer the decoder fills, or null when the texture can't be made, with the reason
  // left in m_Result. The same buffer serves each band, so Rows must upload it before the next one
  // is decoded into it.
  uint8_t* Begin(const ImageLayout& layout, uint32_t bandRows) override {
    if (!Create(layout)) return nullptr;
    m_Band.resize(size_t{layout.m_Width} * 4 * bandRows);
    return m_Band.data();
  }

  bool Rows(uint32_t y, uint32_t count) override { return Write(y, count, m_Band.data()); }

  bool Create(const ImageLayout& layout) {
    m_Layout = layout;
    // The auto-generation flag is removed because LevelsWanted has already turned it into a full
    // level count and Finish builds those levels.
    m_Result = m_Device->CreateTexture(layout.m_Width, layout.m_Height,
                                       LevelsWanted(layout.m_Width, layout.m_Height, m_MipLevels, m_Usage),
                                       m_Usage & ~kUsageAutoGenMipmap, TextureFormatFor(layout.m_Format),
                                       ePool::Managed, &m_Texture);
    return m_Result == eResult::Ok && m_Texture;
  }

  bool Write(uint32_t y, uint32_t count, const uint8_t* rows) {
    m_Result = WritePlainTexels(m_Texture.get(), 0, 0, 0, y, m_Layout.m_Width, count, rows);
    return m_Result == eResult::Ok;
  }

  // The picture is in: the lower levels follow it, and the texture goes out.
  int32_t Finish(int32_t fileFormat, uint32_t mipFilter, ImageInfo* info, std::unique_ptr<Texture>* out) {
    // Describes the file rather than the texture, hence one level even when a chain is built. It
    // is filled in before the mip levels are generated, so it is set even if that step fails.
    if (info) *info = ImageInfo{m_Layout.m_Width, m_Layout.m_Height, 1, 1, m_Layout.m_Format, fileFormat};
    int32_t result = eResult::Ok;
    if (m_Texture->GetLevelCount() > 1 && mipFilter != eImageFilter::None) result = GenerateMipLevels(m_Texture.get());
    if (result != eResult::Ok) return result;
    *out = std::move(m_Texture);
    return eResult::Ok;
  }

  ImageLayout m_Layout;
  std::unique_ptr<Texture> m_Texture;
  // Holds the last device result. A decoder only reports that it stopped; this tells a failed
  // creation or upload apart from damaged file data.
  int32_t m_Result = eResult::Ok;

 private:
  Device* m_Device;
  uint32_t m_MipLevels;
  uint32_t m_Usage;
  std::vector<uint8_t> m_Band;
};

}  // namespace

int32_t CreateTextureFromFileInMemoryEx(Device* device, const uint8_t* bytes, uint32_t size, uint32_t width,
                                        uint32_t height, uint32_t mipLevels, uint32_t usage, uint32_t filter,
                                        uint32_t mipFilter, ImageInfo* info, std::unique_ptr<Texture>* out) {
  if (!device || !out) return eResult::InvalidCall;
  // A PNG or JPEG at its own size goes straight into its texture in bands.
  const bool png = IsPngFile(bytes, size), jpeg = !png && IsJpegFile(bytes, size);
  // Both sizes must be left at kDefault. Spelling out the picture's own size takes the general
  // path below, since the size isn't known yet here.
  if (width == kDefault && height == kDefault && (png || jpeg)) {
    BandUpload upload(device, mipLevels, usage);
    ePngBands read = ePngBands::Failed;
    if (png) read = DecodePngInBands(bytes, size, "in memory", kBandRows, &upload);
    else if (DecodeJpegInBands(bytes, size, "in memory", kBandRows, &upload)) read = ePngBands::Done;
    // A failure with an Ok device result can only come from the file's data.
    if (read == ePngBands::Failed) return upload.m_Result != eResult::Ok ? upload.m_Result : eResult::InvalidData;
    // A PNG result that is neither Failed nor Done falls through to the whole-picture decoder. The
    // upload object ends with this block and frees any texture it had made.
    if (read == ePngBands::Done)
      return upload.Finish(png ? eImageFileFormat::Png : eImageFileFormat::Jpg, mipFilter, info, out);
  }
  DecodedImage image;
  if (!DecodeImage(bytes, size, "in memory", &image)) return eResult::InvalidData;
  // Reports the file's own size and levels, before any scaling, and stays filled in if a later
  // step fails.
  if (info) *info = ImageInfo{image.m_Width, image.m_Height, image.m_Depth, image.m_MipLevels, image.m_Format,
                              image.m_FileFormat};
  // Each side is resolved alone, so one can keep the picture's size while the other is scaled.
  const uint32_t w = width == kDefault ? image.m_Width : width;
  const uint32_t h = height == kDefault ? image.m_Height : height;
  const bool scaled = w != image.m_Width || h != image.m_Height;
  const uint32_t levels = LevelsWanted(w, h, mipLevels, usage);

  // Blocks go up as blocks while nothing needs their texels: no scaling, and
  // every level either stored in the file or not wanted.
  const bool storedChain = !scaled && image.m_MipLevels >= levels;
  // A DXT file with one level but a wanted chain of 9 fails this test: it is decompressed so that
  // the driver can generate the lower levels from plain texels.
  const bool keepBlocks = IsDxtFormat(image.m_Format) && !scaled && (levels == 1 || storedChain);
  // A picture of plain texels at its own size goes up from the decoded level
  // itself; only scaling or block decompression needs a copy.
  const bool direct = !keepBlocks && !scaled && !IsDxtFormat(image.m_Format);
  PlainSurface level0;
  if (!keepBlocks && !direct) {
    PlainSurface picture;
    if (!ToPlain(image, 0, &picture)) return eResult::InvalidData;
    if (scaled) {
      level0.m_Width = w;
      level0.m_Height = h;
      level0.m_Texels.resize(uint64_t{w} * h);
      // Point is the only filter with its own path; every other value gets the box average.
      if (filter == eImageFilter::Point) ScalePoint(picture, &level0);
      else ScaleTexels(picture, &level0);
    } else {
      level0 = std::move(picture);
    }
  }

  std::unique_ptr<Texture> texture;
  int32_t result = device->CreateTexture(w, h, levels, usage & ~kUsageAutoGenMipmap, TextureFormatFor(image.m_Format),
                                         ePool::Managed, &texture);
  if (result != eResult::Ok) return result;
  if (keepBlocks) {
    // Without a stored chain, blocks are only kept when a single level is wanted, so one upload is
    // enough.
    const uint32_t upload = storedChain ? levels : 1;
    for (uint32_t l = 0; l < upload && result == eResult::Ok; ++l) {
      const ImageLevel& stored = image.Level(0, l);
      result = WriteTextureLevel(texture.get(), 0, l, stored.m_Data.get(), image.m_Format, stored.m_Width,
                                 stored.m_Height);
    }
    // The first level's blocks are copied because the decoded image ends with this call.
    // ReadTextureLevel later decodes from this copy, whether the driver received blocks or
    // decompressed texels.
    const ImageLevel& first = image.Level(0, 0);
    texture->Blocks() = Texture::BlockCopy{image.m_Format, std::vector<uint8_t>(first.m_Data.get(),
                                                                                first.m_Data.get() + first.m_Bytes)};
  } else if (storedChain && levels > 1 && !IsDxtFormat(image.m_Format)) {
    for (uint32_t l = 0; l < levels && result == eResult::Ok; ++l) {
      const ImageLevel& stored = image.Level(0, l);
      // The format passed here only marks the data as plain 32-bit texels; the texture keeps the
      // one chosen at its creation.
      result = WriteTextureLevel(texture.get(), 0, l, stored.m_Data.get(), eImageFormat::A8R8G8B8, stored.m_Width,
                                 stored.m_Height);
    }
  } else {
    // Points into either image or level0, both of which outlive the upload.
    const uint8_t* texels =
        direct ? image.Level(0, 0).m_Data.get() : reinterpret_cast<const uint8_t*>(level0.m_Texels.data());
    result = WriteTextureLevel(texture.get(), 0, 0, texels, eImageFormat::A8R8G8B8, w, h);
    if (result == eResult::Ok && levels > 1 && mipFilter != eImageFilter::None) result = GenerateMipLevels(texture.get());
  }
  // On failure the local pointer frees the texture and the caller's is left untouched.
  if (result != eResult::Ok) return result;
  *out = std::move(texture);
  return eResult::Ok;
}

int32_t CreateTextureFromDecodedPicture(Device* device, const DecodedImage& picture, uint32_t mipLevels,
                                        uint32_t usage, uint32_t mipFilter, ImageInfo* info,
                                        std::unique_ptr<Texture>* out) {
  if (!device || !out) return eResult::InvalidCall;
  const bool banded = picture.m_FileFormat == eImageFileFormat::Png || picture.m_FileFormat == eImageFileFormat::Jpg;
  // The order matters: the level count is tested before Level(0, 0) is asked for. The exact byte
  // count guarantees that the row pointers computed below stay inside the data.
  if (!banded || picture.m_CubeMap || picture.m_MipLevels != 1 || picture.m_Levels.size() != 1 ||
      IsDxtFormat(picture.m_Format) ||
      picture.Level(0, 0).m_Bytes != LevelByteSize(picture.m_Format, picture.m_Width, picture.m_Height))
    return eResult::InvalidData;
  // The bands a file of the picture would have been sent up in, from the
  // decoded rows themselves.
  BandUpload upload(device, mipLevels, usage);
  if (!upload.Create(ImageLayout{picture.m_Width, picture.m_Height, picture.m_Format})) return upload.m_Result;
  const uint8_t* texels = picture.Level(0, 0).m_Data.get();
  const size_t stride = size_t{picture.m_Width} * 4;
  for (uint32_t y = 0; y < picture.m_Height; y += kBandRows) {
    // The last band may be shorter: 150 rows go up as 64, 64 and 22.
    const uint32_t count = std::min(kBandRows, picture.m_Height - y);
    if (!upload.Write(y, count, texels + y * stride)) return upload.m_Result;
  }
  return upload.Finish(picture.m_FileFormat, mipFilter, info, out);
}

int32_t CreateCubeTextureFromFileInMemory(Device* device, const uint8_t* bytes, uint32_t size,
                                          std::unique_ptr<Texture>* out) {
  if (!device || !out) return eResult::InvalidCall;
  DecodedImage image;
  if (!DecodeImage(bytes, size, "in memory", &image)) return eResult::InvalidData;
  if (!image.m_CubeMap) return eResult::InvalidData;
  std::unique_ptr<Texture> texture;
  // Cube faces are square, so the width alone gives the edge length.
  int32_t result = device->CreateCubeTexture(image.m_Width, image.m_MipLevels, 0, TextureFormatFor(image.m_Format),
                                             ePool::Managed, &texture);
  // The result is part of both loop conditions, so a failed creation never reaches the missing
  // texture and the first failed upload ends the work.
  for (uint32_t f = 0; f < 6 && result == eResult::Ok; ++f) {
    for (uint32_t l = 0; l < image.m_MipLevels && result == eResult::Ok; ++l) {
      const ImageLevel& level = image.Level(f, l);
      result = WriteTextureLevel(texture.get(), f, l, level.m_Data.get(), image.m_Format, level.m_Width,
                                 level.m_Height);
    }
  }
  if (result != eResult::Ok) return result;
  *out = std::move(texture);
  return eResult::Ok;
}

int32_t CopyTextureInto(Texture* destination, uint32_t x, uint32_t y, Texture* source) {
  if (!destination || !source) return eResult::InvalidCall;
  PlainSurface texels;
  // Goes through system memory, so a DXT source with kept blocks arrives decoded and the source
  // may be the destination itself.
  int32_t result = ReadTextureLevel(source, 0, &texels);
  if (result != eResult::Ok) return result;
  if (x + texels.m_Width > destination->GetWidth() || y + texels.m_Height > destination->GetHeight())
    return eResult::InvalidCall;
  return WritePlainTexels(destination, 0, 0, x, y, texels.m_Width, texels.m_Height, texels.m_Texels.data());
}

int32_t LoadSurfaceFromRenderTarget(Device* device, PlainSurface* destination, Surface* source) {
  if (!device || !destination || !source) return eResult::InvalidCall;
  PlainSurface whole;
  whole.m_Width = source->GetWidth();
  whole.m_Height = source->GetHeight();
  const int32_t result = device->ReadRenderTarget(source, &whole.m_Texels);
  if (result != eResult::Ok) return result;
  // The size already set in the destination decides the outcome: an equal size takes over the
  // buffer without copying, and any other is scaled to. Its format field isn't changed.
  if (destination->m_Width == whole.m_Width && destination->m_Height == whole.m_Height) {
    destination->m_Texels = std::move(whole.m_Texels);
  } else {
    ScaleTexels(whole, destination);
  }
  return eResult::Ok;
}

int32_t SaveTextureToFile(const std::string& path, int32_t fileFormat, Texture* texture) {
  PlainSurface texels;
  // This also rejects a null texture, so the format queries below may use the pointer.
  const int32_t result = ReadTextureLevel(texture, 0, &texels);
  if (result != eResult::Ok) return result;
  // Textures without alpha are written without it.
  if (texture->GetFormat() == eFormat::X8R8G8B8 && !IsDxtFormat(texture->Blocks().m_Format))
    texels.m_Format = eFormat::X8R8G8B8;
  return SaveSurfaceToFile(path, fileFormat, texels);
}

int32_t SaveSurfaceToFile(const std::string& path, int32_t fileFormat, const PlainSurface& surface) {
  TexelView view = surface.View();
  // View() always claims alpha, so the surface's format has the last word. Any format but
  // X8R8G8B8, even an unset 0, is saved with alpha.
  view.m_HasAlpha = surface.m_Format != eFormat::X8R8G8B8;
  return SaveImageFile(path, fileFormat, view) ? eResult::Ok : eResult::Fail;
}

}  // namespace gpu
