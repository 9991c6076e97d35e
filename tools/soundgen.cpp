// Synthesises the sample sounds of the game's content:
//   soundgen <folder>
// Short effects (tones and noise, as WAV and Ogg Vorbis), a ten-second music
// loop and a voice line, so the content carries no recorded audio.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/soundwrite/sound_writer.h"

namespace {

using soundwrite::Wave;

// A short attack and a linear release, so effects start and stop without a click.
void Envelope(Wave& w, float attack, float release) {
  const uint32_t n = w.Frames();
  const float a = attack * w.m_Rate, r = release * w.m_Rate;
  for (uint32_t i = 0; i < n; ++i) {
    float g = 1.0f;
    if (i < a) g = i / a;
    if (n - i < r) g = std::fmin(g, (n - i) / r);
    for (uint32_t c = 0; c < w.m_Chans; ++c) w.m_Samples[size_t{i} * w.m_Chans + c] *= g;
  }
}

// Notes of a plain melody over a bass line: four bars at 96 beats a minute.
Wave MusicLoop() {
  const uint32_t rate = 44100;
  const float seconds = 10.0f;
  Wave w;
  w.m_Rate = rate;
  w.m_Chans = 2;
  const uint32_t n = static_cast<uint32_t>(seconds * rate);
  w.m_Samples.assign(size_t{n} * 2, 0.0f);
  const float melody[] = {523.25f, 659.25f, 783.99f, 659.25f, 587.33f, 698.46f, 880.0f, 698.46f};
  const float bass[] = {130.81f, 174.61f, 146.83f, 196.0f};
  const float note = seconds / 16.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    const int k = static_cast<int>(t / note);
    const float in = t - k * note;
    const float env = std::exp(-3.0f * in);
    const float m = 0.25f * env * static_cast<float>(std::sin(2.0 * M_PI * melody[k % 8] * t));
    const float b = 0.2f * static_cast<float>(std::sin(2.0 * M_PI * bass[(k / 4) % 4] * t));
    w.m_Samples[size_t{i} * 2] = m * 0.8f + b;
    w.m_Samples[size_t{i} * 2 + 1] = m + b * 0.8f;
  }
  return w;
}

// A voice-like line: a buzzing glottal tone through moving vowel bands.
Wave VoiceLine() {
  const uint32_t rate = 22050;
  const float seconds = 2.5f;
  Wave w;
  w.m_Rate = rate;
  const uint32_t n = static_cast<uint32_t>(seconds * rate);
  w.m_Samples.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float pitch = 140.0f + 30.0f * static_cast<float>(std::sin(2.0 * M_PI * 0.8 * t));
    const float f1 = 500.0f + 300.0f * static_cast<float>(std::sin(2.0 * M_PI * 2.0 * t));
    const float syllable = 0.5f + 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 3.0 * t));
    float s = 0.0f;
    for (int h = 1; h <= 12; ++h) {
      const float hz = pitch * h;
      const float band = std::exp(-std::pow((hz - f1) / 250.0f, 2.0f)) + 0.4f * std::exp(-std::pow((hz - 1800.0f) / 400.0f, 2.0f));
      s += band * static_cast<float>(std::sin(2.0 * M_PI * hz * t)) / h;
    }
    w.m_Samples[i] = 0.35f * syllable * s;
  }
  Envelope(w, 0.05f, 0.2f);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  Wave click = soundwrite::Tone(1200.0f, 0.08f, 0.6f);
  Envelope(click, 0.002f, 0.05f);
  Wave match = soundwrite::Tone(660.0f, 0.35f, 0.5f);
  Envelope(match, 0.01f, 0.25f);
  Wave burst = soundwrite::Noise(0.3f, 0.5f, 7);
  Envelope(burst, 0.005f, 0.25f);
  Wave chime = soundwrite::Tone(880.0f, 0.8f, 0.5f);
  Envelope(chime, 0.005f, 0.7f);

  bool ok = soundwrite::WriteFile(dir + "/click.wav", soundwrite::EncodeWav(click));
  ok = soundwrite::WriteFile(dir + "/match.wav", soundwrite::EncodeWav(match)) && ok;
  ok = soundwrite::WriteFile(dir + "/burst.ogg", soundwrite::EncodeOgg(burst)) && ok;
  ok = soundwrite::WriteFile(dir + "/chime.ogg", soundwrite::EncodeOgg(chime)) && ok;
  ok = soundwrite::WriteFile(dir + "/music_loop.ogg", soundwrite::EncodeOgg(MusicLoop())) && ok;
  ok = soundwrite::WriteFile(dir + "/voice_line.ogg", soundwrite::EncodeOgg(VoiceLine())) && ok;
  if (!ok) {
    std::fprintf(stderr, "soundgen: cannot write the sounds into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
