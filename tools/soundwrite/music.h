#pragma once
// The notes the content generator's effects and tracks are made of, shared
// with the tests that listen to them.

#include <vector>

#include "tools/soundwrite/sound_writer.h"

namespace soundwrite {

// A linear attack and release over the whole wave.
void Envelope(Wave& w, float attack, float release);
// Notes one after another, each plucked and decaying, rising from silence and
// dying to silence inside its own length: the effects.
Wave Melody(const std::vector<float>& notes, float noteSeconds, float amplitude);
// The game's tracks, each a melody over a bass and broken chords, stereo.
// The main theme is one ten-second loop.
Wave MusicLoop();
Wave LoadingTune();
Wave WinTune();
Wave LoseTune();
// The regions' map themes: the fern valley's, or the ash marsh's.
Wave MapTune(bool ember);
// A two-note sting: rising, or falling for a loss.
Wave Sting(bool falling);

}  // namespace soundwrite
