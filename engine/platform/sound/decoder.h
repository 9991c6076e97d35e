#pragma once
// Sound file decoding into float stereo frames: Ogg Vorbis through
// libvorbisfile, WAV through the toolkit's reader, MP3 (mp3_decoder.h) and
// ProTracker modules (module_decoder.h). Decoders never log; the mixer writes
// the one line a bad file earns.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sound {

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

// Decodes a whole sound into memory.
bool DecodeAll(const uint8_t* data, uint32_t size, Pcm& out, uint32_t& rate, uint32_t& chans, std::string& error);

}  // namespace sound
