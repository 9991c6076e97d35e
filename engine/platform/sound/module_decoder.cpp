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
  decltype(&::openmpt_module_ctl_set_boolean) ctl_set_boolean = nullptr;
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
                   library.Bind("openmpt_module_ctl_set_boolean", &m.ctl_set_boolean) &&
                   library.Bind("openmpt_log_func_silent", &m.log_func_silent) &&
                   library.Bind("openmpt_error_func_ignore", &m.error_func_ignore);
  if (!all) m.error = "the tracker-module library lacks a call this program makes";
  return m;
}

const ModuleLibrary& Mpt() {
  static const ModuleLibrary s_Library = LoadModuleLibrary();
  return s_Library;
}

// ---- the layout checks ----
// The library plays what it can of a module cut short, and says nothing of
// it. Each format's layout states where its patterns and samples lie and how
// long they are, so a file that does not hold them all is refused whole,
// like any damaged sound.

uint32_t Get16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// Bytes of a file read by position, any read past the end remembered.
class Layout {
 public:
  Layout(const uint8_t* data, uint32_t size) : m_Data(data), m_Size(size) {}
  // Whether [at, at + bytes) lies inside the file; marks the file cut when not.
  bool Holds(uint64_t at, uint64_t bytes) {
    if (at + bytes > m_Size) m_Cut = true;
    return !m_Cut;
  }
  uint32_t U8(uint64_t at) { return Holds(at, 1) ? m_Data[at] : 0; }
  uint32_t U16(uint64_t at) { return Holds(at, 2) ? Get16(m_Data + at) : 0; }
  uint32_t U32(uint64_t at) { return Holds(at, 4) ? Get32(m_Data + at) : 0; }
  bool Cut() const { return m_Cut; }

 private:
  const uint8_t* m_Data;
  uint32_t m_Size;
  bool m_Cut = false;
};

constexpr uint32_t kModHeaderBytes = 1084;  // title, 31 sample records, the order list, the tag
constexpr uint32_t kModTag = 1080;

// Channels of a ProTracker module's tag; 0 for any other file.
uint32_t ModChannels(const uint8_t* data, uint32_t size) {
  if (size < kModHeaderBytes) return 0;
  const uint8_t* tag = data + kModTag;
  if (std::memcmp(tag, "M.K.", 4) == 0 || std::memcmp(tag, "M!K!", 4) == 0 || std::memcmp(tag, "FLT4", 4) == 0) return 4;
  const auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
  if (digit(tag[0]) && std::memcmp(tag + 1, "CHN", 3) == 0) return tag[0] - '0';
  if (digit(tag[0]) && digit(tag[1]) && tag[2] == 'C' && tag[3] == 'H') return (tag[0] - '0') * 10 + (tag[1] - '0');
  return 0;
}

bool CheckMod(Layout& file, uint32_t chans, std::string& error) {
  const uint32_t songLength = file.U8(950);
  if (songLength < 1 || songLength > 128) {
    error = "tracker module with a damaged order list";
    return false;
  }
  uint32_t patterns = 0;
  for (uint32_t i = 0; i < 128; ++i) patterns = std::max<uint32_t>(patterns, file.U8(952 + i) + 1u);
  uint64_t need = kModHeaderBytes + uint64_t{patterns} * 64 * chans * 4;
  // Sample lengths count words, high byte first.
  for (uint32_t s = 0; s < 31; ++s) need += 2u * (uint64_t{file.U8(42 + s * 30)} << 8 | file.U8(43 + s * 30));
  file.Holds(0, need);
  return true;
}

