// The tga reader on any bytes.
#include "tests/fuzz/targets/image_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunImageReader(data, size, &gpu::DecodeTga, &gpu::EncodeTga);
}
