// JPEG through libjpeg. Its errors end in a jump back to a setjmp point, so the
// functions holding that point keep no C++ object of their own.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "engine/platform/gpu/image_codec.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

// The manager must stay the first member: libjpeg holds a pointer to it, which OnJpegError casts
// back to the whole struct.
struct JpegErrors {
  jpeg_error_mgr m_Manager;
  std::jmp_buf m_Jump;
  char m_Message[JMSG_LENGTH_MAX] = {};
};

// libjpeg requires that this never returns. The text is formatted before the jump, while the
// failing state is at hand, and is logged later by the caller.
void OnJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->m_Message);
  std::longjmp(errors->m_Jump, 1);
}

// Level -1 is a warning about damaged data; only the count is kept.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

// jpeg_std_error fills in every handler and clears the warning count, so our two handlers must be
// set after it.
jpeg_error_mgr* InstallErrors(JpegErrors* errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors->m_Manager);
  manager->error_exit = OnJpegError;
  manager->emit_message = OnJpegMessage;
  return manager;
}

// The rows go to the sink a band at a time. A file that ends early reads as
// grey rows with a warning: that counts as damage, and the band holding the
// first such row is never handed on.
const char* ReadJpegBands(jpeg_decompress_struct* jpeg, JpegErrors* errors, const uint8_t* data, uint32_t size,
                          uint32_t bandRows, ImageBandSink* sink) {
  // A libjpeg error below comes back here. The empty string tells the caller that the reason is in
  // m_Message; the caller also owns the decompressor and destroys it on either path.
  if (setjmp(errors->m_Jump)) return "";
  jpeg_mem_src(jpeg, data, size);
  jpeg_read_header(jpeg, TRUE);
  // libjpeg does not convert these colour spaces to BGRA, so they are turned away before that
  // output is requested.
  if (jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK) return "CMYK is not supported";
  // Matches the B, G, R, A byte order of a level. JPEG has no alpha, hence the X8R8G8B8 format
  // below.
  jpeg->out_color_space = JCS_EXT_BGRA;
  // Gives the output size ahead of jpeg_start_decompress, so an oversized picture is refused
  // before the decoding buffers are set up.
  jpeg_calc_output_dimensions(jpeg);
  ImageLayout layout;
  layout.m_Width = jpeg->output_width;
  layout.m_Height = jpeg->output_height;
  layout.m_Format = eImageFormat::X8R8G8B8;
  if (!ImageSizeAcceptable(layout.m_Width, layout.m_Height)) return "unsupported size";
  jpeg_start_decompress(jpeg);
  if (jpeg->output_components != 4) return "unexpected texel layout";
  uint8_t* band = sink->Begin(layout, bandRows);
  if (!band) return "the picture cannot be taken";
  const size_t stride = size_t{layout.m_Width} * 4;
  for (uint32_t y = 0; y < layout.m_Height; y += bandRows) {
    // The last band may be short: 100 rows in bands of 64 arrive as 64 and then 36.
    const uint32_t count = layout.m_Height - y < bandRows ? layout.m_Height - y : bandRows;
    for (uint32_t r = 0; r < count; ++r) {
      JSAMPROW row = band + r * stride;
      if (jpeg_read_scanlines(jpeg, &row, 1) != 1) return "no more scanlines";
    }
    if (jpeg->err->num_warnings > 0) return "file is damaged or truncated";
    if (!sink->Rows(y, count)) return "the rows cannot be taken";
  }
  jpeg_finish_decompress(jpeg);
  // Finishing reads on to the end of the image and can raise warnings after the last band was
  // handed over, so success is known only here.
  if (jpeg->err->num_warnings > 0) return "file is damaged or truncated";
  return nullptr;
}

const char* WriteJpeg(jpeg_compress_struct* jpeg, JpegErrors* errors, const TexelView& image, int32_t quality,
                      unsigned char** buffer, unsigned long* bytes) {
  if (setjmp(errors->m_Jump)) return "";
  // Given a null buffer, libjpeg allocates one itself and grows it as needed. Both variables live
  // in the caller's frame, so they outlast a jump.
  jpeg_mem_dest(jpeg, buffer, bytes);
  jpeg->image_width = image.m_Width;
  jpeg->image_height = image.m_Height;
  jpeg->input_components = 4;
  // The fourth byte of each texel is skipped, so m_HasAlpha plays no part.
  jpeg->in_color_space = JCS_EXT_BGRX;
  // The defaults depend on the input colour space set above and would overwrite the quality
  // tables, so this call stays between the two.
  jpeg_set_defaults(jpeg);
  jpeg_set_quality(jpeg, quality, TRUE);
  jpeg_start_compress(jpeg, TRUE);
  while (jpeg->next_scanline < image.m_Height) {
    JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const uint8_t*>(image.Row(jpeg->next_scanline)));
    jpeg_write_scanlines(jpeg, &row, 1);
  }
  jpeg_finish_compress(jpeg);
  return nullptr;
}

}  // namespace

bool DecodeJpegInBands(const uint8_t* data, uint32_t size, const std::string& name, uint32_t bandRows,
                       ImageBandSink* sink) {
  // A band of zero rows would never advance the reading loop.
  if (!data || !sink || bandRows == 0) return false;
  jpeg_decompress_struct jpeg;
  JpegErrors errors;
  jpeg.err = InstallErrors(&errors);
  jpeg_create_decompress(&jpeg);
  const char* failure = ReadJpegBands(&jpeg, &errors, data, size, bandRows, sink);
  jpeg_destroy_decompress(&jpeg);
  if (failure && !name.empty()) KL3_LOG(MSG_ERROR, "JPEG ", name, " : ", *failure ? failure : errors.m_Message);
  return failure == nullptr;
}

bool DecodeJpeg(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out) {
  WholePictureSink whole(out, eImageFileFormat::Jpg);
  // No accepted picture is taller than kMaxImageSide, so this arrives as a single band.
  if (DecodeJpegInBands(data, size, name, kMaxImageSide, &whole)) return true;
  *out = DecodedImage();
  return false;
}

bool EncodeJpeg(const TexelView& image, int32_t quality, std::vector<uint8_t>* out) {
  out->clear();
  jpeg_compress_struct jpeg;
  JpegErrors errors;
  jpeg.err = InstallErrors(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* buffer = nullptr;
  unsigned long bytes = 0;
  const char* failure = WriteJpeg(&jpeg, &errors, image, quality, &buffer, &bytes);
  jpeg_destroy_compress(&jpeg);
  // The pointer and length are final only once compression has finished, so they are used on
  // success alone.
  if (!failure) out->assign(buffer, buffer + bytes);
  // libjpeg allocated this with malloc, so it needs free; null is fine when nothing was allocated.
  std::free(buffer);
  if (failure) {
    KL3_LOG(MSG_ERROR, "JPEG : ", *failure ? failure : errors.m_Message);
    return false;
  }
  return true;
}

}  // namespace gpu
