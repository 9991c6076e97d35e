#include "tools/soundwrite/music.h"

#include <algorithm>
#include <cmath>

namespace soundwrite {

namespace {

float Hz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// A raised-cosine ramp 0..1: it leaves and meets the flat part with no bend,
// so the wave's slope never jumps where a note starts or stops.
float Ramp(float x) { return x <= 0.0f ? 0.0f : x >= 1.0f ? 1.0f : 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * x); }

struct Voice {
  float m_Attack;       // seconds to full level
  float m_Decay;        // how fast the level falls while the note sounds, per second of note
  float m_Release;      // seconds the note takes to die at its end
  float m_Harmonics[3]; // levels of the second, third and fourth partials
};

// One note added into the wave from frame `start`: its attack, its decay and
// its release all lie inside its length, so it ends silent.
void AddNote(Wave& w, uint32_t start, float hz, float seconds, float amplitude, float left, float right,
             const Voice& v) {
  const uint32_t n = static_cast<uint32_t>(seconds * w.m_Rate);
  const float release = std::min(v.m_Release, seconds * 0.5f);
  const float attack = std::min(v.m_Attack, seconds * 0.5f);
  for (uint32_t i = 0; i < n && start + i < w.Frames(); ++i) {
    const float t = static_cast<float>(i) / w.m_Rate;
    const float gain = amplitude * Ramp(t / attack) * Ramp((seconds - t) / release) * std::exp(-v.m_Decay * t);
    const double phase = 2.0 * M_PI * hz * t;
    float s = static_cast<float>(std::sin(phase));
    for (int h = 0; h < 3; ++h) s += v.m_Harmonics[h] * static_cast<float>(std::sin(phase * (h + 2)));
    s *= gain;
    float* frame = &w.m_Samples[size_t{start + i} * w.m_Chans];
    if (w.m_Chans == 1) {
      frame[0] += s;
    } else {
      frame[0] += s * left;
      frame[1] += s * right;
    }
  }
}

// A plucked tone for the effects, a singing one for a tune's melody, a round
// low one for its bass and a soft one for its broken chords.
constexpr Voice kPluck{0.004f, 9.0f, 0.02f, {0.15f, 0.05f, 0.0f}};
constexpr Voice kLead{0.03f, 0.8f, 0.06f, {0.25f, 0.08f, 0.0f}};
constexpr Voice kBass{0.01f, 1.5f, 0.05f, {0.35f, 0.1f, 0.0f}};
constexpr Voice kHarp{0.01f, 3.5f, 0.04f, {0.15f, 0.0f, 0.0f}};

struct Note {
  int m_Midi;     // 0 for a rest
  float m_Beats;
};

// A tune: the melody over a bass on each half bar and the chord broken in
// eighths, a chord (root, third, fifth as MIDI numbers) to a bar of four beats.
Wave Tune(float bpm, const std::vector<Note>& melody, const std::vector<std::vector<int>>& chords, float amplitude) {
  const float beat = 60.0f / bpm;
  Wave w;
  w.m_Rate = 44100;
  w.m_Chans = 2;
  const float seconds = chords.size() * 4 * beat;
  w.m_Samples.assign(size_t(seconds * w.m_Rate) * 2, 0.0f);
  auto at = [&](float beats) { return static_cast<uint32_t>(beats * beat * w.m_Rate); };
  float pos = 0.0f;
  for (const Note& n : melody) {
    if (n.m_Midi > 0) AddNote(w, at(pos), Hz(n.m_Midi), n.m_Beats * beat, 0.5f * amplitude, 0.8f, 1.0f, kLead);
    pos += n.m_Beats;
  }
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const std::vector<int>& c = chords[bar];
    const float start = bar * 4.0f;
    AddNote(w, at(start), Hz(c[0] - 12), 2 * beat, 0.45f * amplitude, 1.0f, 0.7f, kBass);
    AddNote(w, at(start + 2), Hz(c[0] - 12 + (bar % 2 ? 7 : 0)), 2 * beat, 0.4f * amplitude, 1.0f, 0.7f, kBass);
    const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e)
      AddNote(w, at(start + e * 0.5f), Hz(c[size_t(order[e])] + (e == 2 || e == 6 ? 12 : 0)), 0.5f * beat,
              0.16f * amplitude, 0.6f, 1.0f, kHarp);
  }
  return w;
}

}  // namespace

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

