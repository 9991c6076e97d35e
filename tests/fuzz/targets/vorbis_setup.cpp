// The check of Vorbis setup headers on its own: any bytes are judged without a
// read outside them, and a refusal always says why.
#include <string>

#include "engine/platform/sound/vorbis_setup.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size > (1u << 20)) return 0;
  std::string error;
  const bool safe = sound::VorbisSetupIsSafe(data, static_cast<uint32_t>(size), error);
  FUZZ_CHECK(safe == error.empty());
  return 0;
}
