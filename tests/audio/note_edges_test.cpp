// The content's synthesised music and effects, heard through the null output,
// start and stop each note without a click.
#include <algorithm>
#include <cmath>

#include "tests/audio/audio_fixture.h"
#include "tools/soundwrite/music.h"

namespace {

using testutil::AudioTest;

// A click is a sudden change of the wave's slope: one sample's step differing
// from the step before it by far more than any tone of the track bends. The
// largest such change on either channel, as a share of the loudest sample.
float LargestSlopeChange(const std::vector<float>& frames, size_t* at) {
  float worst = 0.0f, peak = 0.0f;
  for (float v : frames) peak = std::max(peak, std::fabs(v));
  for (size_t i = 4; i < frames.size(); ++i) {
    const float change = std::fabs((frames[i] - frames[i - 2]) - (frames[i - 2] - frames[i - 4]));
    if (change > worst) {
      worst = change;
      *at = i / 2;
    }
  }
  return worst / peak;
}

TEST_F(AudioTest, MusicAndEffectsHaveNoClickAtNoteEdges) {
  // The set size: a step change of 2% of the peak is well above what the
  // tracks' tones bend by and well below what a note cut on or off makes.
  constexpr float kLargest = 0.02f;
  struct Case {
    const char* m_Name;
    bool m_Music;
    soundwrite::Wave m_Wave;
  };
  const Case cases[] = {
      {"main theme", true, soundwrite::MusicLoop()},
      {"portal effect", false, soundwrite::Melody({196.0f, 293.66f, 392.0f, 587.33f}, 0.15f, 0.4f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Name);
    const float seconds = static_cast<float>(c.m_Wave.Frames()) / c.m_Wave.m_Rate;
    uint32_t channel = 0;
    if (c.m_Music) {
      channel = m_Audio.PlayMusic(Write("music.ogg", soundwrite::EncodeOgg(c.m_Wave)), 1.0f, false);
    } else {
      channel = m_Audio.PlaySampleByName(WriteWav("effect.wav", c.m_Wave), 1.0f, 0.0f);
    }
    ASSERT_NE(channel, 0u);
    // The whole sound and a little silence after it: its first and last notes' edges too.
    const std::vector<float> heard = Render(seconds + 0.05f);
    ASSERT_GT(Peak(heard), 0.05f);
    size_t at = 0;
    const float worst = LargestSlopeChange(heard, &at);
    EXPECT_LT(worst, kLargest) << "at " << static_cast<double>(at) / sound::kMixRate << " s";
    if (c.m_Music) m_Audio.StopMusic();
  }
}

}  // namespace