// Extended modules of version 1.04, the one every tracker writes since 1994:
// the header, then each pattern, then each instrument with its sample
// headers and their data.
bool CheckXm(Layout& file, std::string& error) {
  const uint32_t version = file.U16(58);
  if (file.Cut()) return true;
  if (version != 0x0104) {
    error = "extended module of a version not played (only 1.04 is)";
    return false;
  }
  uint64_t at = 60 + uint64_t{file.U32(60)};
  const uint32_t patterns = file.U16(70);
  const uint32_t instruments = file.U16(72);
  if (file.Cut()) return true;
  if (file.U16(68) == 0 || file.U16(68) > 128 || patterns > 256 || instruments > 256) {
    error = "extended module with a damaged header";
    return false;
  }
  for (uint32_t p = 0; p < patterns && !file.Cut(); ++p) {
    const uint32_t headerBytes = file.U32(at);
    const uint32_t packedBytes = file.U16(at + 7);
    at += std::max<uint32_t>(headerBytes, 9) + packedBytes;
  }
  for (uint32_t i = 0; i < instruments && !file.Cut(); ++i) {
    const uint32_t headerBytes = std::max<uint32_t>(file.U32(at), 29);
    const uint32_t samples = file.U16(at + 27);
    const uint32_t sampleHeaderBytes = samples > 0 ? file.U32(at + 29) : 0;
    if (file.Cut()) break;
    if (samples > 0 && (headerBytes < 33 || sampleHeaderBytes < 40 || samples > 256)) {
      error = "extended module with a damaged instrument";
      return false;
    }
    at += headerBytes;
    uint64_t dataBytes = 0;
    for (uint32_t s = 0; s < samples && !file.Cut(); ++s, at += sampleHeaderBytes) {
      const uint64_t length = file.U32(at);
      // Packed samples (0xAD) hold a 16-byte table and four bits a sample.
      dataBytes += file.U8(at + 17) == 0xAD ? 16 + (length + 1) / 2 : length;
    }
    at += dataBytes;
  }
  file.Holds(0, at);
  return true;
}

// Scream Tracker 3 modules: parapointers (16-byte units) to every instrument
// and pattern, and from each instrument to its sample data.
bool CheckS3m(Layout& file, std::string& error) {
  const uint32_t orders = file.U16(32);
  const uint32_t instruments = file.U16(34);
  const uint32_t patterns = file.U16(36);
  if (file.Cut()) return true;
  if (orders > 256 || instruments > 256 || patterns > 256) {
    error = "Scream Tracker module with a damaged header";
    return false;
  }
  const uint64_t pointers = 96 + uint64_t{orders};
  file.Holds(pointers, 2u * (instruments + patterns) + (file.U8(53) == 252 ? 32 : 0));
  for (uint32_t i = 0; i < instruments && !file.Cut(); ++i) {
    const uint64_t at = uint64_t{file.U16(pointers + 2 * i)} * 16;
    if (at == 0 || !file.Holds(at, 80) || file.U8(at) != 1) continue;  // only sample instruments hold data
    const uint64_t data = (uint64_t{file.U8(at + 13)} << 16 | file.U16(at + 14)) * 16;
    const uint64_t length = file.U32(at + 16);
    const uint32_t flags = file.U8(at + 31);
    const uint64_t bytes = file.U8(at + 30) == 4 ? 16 + (length + 1) / 2
                                                 : length * ((flags & 4) ? 2 : 1) * ((flags & 2) ? 2 : 1);
    if (length > 0) file.Holds(data, bytes);
  }
  for (uint32_t p = 0; p < patterns && !file.Cut(); ++p) {
    const uint64_t at = uint64_t{file.U16(pointers + 2 * instruments + 2 * p)} * 16;
    if (at == 0) continue;  // an empty pattern
    // The stated length counts its own two bytes.
    file.Holds(at, std::max<uint32_t>(file.U16(at), 2));
  }
  return true;
}

