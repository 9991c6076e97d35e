#pragma once
// Writes synthesised sounds as 16-bit PCM WAV, Ogg Vorbis or MP3 bytes, and
// small tracker modules (MOD, XM, S3M, IT) byte by byte: the content generator, the audio
// tests and the benchmark make their sounds with it.

#include <cstdint>
#include <string>
#include <vector>

namespace soundwrite {

// Interleaved float frames in -1..1.
struct Wave {
  uint32_t m_Rate = 44100;
  uint32_t m_Chans = 1;
  std::vector<float> m_Samples;
  uint32_t Frames() const { return m_Chans ? static_cast<uint32_t>(m_Samples.size() / m_Chans) : 0; }
};

Wave Tone(float hz, float seconds, float amplitude, uint32_t rate = 44100);
// A constant level: what a level meter and a fade are easiest checked on.
Wave Constant(float value, float seconds, uint32_t chans = 1, uint32_t rate = 44100);
Wave Noise(float seconds, float amplitude, uint32_t seed, uint32_t rate = 44100);

std::vector<uint8_t> EncodeWav(const Wave& wave);
// quality -0.1..1 as the encoder takes it; empty on failure.
std::vector<uint8_t> EncodeOgg(const Wave& wave, float quality = 0.4f);

// Constant bit rate with the encoder's info frame (frame count, delay and
// padding) in front; mono or stereo. Empty on failure.
std::vector<uint8_t> EncodeMp3(const Wave& wave, int32_t kbps = 128);

// A four-channel module whose first channel plays a looped one-cycle sine
// sample (peak 127 of 128) at about 259 Hz and the given volume (0..64) for
// that many rows (1..64) of 0.12 s, then ends.
std::vector<uint8_t> EncodeMod(uint32_t volume, uint32_t rows);
// The same song as an Extended, a Scream Tracker 3 and an Impulse Tracker
// module: the sine at C (about 261 Hz) on the first channel.
std::vector<uint8_t> EncodeXm(uint32_t volume, uint32_t rows);
std::vector<uint8_t> EncodeS3m(uint32_t volume, uint32_t rows);
std::vector<uint8_t> EncodeIt(uint32_t volume, uint32_t rows);
// Seconds a row of these modules lasts.
constexpr double kModRowSeconds = 0.12;

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace soundwrite
