#include "engine/platform/sound/module_decoder.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/sound/sound_types.h"
#include "engine/platform/system/shared_library.h"

namespace sound {
namespace {

// The tracker-module library is opened by the first module played: few runs
// play one, and loading it with its own decoders at every start costs time
// and memory.
struct ModuleLibrary {
  decltype(&::openmpt_module_create_from_memory2) create = nullptr;
  decltype(&::openmpt_module_destroy) destroy = nullptr;
  decltype(&::openmpt_module_set_repeat_count) set_repeat_count = nullptr;
  decltype(&::openmpt_module_get_duration_seconds) get_duration_seconds = nullptr;
  decltype(&::openmpt_module_read_interleaved_float_stereo) read_interleaved_float_stereo = nullptr;
  decltype(&::openmpt_module_set_position_seconds) set_position_seconds = nullptr;
  decltype(&::openmpt_module_get_position_seconds) get_position_seconds = nullptr;
  decltype(&::openmpt_log_func_silent) log_func_silent = nullptr;
  decltype(&::openmpt_error_func_ignore) error_func_ignore = nullptr;
  std::string error;  // why the library is not there; empty when it is
};

ModuleLibrary LoadModuleLibrary() {
  static const platform::SharedLibrary library("libopenmpt.so.0");
  ModuleLibrary m;
  if (!library.IsOpen()) {
    m.error = "the tracker-module library could not be loaded (" + library.Error() + ")";
    return m;
  }
  const bool all = library.Bind("openmpt_module_create_from_memory2", &m.create) &&
                   library.Bind("openmpt_module_destroy", &m.destroy) &&
                   library.Bind("openmpt_module_set_repeat_count", &m.set_repeat_count) &&
                   library.Bind("openmpt_module_get_duration_seconds", &m.get_duration_seconds) &&
                   library.Bind("openmpt_module_read_interleaved_float_stereo", &m.read_interleaved_float_stereo) &&
                   library.Bind("openmpt_module_set_position_seconds", &m.set_position_seconds) &&
                   library.Bind("openmpt_module_get_position_seconds", &m.get_position_seconds) &&
                   library.Bind("openmpt_log_func_silent", &m.log_func_silent) &&
                   library.Bind("openmpt_error_func_ignore", &m.error_func_ignore);
  if (!all) m.error = "the tracker-module library lacks a call this program makes";
  return m;
}

const ModuleLibrary& Mpt() {
  static const ModuleLibrary s_Library = LoadModuleLibrary();
  return s_Library;
}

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
    if (m_Module) Mpt().destroy(m_Module);
  }

  bool Open(const uint8_t* data, uint32_t size, std::string& error) {
    const ModuleLibrary& mpt = Mpt();
    if (!mpt.error.empty()) {
      error = mpt.error;
      return false;
    }
    int code = 0;
    m_Module = mpt.create(data, size, mpt.log_func_silent, nullptr, mpt.error_func_ignore, nullptr, &code, nullptr,
                          nullptr);
    if (!m_Module) {
      error = "not a readable tracker module";
      return false;
    }
    // Played once; looping is the channel's business.
    mpt.set_repeat_count(m_Module, 0);
    const double seconds = mpt.get_duration_seconds(m_Module);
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
      const size_t got = Mpt().read_interleaved_float_stereo(m_Module, kMixRate, n - done, out + done * 2);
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
    Mpt().set_position_seconds(m_Module, static_cast<double>(frame) / kMixRate);
    uint64_t at = static_cast<uint64_t>(std::llround(Mpt().get_position_seconds(m_Module) * kMixRate));
    if (at > frame) {
      Mpt().set_position_seconds(m_Module, 0.0);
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
