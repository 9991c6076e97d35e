// The JPEG reader on any bytes; the kind is lossy, so only the shape is checked.
#include "tests/fuzz/targets/image_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunImageReader(data, size, &gpu::DecodeJpeg, nullptr);
}
