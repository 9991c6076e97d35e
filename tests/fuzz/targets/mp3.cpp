// MPEG layer III streams as the mixer streams them: a stream is refused with
// a reason or plays exactly the length it reports, from the start and from a
// seek, never ending early unless it says it met damage.
#include <string>
#include <vector>

#include "engine/platform/sound/mp3_decoder.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Frames read to the end from where the decoder stands.
uint64_t ReadToTheEnd(sound::Decoder& decoder) {
  std::vector<float> out(2 * 4096);
  uint64_t total = 0;
  for (;;) {
    const uint32_t got = decoder.Read(out.data(), 4096);
    FUZZ_CHECK(got <= 4096);
    total += got;
    if (got < 4096) return total;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0 || size > (1u << 18)) return 0;
  std::string error;
  const std::unique_ptr<sound::Decoder> decoder = sound::OpenMp3(data, static_cast<uint32_t>(size), error);
  FUZZ_CHECK((decoder == nullptr) != error.empty());
  if (!decoder) return 0;
  FUZZ_CHECK(decoder->m_Rate > 0 && (decoder->m_Chans == 1 || decoder->m_Chans == 2) && decoder->m_Frames > 0);
  const uint64_t played = ReadToTheEnd(*decoder);
  FUZZ_CHECK(played == decoder->m_Frames || (decoder->m_Fault && played < decoder->m_Frames));
  if (decoder->m_Fault) return 0;
  const uint64_t half = decoder->m_Frames / 2;
  FUZZ_CHECK(decoder->Seek(half));
  const uint64_t rest = ReadToTheEnd(*decoder);
  FUZZ_CHECK(rest == decoder->m_Frames - half || decoder->m_Fault);
  return 0;
}
