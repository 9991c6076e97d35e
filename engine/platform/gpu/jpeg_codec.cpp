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

struct JpegErrors {
  jpeg_error_mgr m_Manager;
  std::jmp_buf m_Jump;
  char m_Message[JMSG_LENGTH_MAX] = {};
};

void OnJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->m_Message);
  std::longjmp(errors->m_Jump, 1);
}

// Level -1 is a warning about damaged data; only the count is kept.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

jpeg_error_mgr* InstallErrors(JpegErrors* errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors->m_Manager);
  manager->error_exit = OnJpegError;
  manager->emit_message = OnJpegMessage;
  return manager;
}

const char* ReadJpeg(jpeg_decompress_struct* jpeg, JpegErrors* errors, const uint8_t* data, uint32_t size,
                     DecodedImage* out) {
  if (setjmp(errors->m_Jump)) return "";
  jpeg_mem_src(jpeg, data, size);
  jpeg_read_header(jpeg, TRUE);
  if (jpeg->jpeg_color_space == JCS_CMYK || jpeg->jpeg_color_space == JCS_YCCK) return "CMYK is not supported";
  jpeg->out_color_space = JCS_EXT_BGRA;
  jpeg_calc_output_dimensions(jpeg);
  const uint32_t width = jpeg->output_width;
  const uint32_t height = jpeg->output_height;
  if (!ImageSizeAcceptable(width, height)) return "unsupported size";
  jpeg_start_decompress(jpeg);
  if (jpeg->output_components != 4) return "unexpected texel layout";
  out->m_Levels.resize(1);
  ImageLevel& level = out->m_Levels[0];
  if (!level.Allocate(width, height, width * height * 4)) return "out of memory";
  while (jpeg->output_scanline < height) {
    JSAMPROW row = level.m_Data.get() + size_t{jpeg->output_scanline} * width * 4;
    // A file that ends early reads as grey rows with a warning; count that as damage.
    if (jpeg_read_scanlines(jpeg, &row, 1) != 1) return "no more scanlines";
  }
  jpeg_finish_decompress(jpeg);
  if (jpeg->err->num_warnings > 0) return "file is damaged or truncated";
  out->m_Width = width;
  out->m_Height = height;
  out->m_Format = eImageFormat::X8R8G8B8;
  out->m_FileFormat = eImageFileFormat::Jpg;
  return nullptr;
}

const char* WriteJpeg(jpeg_compress_struct* jpeg, JpegErrors* errors, const TexelView& image, int32_t quality,
                      unsigned char** buffer, unsigned long* bytes) {
  if (setjmp(errors->m_Jump)) return "";
  jpeg_mem_dest(jpeg, buffer, bytes);
  jpeg->image_width = image.m_Width;
  jpeg->image_height = image.m_Height;
  jpeg->input_components = 4;
  jpeg->in_color_space = JCS_EXT_BGRX;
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

bool DecodeJpeg(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out) {
  jpeg_decompress_struct jpeg;
  JpegErrors errors;
  jpeg.err = InstallErrors(&errors);
  jpeg_create_decompress(&jpeg);
  const char* failure = ReadJpeg(&jpeg, &errors, data, size, out);
  jpeg_destroy_decompress(&jpeg);
  if (failure) {
    KL3_LOG(MSG_ERROR, "JPEG ", name, " : ", *failure ? failure : errors.m_Message);
    *out = DecodedImage();
    return false;
  }
  return true;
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
  if (!failure) out->assign(buffer, buffer + bytes);
  std::free(buffer);
  if (failure) {
    KL3_LOG(MSG_ERROR, "JPEG : ", *failure ? failure : errors.m_Message);
    return false;
  }
  return true;
}

}  // namespace gpu
