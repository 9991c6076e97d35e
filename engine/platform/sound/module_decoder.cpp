#include "engine/platform/sound/module_decoder.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/sound/sound_types.h"

namespace sound {
namespace {

constexpr uint32_t kHeaderBytes = 1084;  // title, 31 sample records, the order list, the tag
constexpr uint32_t kSampleRecords = 20;
constexpr uint32_t kSampleRecordBytes = 30;
constexpr uint32_t kSongLength = 950;
constexpr uint32_t kOrders = 952;
constexpr uint32_t kTag = 1080;

// Channels of a ProTracker module's tag; 0 for any other file.
uint32_t ModuleChannels(const uint8_t* data, uint32_t size) {
  if (size < kHeaderBytes) return 0;
  const uint8_t* tag = data + kTag;
  if (std::memcmp(tag, "M.K.", 4) == 0 || std::memcmp(tag, "M!K!", 4) == 0 || std::memcmp(tag, "FLT4", 4) == 0) return 4;
  const auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
  if (digit(tag[0]) && std::memcmp(tag + 1, "CHN", 3) == 0) return tag[0] - '0';
  if (digit(tag[0]) && digit(tag[1]) && tag[2] == 'C' && tag[3] == 'H') return (tag[0] - '0') * 10 + (tag[1] - '0');
  return 0;
}

// The patterns and sample data the header announces must all be there.
bool IsCompleteModule(const uint8_t* data, uint32_t size, std::string& error) {
  const uint32_t chans = ModuleChannels(data, size);
  if (chans == 0) {
    error = size < kHeaderBytes ? "tracker module cut short inside its header"
                                : "tracker module of a kind not played (only MOD is)";
    return false;
  }
  const uint32_t songLength = data[kSongLength];
  if (songLength < 1 || songLength > 128) {
    error = "tracker module with a damaged order list";
    return false;
  }
  uint32_t patterns = 0;
  for (uint32_t i = 0; i < 128; ++i) patterns = std::max<uint32_t>(patterns, data[kOrders + i] + 1u);
  uint64_t need = kHeaderBytes + uint64_t{patterns} * 64 * chans * 4;
  for (uint32_t s = 0; s < 31; ++s) {
    const uint8_t* record = data + kSampleRecords + s * kSampleRecordBytes;
    need += 2u * ((uint32_t{record[22]} << 8) | record[23]);
  }
  if (size < need) {
    error = "tracker module cut short";
    return false;
  }
  return true;
}

class ModuleDecoder : public Decoder {
 public:
  ~ModuleDecoder() override {
    if (m_Module) openmpt_module_destroy(m_Module);
  }

  bool Open(const uint8_t* data, uint32_t size, std::string& error) {
    int code = 0;
    m_Module = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                                  openmpt_error_func_ignore, nullptr, &code, nullptr, nullptr);
    if (!m_Module) {
      error = "not a readable tracker module";
      return false;
    }
    // Played once; looping is the channel's business.
    openmpt_module_set_repeat_count(m_Module, 0);
    const double seconds = openmpt_module_get_duration_seconds(m_Module);
    if (!(seconds > 0.0)) {
      error = "tracker module without music to play";
      return false;
    }
    m_Rate = kMixRate;
    m_Chans = 2;
    m_Frames = static_cast<uint64_t>(std::llround(seconds * kMixRate));
    return true;
  }

  // Exactly the stated length: a song that ends a few frames early is filled with silence.
  uint32_t Read(float* out, uint32_t frames) override {
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames, m_Frames - std::min(m_Pos, m_Frames)));
    uint32_t done = 0;
    while (done < n) {
      const size_t got = openmpt_module_read_interleaved_float_stereo(m_Module, kMixRate, n - done, out + done * 2);
      if (got == 0) break;
      done += static_cast<uint32_t>(got);
    }
    std::fill(out + size_t{done} * 2, out + size_t{n} * 2, 0.0f);
    m_Pos += n;
    return n;
  }

  bool Seek(uint64_t frame) override {
    if (frame > m_Frames) return false;
    // The library seeks to the start of a row; the rest is rendered and dropped.
    openmpt_module_set_position_seconds(m_Module, static_cast<double>(frame) / kMixRate);
    uint64_t at = static_cast<uint64_t>(std::llround(openmpt_module_get_position_seconds(m_Module) * kMixRate));
    if (at > frame) {
      openmpt_module_set_position_seconds(m_Module, 0.0);
      at = 0;
    }
    m_Pos = at;
    std::vector<float> dropped(4096 * 2);
    while (m_Pos < frame) Read(dropped.data(), static_cast<uint32_t>(std::min<uint64_t>(4096, frame - m_Pos)));
    return true;
  }

 private:
  openmpt_module* m_Module = nullptr;
  uint64_t m_Pos = 0;
};

}  // namespace

std::unique_ptr<Decoder> OpenModule(const uint8_t* data, uint32_t size, std::string& error) {
  if (!IsCompleteModule(data, size, error)) return nullptr;
  auto module = std::make_unique<ModuleDecoder>();
  if (!module->Open(data, size, error)) return nullptr;
  return module;
}

}  // namespace sound
