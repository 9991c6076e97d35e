#pragma once
// Encodes drawn pictures (and an optional sound) as an Ogg file with a Theora
// picture stream and a Vorbis sound stream: the content generator, the video
// tests, the fuzz seeds and the benchmark make their clips with it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace videowrite {

struct ClipSpec {
  int32_t m_Width = 64;
  int32_t m_Height = 36;
  int32_t m_FpsNumerator = 15;
  int32_t m_FpsDenominator = 1;
  int32_t m_Frames = 30;
  int32_t m_Quality = 48;  // 0..63
  int32_t m_KeyFrameInterval = 64;
  // Fills width x height texels 0x00RRGGBB for the frame.
  std::function<void(int32_t frame, std::vector<uint32_t>& pixels)> m_Draw;
  // Interleaved float samples in -1..1; no channels means a silent clip.
  int32_t m_SoundChannels = 0;
  int32_t m_SoundRate = 44100;
  std::vector<float> m_Sound;
};

// The Ogg file's bytes; empty when an encoder refused the settings.
std::vector<uint8_t> EncodeClip(const ClipSpec& spec);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The stripe picture: the frame number in binary in eight cells across the
// top quarter (cell k white when bit k is set, else black), then a band
// across the middle half coloured by the number modulo 3 (red, green, blue),
// then mid grey.
inline constexpr uint32_t kStripeColours[3] = {0xE00000u, 0x00E000u, 0x0000E0u};
void DrawStripes(int32_t frame, int32_t width, int32_t height, std::vector<uint32_t>& pixels);
// A stripe clip of that size and length; with a tone, stereo 440 Hz left and 660 Hz right.
ClipSpec StripeClip(int32_t width, int32_t height, float seconds, int32_t fps, bool tone);
// A clip that carries its alpha beside its colour: the left half is the stripe
// picture of the given width, the right half a grey ramp from black at the
// left to white at the right, which the player takes as the alpha.
ClipSpec AlphaClip(int32_t width, int32_t height, float seconds, int32_t fps);

}  // namespace videowrite
