#pragma once
// Sound file decoding into float stereo frames: Ogg Vorbis through
// libvorbisfile, WAV through the toolkit's reader, MP3 (mp3_decoder.h) and
// tracker modules (module_decoder.h). Decoders never log; the mixer writes
// the one line a bad file earns.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sound {

// A read position over a sound held in memory, for the decoding libraries'
// reader callbacks.
struct MemoryCursor {
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_Pos;

  // Copies up to `bytes` from the position on and moves past them.
  size_t Read(void* out, size_t bytes) {
    const size_t n = bytes < m_Size - m_Pos ? bytes : m_Size - m_Pos;
    std::memcpy(out, m_Data + m_Pos, n);
    m_Pos += n;
    return n;
  }
  // Moves to `offset` from the start, the position or the end (SEEK_SET,
  // SEEK_CUR, SEEK_END); false, unmoved, outside the sound.
  bool Seek(int64_t offset, int whence) {
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(m_Pos);
    if (whence == SEEK_END) base = static_cast<int64_t>(m_Size);
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(m_Size)) return false;
    m_Pos = static_cast<size_t>(to);
    return true;
  }
};

using Pcm = std::vector<float>;

class Decoder {
 public:
  virtual ~Decoder() = default;
  // Up to frames stereo frames into out; fewer only at the end of the sound.
  virtual uint32_t Read(float* out, uint32_t frames) = 0;
  virtual bool Seek(uint64_t frame) = 0;

  uint32_t m_Rate = 0;
  // Channels of the source (the frames handed out are always stereo).
  uint32_t m_Chans = 0;
  uint64_t m_Frames = 0;
  // A Read ended early on a decoding fault (set by the decoders that can tell).
  bool m_Fault = false;
};

// Plays decoded frames held in memory; several channels of one sample share them.
class PcmDecoder : public Decoder {
 public:
  PcmDecoder(std::shared_ptr<const Pcm> pcm, uint32_t rate, uint32_t chans);
  uint32_t Read(float* out, uint32_t frames) override;
  bool Seek(uint64_t frame) override;

 private:
  std::shared_ptr<const Pcm> m_Pcm;
  uint64_t m_Pos = 0;
};

// Opens a decoder over the bytes, which must outlive it. Null and a reason
// when the bytes are not a complete sound of a kind we play.
std::unique_ptr<Decoder> OpenDecoder(const uint8_t* data, uint32_t size, std::string& error);

// The longest sound DecodeAll holds: ten minutes at the mixing rate (about
// 200 MB of float stereo). Longer music plays as a stream.
constexpr uint64_t kMaxDecodedFrames = uint64_t{44100} * 600;

// Decodes a whole sound into memory; refuses one whose stated length its file
// cannot hold or that is longer than kMaxDecodedFrames.
bool DecodeAll(const uint8_t* data, uint32_t size, Pcm& out, uint32_t& rate, uint32_t& chans, std::string& error);

}  // namespace sound
