// Ogg Vorbis and WAV samples as the mixer decodes them: a file is refused or
// decoded whole into as many stereo frames as it claims, and the decoder is
// never left to crash or hang on what the file says (a Vorbis codebook of
// dimension 0 did both inside the library).
#include <string>

#include "engine/platform/sound/decoder.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size > (1u << 20)) return 0;
  sound::Pcm pcm;
  uint32_t rate = 0, chans = 0;
  std::string error;
  const bool decoded = sound::DecodeAll(data, static_cast<uint32_t>(size), pcm, rate, chans, error);
  FUZZ_CHECK(decoded == error.empty());
  if (decoded) {
    FUZZ_CHECK(rate > 0 && chans > 0);
    FUZZ_CHECK(pcm.size() % 2 == 0);
  }
  return 0;
}