Wave Melody(const std::vector<float>& notes, float noteSeconds, float amplitude) {
  Wave w;
  w.m_Rate = 44100;
  const uint32_t perNote = static_cast<uint32_t>(noteSeconds * w.m_Rate);
  w.m_Samples.assign(size_t{perNote} * notes.size(), 0.0f);
  // The pluck's decay is set per note length, as before: about 1/50 left at its end.
  Voice v = kPluck;
  v.m_Decay = 4.0f / noteSeconds;
  for (size_t k = 0; k < notes.size(); ++k)
    AddNote(w, static_cast<uint32_t>(k * perNote), notes[k], noteSeconds, amplitude, 1.0f, 1.0f, v);
  return w;
}

// Sixteen beats at 96 a minute (ten seconds) in C major: a tune that climbs,
// answers itself and comes home, over C, A minor, F and G.
Wave MusicLoop() {
  const std::vector<Note> melody = {
      {72, 1}, {76, 1}, {79, 1.5f}, {77, 0.5f},  // bar 1, C
      {76, 1}, {72, 1}, {69, 2},                 // bar 2, A minor
      {69, 1}, {72, 1}, {77, 1}, {76, 0.5f}, {74, 0.5f},  // bar 3, F
      {74, 1.5f}, {71, 0.5f}, {67, 1}, {0, 1},   // bar 4, G
  };
  return Tune(96.0f, melody, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, 0.6f);
}

Wave LoadingTune() {
  const std::vector<Note> melody = {{67, 2}, {72, 1}, {71, 1}, {69, 2}, {65, 2}, {64, 1}, {67, 1}, {72, 2}};
  return Tune(100.0f, melody, {{60, 64, 67}, {53, 57, 60}, {60, 64, 67}}, 0.5f);
}

Wave WinTune() {
  const std::vector<Note> melody = {{72, 0.5f}, {76, 0.5f}, {79, 0.5f}, {84, 1.5f}, {79, 0.5f}, {84, 2.5f}};
  return Tune(120.0f, melody, {{60, 64, 67}, {65, 69, 72}}, 0.6f);
}

Wave LoseTune() {
  const std::vector<Note> melody = {{67, 1}, {65, 1}, {63, 1}, {62, 1}, {60, 3}, {0, 1}};
  return Tune(80.0f, melody, {{60, 63, 67}, {55, 59, 62}}, 0.5f);
}

Wave MapTune(bool ember) {
  if (ember) {
    // The ash marsh: A minor, low and slow.
    const std::vector<Note> melody = {{69, 2}, {72, 1}, {71, 1}, {67, 3}, {0, 1}, {64, 1}, {67, 1}, {69, 2}, {64, 4}};
    return Tune(84.0f, melody, {{57, 60, 64}, {55, 59, 62}, {57, 60, 64}, {52, 55, 59}}, 0.5f);
  }
  // The fern valley: G major, walking.
  const std::vector<Note> melody = {{67, 1}, {71, 1}, {74, 1}, {71, 1}, {72, 1}, {76, 1}, {74, 2},
                                    {71, 1}, {69, 1}, {67, 1}, {69, 1}, {71, 2}, {67, 2}};
  return Tune(104.0f, melody, {{55, 59, 62}, {60, 64, 67}, {55, 59, 62}, {62, 66, 69}}, 0.5f);
}

Wave Sting(bool falling) {
  const std::vector<Note> melody = falling ? std::vector<Note>{{63, 1}, {60, 3}} : std::vector<Note>{{72, 1}, {79, 3}};
  return Tune(90.0f, melody, {falling ? std::vector<int>{48, 51, 55} : std::vector<int>{60, 64, 67}}, 0.5f);
}

}  // namespace soundwrite
