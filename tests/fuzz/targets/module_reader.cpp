// Tracker modules (MOD, XM, S3M, IT) as the mixer opens them: refused, or
// opened as a stream that reads and seeks, and as a sample decoded whole in
// no more memory than the cap (a 2 KB module stating 88 hours once asked for
// 112 GB), and that seeks to its middle in a moment (that one took minutes).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/decoder.h"
#include "engine/platform/sound/module_decoder.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size > (1u << 20)) return 0;
  const uint32_t bytes = static_cast<uint32_t>(size);
  std::string error;
  const std::unique_ptr<sound::Decoder> module = sound::OpenModule(data, bytes, error);
  FUZZ_CHECK((module != nullptr) == error.empty());
  if (module) {
    FUZZ_CHECK(module->m_Rate > 0 && module->m_Chans == 2 && module->m_Frames > 0);
    std::vector<float> out(2 * 4096);
    FUZZ_CHECK(module->Read(out.data(), 4096) <= 4096);
    FUZZ_CHECK(module->Seek(std::min<uint64_t>(module->m_Frames, 2000)));
    FUZZ_CHECK(module->Read(out.data(), 4096) <= 4096);
    // However long the song states it is, a seek decodes about a row of it.
    FUZZ_CHECK(module->Seek(module->m_Frames / 2 + 1));
    FUZZ_CHECK(module->Read(out.data(), 4096) <= 4096);
  }
  error.clear();
  sound::Pcm pcm;
  uint32_t rate = 0, chans = 0;
  const bool decoded = sound::DecodeAll(data, bytes, pcm, rate, chans, error);
  FUZZ_CHECK(decoded == error.empty());
  if (decoded) FUZZ_CHECK(pcm.size() % 2 == 0 && pcm.size() / 2 <= sound::kMaxDecodedFrames);
  return 0;
}