// Impulse Tracker modules: offsets to every instrument, sample header and
// pattern; each sample header gives its data's offset and length.
bool CheckIt(Layout& file, std::string& error) {
  const uint32_t orders = file.U16(32);
  const uint32_t instruments = file.U16(34);
  const uint32_t samples = file.U16(36);
  const uint32_t patterns = file.U16(38);
  if (file.Cut()) return true;
  if (orders > 256 || instruments > 256 || samples > 4000 || patterns > 4000) {
    error = "Impulse Tracker module with a damaged header";
    return false;
  }
  const uint64_t offsets = 192 + uint64_t{orders};
  file.Holds(offsets, 4u * (instruments + samples + patterns));
  if (file.U16(46) & 1) file.Holds(file.U32(56), file.U16(54));  // the song message
  for (uint32_t i = 0; i < instruments && !file.Cut(); ++i) file.Holds(file.U32(offsets + 4 * i), 4);
  for (uint32_t s = 0; s < samples && !file.Cut(); ++s) {
    const uint64_t at = file.U32(offsets + 4 * (instruments + s));
    if (!file.Holds(at, 80)) break;
    const uint32_t flags = file.U8(at + 18);
    const uint64_t length = file.U32(at + 48);
    if (!(flags & 1) || length == 0) continue;
    const uint64_t channels = (flags & 4) ? 2 : 1;
    uint64_t data = file.U32(at + 72);
    if (flags & 8) {
      // Compressed: blocks of 32768 samples (16384 of 16-bit ones) a channel,
      // each behind its byte count.
      const uint64_t perBlock = (flags & 2) ? 0x4000 : 0x8000;
      const uint64_t blocks = (length + perBlock - 1) / perBlock * channels;
      for (uint64_t b = 0; b < blocks && !file.Cut(); ++b) data += 2 + file.U16(data);
      file.Holds(0, data);
    } else {
      file.Holds(data, length * ((flags & 2) ? 2 : 1) * channels);
    }
  }
  for (uint32_t p = 0; p < patterns && !file.Cut(); ++p) {
    const uint64_t at = file.U32(offsets + 4 * (instruments + samples + p));
    if (at == 0) continue;  // an empty pattern of 64 rows
    file.Holds(at, 8 + uint64_t{file.U16(at)});
  }
  return true;
}

// The patterns and sample data the layout announces must all be there.
bool IsCompleteModule(const uint8_t* data, uint32_t size, std::string& error) {
  Layout file(data, size);
  bool known = true;
  if (size >= 17 && std::memcmp(data, "Extended Module:", 16) == 0) {
    if (!CheckXm(file, error)) return false;
  } else if (size >= 48 && std::memcmp(data + 44, "SCRM", 4) == 0) {
    if (!CheckS3m(file, error)) return false;
  } else if (size >= 4 && std::memcmp(data, "IMPM", 4) == 0) {
    if (!CheckIt(file, error)) return false;
  } else if (const uint32_t chans = ModChannels(data, size)) {
    if (!CheckMod(file, chans, error)) return false;
  } else {
    known = false;
  }
  if (!known) {
    error = size < kModHeaderBytes ? "tracker module cut short inside its header"
                                   : "tracker module of a kind not played (MOD, XM, S3M and IT are)";
    return false;
  }
  if (file.Cut()) {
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
    // A seek goes on with the notes that still sound there, as playing through would.
    mpt.ctl_set_boolean(m_Module, "seek.sync_samples", 1);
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
    // The library seeks to the start of a row, the one at or after the time
    // asked for; stepping back by doubling lengths finds a row start at or
    // before the frame in a few of its seeks, whatever the song's length.
    // Only the rest of that row (or two) is rendered and dropped.
    const auto land = [this](uint64_t at) {
      Mpt().set_position_seconds(m_Module, static_cast<double>(at) / kMixRate);
      return static_cast<uint64_t>(std::max<int64_t>(0, std::llround(Mpt().get_position_seconds(m_Module) * kMixRate)));
    };
    uint64_t at = land(frame);
    for (uint64_t back = kMixRate / 100; at > frame; back *= 2) {
      const uint64_t to = back < frame ? frame - back : 0;
      at = land(to);
      if (to == 0) break;
    }
    if (at > frame) return false;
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
