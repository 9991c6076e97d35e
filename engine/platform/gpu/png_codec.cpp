// PNG through libpng. libpng reports errors by jumping back to a setjmp point,
// so the functions holding that point keep no C++ object of their own: whatever
// they fill lives in the caller's frame and survives the jump.

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/platform/gpu/image_codec.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

struct PngContext {
  const uint8_t* m_Data = nullptr;
  size_t m_Size = 0;
  size_t m_Position = 0;
  std::vector<uint8_t>* m_Out = nullptr;
  char m_Message[160] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
  std::snprintf(ctx->m_Message, sizeof(ctx->m_Message), "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  if (count > ctx->m_Size - ctx->m_Position) png_error(png, "file is truncated");
  std::memcpy(out, ctx->m_Data + ctx->m_Position, count);
  ctx->m_Position += count;
}

void WriteToVector(png_structp png, png_bytep data, size_t count) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  ctx->m_Out->insert(ctx->m_Out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

// Reads the header and sets the transforms to 32-bit BGRA rows. Returns 0 on
// success, else a reason; a libpng error jumps to the caller's setjmp point.
const char* SetUpPngRead(png_structp png, png_infop info, ImageLayout* layout, int* passes) {
  png_read_info(png, info);
  layout->m_Width = png_get_image_width(png, info);
  layout->m_Height = png_get_image_height(png, info);
  if (!ImageSizeAcceptable(layout->m_Width, layout->m_Height)) return "unsupported size";
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;

  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  *passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t{layout->m_Width} * 4) return "unexpected row layout";
  layout->m_Format = hasAlpha ? eImageFormat::A8R8G8B8 : eImageFormat::X8R8G8B8;
  return nullptr;
}

// Returns 0 on success, else a reason (the libpng message is in the context).
const char* ReadPng(png_structp png, png_infop info, DecodedImage* out) {
  if (setjmp(png_jmpbuf(png))) return "";
  ImageLayout layout;
  int passes = 1;
  if (const char* failure = SetUpPngRead(png, info, &layout, &passes)) return failure;
  const uint32_t width = layout.m_Width;
  const uint32_t height = layout.m_Height;
  out->m_Levels.resize(1);
  ImageLevel& level = out->m_Levels[0];
  if (!level.Allocate(width, height, width * height * 4)) return "out of memory";
  // Interlaced passes fill the same rows again, so no row array is needed.
  for (int pass = 0; pass < passes; ++pass) {
    for (uint32_t y = 0; y < height; ++y) png_read_row(png, level.m_Data.get() + size_t{y} * width * 4, nullptr);
  }
  png_read_end(png, nullptr);
  out->m_Width = width;
  out->m_Height = height;
  out->m_Format = layout.m_Format;
  out->m_FileFormat = eImageFileFormat::Png;
  return nullptr;
}

const char kInterlaced[] = "interlaced";

// The rows go to the sink a band at a time; an interlaced file is left to the
// whole-picture reader, as its later passes revisit every row.
const char* ReadPngBands(png_structp png, png_infop info, uint32_t bandRows, ImageBandSink* sink) {
  if (setjmp(png_jmpbuf(png))) return "";
  ImageLayout layout;
  int passes = 1;
  if (const char* failure = SetUpPngRead(png, info, &layout, &passes)) return failure;
  if (passes != 1) return kInterlaced;
  uint8_t* band = sink->Begin(layout, bandRows);
  if (!band) return "the picture cannot be taken";
  const size_t stride = size_t{layout.m_Width} * 4;
  for (uint32_t y = 0; y < layout.m_Height; y += bandRows) {
    const uint32_t count = layout.m_Height - y < bandRows ? layout.m_Height - y : bandRows;
    for (uint32_t r = 0; r < count; ++r) png_read_row(png, band + r * stride, nullptr);
    if (!sink->Rows(y, count)) return "the rows cannot be taken";
  }
  png_read_end(png, nullptr);
  return nullptr;
}

const char* WritePng(png_structp png, png_infop info, const TexelView& image) {
  if (setjmp(png_jmpbuf(png))) return "";
  png_set_IHDR(png, info, image.m_Width, image.m_Height, 8,
               image.m_HasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  // Drops the fourth byte of each texel on the way out.
  if (!image.m_HasAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (uint32_t y = 0; y < image.m_Height; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(image.Row(y)));
  png_write_end(png, info);
  return nullptr;
}

// Runs one reader over the file in memory and returns its answer: 0 on
// success, else the reason, which is logged under the name (the interlaced
// marker only asks for the other reader and is not; an empty name logs nothing).
template <typename Reader>
const char* RunPngReader(const uint8_t* data, uint32_t size, const std::string& name, Reader read) {
  PngContext ctx;
  ctx.m_Data = data;
  ctx.m_Size = size;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    if (!name.empty()) KL3_LOG(MSG_ERROR, "PNG ", name, " : cannot start the decoder");
    return "cannot start the decoder";
  }
  png_set_read_fn(png, &ctx, ReadFromMemory);
  const char* failure = read(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  if (failure && failure != kInterlaced && !name.empty())
    KL3_LOG(MSG_ERROR, "PNG ", name, " : ", *failure ? failure : ctx.m_Message);
  return failure;
}

}  // namespace

bool DecodePng(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out) {
  if (RunPngReader(data, size, name, [out](png_structp png, png_infop info) { return ReadPng(png, info, out); })) {
    *out = DecodedImage();
    return false;
  }
  return true;
}

ePngBands DecodePngInBands(const uint8_t* data, uint32_t size, const std::string& name, uint32_t bandRows,
                           ImageBandSink* sink) {
  if (!data || !sink || bandRows == 0) return ePngBands::Failed;
  const char* failure = RunPngReader(
      data, size, name, [&](png_structp png, png_infop info) { return ReadPngBands(png, info, bandRows, sink); });
  if (failure == kInterlaced) return ePngBands::Interlaced;
  return failure ? ePngBands::Failed : ePngBands::Done;
}

bool EncodePng(const TexelView& image, std::vector<uint8_t>* out) {
  out->clear();
  PngContext ctx;
  ctx.m_Out = out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    KL3_LOG(MSG_ERROR, "PNG : cannot start the encoder");
    return false;
  }
  png_set_write_fn(png, &ctx, WriteToVector, FlushNothing);
  const char* failure = WritePng(png, info, image);
  png_destroy_write_struct(&png, &info);
  if (failure) {
    KL3_LOG(MSG_ERROR, "PNG : ", *failure ? failure : ctx.m_Message);
    out->clear();
    return false;
  }
  return true;
}

}  // namespace gpu
