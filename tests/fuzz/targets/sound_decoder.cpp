// Ogg Vorbis and WAV samples as the mixer decodes them: a file is refused or
// decoded whole into as many stereo frames as it claims, and the decoder is
// never left to crash or hang on what the file says (a Vorbis codebook of
// dimension 0 did both inside the library, and code lengths its decoder
// set-up refuses killed the read after a stream's first).
#include <memory>
#include <string>
#include <vector>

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
  // As a stream, read as the mixer reads it: again at every mixing period,
  // also after a read that came back short (a failed first read of libvorbis
  // once left its second one to divide by zero).
  std::string streamError;
  const std::unique_ptr<sound::Decoder> stream = sound::OpenDecoder(data, static_cast<uint32_t>(size), streamError);
  FUZZ_CHECK((stream == nullptr) != streamError.empty());
  if (!stream) return 0;
  std::vector<float> out(2 * 4096);
  uint64_t read = 0;
  int shortReads = 0;
  while (shortReads < 3 && read <= stream->m_Frames) {
    const uint32_t got = stream->Read(out.data(), 4096);
    read += got;
    shortReads += got < 4096 ? 1 : 0;
  }
  FUZZ_CHECK(read <= stream->m_Frames);
  return 0;
}
