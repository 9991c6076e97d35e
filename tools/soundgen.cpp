// Synthesises the sample sounds of the game's content:
//   soundgen <folder> [<disk folder>]
// Short effects (tones and noise, as WAV and Ogg Vorbis) with their variants
// and per-language lines, a ten-second music loop and a voice line, so the
// content carries no recorded audio. With a disk folder, also the tracks,
// stings and voice-over lines that the game finds by listing folders on disk
// (music/, ce_music/, vo/, ce_vo/, distro/). The game's own effects and
// tracks are short tunes (a melody over a bass and broken chords, every note
// shaped so it starts and stops without a click) named as its sound bank and
// sound map name them.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soundwrite/music.h"
#include "tools/soundwrite/sound_writer.h"

namespace {

using soundwrite::Envelope;
using soundwrite::Melody;
using soundwrite::MusicLoop;
using soundwrite::Wave;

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

// The effects the board and the screens play, by the names of the sound bank.
bool WriteGameEffects(const std::string& dir) {
  bool ok = true;
  const float scale[] = {523.25f, 587.33f, 659.25f, 783.99f, 880.0f};
  for (int i = 1; i <= 5; ++i) {
    // Longer matches clear higher; combos add the fifth above.
    const float root = scale[i - 1];
    ok = soundwrite::WriteFile(dir + "/token_clear_" + std::to_string(i) + ".wav",
                               soundwrite::EncodeWav(Melody({root}, 0.18f, 0.4f))) && ok;
    ok = soundwrite::WriteFile(dir + "/token_combo_" + std::to_string(i) + ".wav",
                               soundwrite::EncodeWav(Melody({root, root * 1.5f}, 0.12f, 0.4f))) && ok;
  }
  const struct {
    const char* name;
    std::vector<float> notes;
    float noteSeconds;
  } effects[] = {
      {"portal_open", {196.0f, 293.66f, 392.0f, 587.33f}, 0.15f},
      {"achievement", {783.99f, 987.77f, 1174.66f, 1567.98f}, 0.09f},
      {"mage_appear", {392.0f, 523.25f, 783.99f}, 0.12f},
      {"fx_wild", {880.0f, 1108.73f, 1318.51f, 1760.0f}, 0.06f},
      {"fx_levelnode", {659.25f, 987.77f}, 0.1f},
      {"shop_open", {523.25f, 659.25f}, 0.1f},
      {"shop_confirm", {783.99f, 1046.5f}, 0.1f},
      {"shop_spell_charge", {440.0f, 554.37f, 659.25f}, 0.1f},
      {"shop_special_add", {659.25f, 830.61f, 987.77f}, 0.08f},
      {"button_press", {1200.0f}, 0.06f},
      {"win_confetti", {1046.5f, 1318.51f, 1567.98f, 2093.0f}, 0.07f},
      {"win_fireball_fly", {330.0f, 370.0f, 415.0f}, 0.1f},
      {"power_recharge_full", {523.25f, 659.25f, 783.99f, 1046.5f}, 0.08f},
      {"power_recharge_notfull", {523.25f, 587.33f}, 0.08f},
      {"lantern_activate", {698.46f, 880.0f}, 0.15f},
      {"lantern_press", {220.0f, 174.61f}, 0.08f},
      {"char1_head_cry", {440.0f, 392.0f, 349.23f}, 0.15f},
      {"char2_head_cry", {349.23f, 311.13f, 261.63f}, 0.15f},
      {"map_level_complete", {523.25f, 659.25f, 783.99f, 1046.5f}, 0.12f},
      {"map_level_unlock", {783.99f, 1174.66f}, 0.1f},
      {"map_avatar_move", {293.66f, 329.63f, 293.66f, 329.63f}, 0.12f},
      {"map_avatar_stop", {329.63f, 261.63f}, 0.08f},
      {"map_gate_unlock", {196.0f, 261.63f, 392.0f, 523.25f}, 0.15f},
  };
  for (const auto& e : effects)
    ok = soundwrite::WriteFile(dir + "/" + e.name + ".wav", soundwrite::EncodeWav(Melody(e.notes, e.noteSeconds, 0.4f))) && ok;
  // The tiles' covers breaking (a short falling pair, one pitch a cover) and
  // the ooze growing (a short rising pair).
  const float covers[] = {880.0f, 783.99f, 698.46f, 622.25f};
  for (int i = 1; i <= 4; ++i) {
    const float top = covers[i - 1];
    ok = soundwrite::WriteFile(dir + "/remove_block_0" + std::to_string(i) + ".wav",
                               soundwrite::EncodeWav(Melody({top, top * 0.75f}, 0.07f, 0.35f))) && ok;
  }
  ok = soundwrite::WriteFile(dir + "/grow_block_03.wav", soundwrite::EncodeWav(Melody({392.0f, 523.25f}, 0.08f, 0.3f))) && ok;
  Wave hit = soundwrite::Noise(0.25f, 0.5f, 11);
  Envelope(hit, 0.002f, 0.2f);
  ok = soundwrite::WriteFile(dir + "/win_fireball_hit.wav", soundwrite::EncodeWav(hit)) && ok;
  // The sample UI animation's swish: noise swelling in and dying away.
  Wave whoosh = soundwrite::Noise(0.4f, 0.35f, 23);
  Envelope(whoosh, 0.15f, 0.25f);
  ok = soundwrite::WriteFile(dir + "/ui_whoosh.wav", soundwrite::EncodeWav(whoosh)) && ok;
  // A soft hum that repeats without a seam: whole periods, no envelope.
  ok = soundwrite::WriteFile(dir + "/lantern_hum.wav", soundwrite::EncodeWav(soundwrite::Tone(110.0f, 1.0f, 0.15f))) && ok;
  return ok;
}

// The game's named tracks and its sting, which the game finds by listing music/.
bool WriteGameMusic(const std::string& music) {
  bool ok = soundwrite::WriteFile(music + "/theme_main.ogg", soundwrite::EncodeOgg(MusicLoop()));
  ok = soundwrite::WriteFile(music + "/theme_loading.ogg", soundwrite::EncodeOgg(soundwrite::LoadingTune())) && ok;
  ok = soundwrite::WriteFile(music + "/theme_level_win.ogg", soundwrite::EncodeOgg(soundwrite::WinTune())) && ok;
  ok = soundwrite::WriteFile(music + "/theme_level_lose.ogg", soundwrite::EncodeOgg(soundwrite::LoseTune())) && ok;
  // The regions' map themes.
  ok = soundwrite::WriteFile(music + "/map_fernhollow.ogg", soundwrite::EncodeOgg(soundwrite::MapTune(false))) && ok;
  ok = soundwrite::WriteFile(music + "/map_ashmire.ogg", soundwrite::EncodeOgg(soundwrite::MapTune(true))) && ok;
  ok = soundwrite::WriteFile(music + "/sting_level_lose.ogg", soundwrite::EncodeOgg(soundwrite::Sting(true))) && ok;
  return ok;
}

}  // namespace

// The enemies' steps, hits, deaths and spells: noise for the steps and hits,
// falling notes for a death, a rising run for a spell.
bool WriteEnemySounds(const std::string& dir) {
  Wave steps = soundwrite::Noise(0.12f, 0.3f, 31);
  Envelope(steps, 0.002f, 0.08f);
  bool ok = soundwrite::WriteFile(dir + "/imp1_footsteps.wav", soundwrite::EncodeWav(steps));
  const struct {
    const char* name;
    std::vector<float> notes;
    float noteSeconds;
  } cries[] = {
      {"imp1_hit", {622.25f, 523.25f}, 0.06f},
      {"imp1_die", {523.25f, 440.0f, 349.23f, 261.63f}, 0.1f},
      {"blockerbotsmini_hit", {987.77f, 880.0f}, 0.05f},
      {"blockerbotsmini_die", {880.0f, 659.25f, 440.0f}, 0.08f},
      {"blockerbotsmini_magic", {659.25f, 880.0f, 1174.66f}, 0.07f},
      {"blockerbots_hit", {493.88f, 440.0f}, 0.07f},
      {"blockerbots_die", {440.0f, 329.63f, 220.0f, 164.81f}, 0.12f},
      {"blockerbots_magic", {329.63f, 440.0f, 587.33f, 880.0f}, 0.08f},
  };
  for (const auto& c : cries)
    ok = soundwrite::WriteFile(dir + "/" + c.name + ".wav", soundwrite::EncodeWav(Melody(c.notes, c.noteSeconds, 0.4f))) && ok;
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: soundgen <folder> [<disk folder>]\n");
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
  // Variants of one effect, louder and higher with each step, and a line per language.
  for (int i = 1; i <= 3; ++i) {
    Wave pop = soundwrite::Tone(500.0f + 200.0f * i, 0.15f, 0.2f * i);
    Envelope(pop, 0.003f, 0.1f);
    ok = soundwrite::WriteFile(dir + "/pop" + std::to_string(i) + ".wav", soundwrite::EncodeWav(pop)) && ok;
  }
  Wave gold = soundwrite::Tone(1320.0f, 0.4f, 0.4f);
  Envelope(gold, 0.005f, 0.3f);
  ok = soundwrite::WriteFile(dir + "/gold.wav", soundwrite::EncodeWav(gold)) && ok;
  for (const char* language : {"english", "german"}) {
    std::filesystem::create_directories(dir + "/" + language, ec);
    Wave hello = soundwrite::Tone(language[0] == 'e' ? 392.0f : 349.23f, 0.5f, 0.4f);
    Envelope(hello, 0.01f, 0.3f);
    ok = soundwrite::WriteFile(dir + "/" + language + "/hello.wav", soundwrite::EncodeWav(hello)) && ok;
  }
  ok = WriteGameEffects(dir) && ok;
  ok = WriteEnemySounds(dir) && ok;
  // A sliding piece of the board: a low grinding loop, and a thud as it lands.
  Wave grind = soundwrite::Noise(0.6f, 0.25f, 43);
  Envelope(grind, 0.05f, 0.05f);
  ok = soundwrite::WriteFile(dir + "/mw_begin.wav", soundwrite::EncodeWav(grind)) && ok;
  Wave thud = soundwrite::Noise(0.2f, 0.5f, 47);
  Envelope(thud, 0.002f, 0.15f);
  ok = soundwrite::WriteFile(dir + "/mw_end.wav", soundwrite::EncodeWav(thud)) && ok;
  if (argc == 3) {
    const std::string disk = argv[2];
    for (const char* folder : {"music", "ce_music", "vo", "ce_vo", "distro"})
      std::filesystem::create_directories(disk + "/" + folder, ec);
    const Wave loop = MusicLoop();
    const Wave line = VoiceLine();
    ok = soundwrite::WriteFile(disk + "/music/theme.ogg", soundwrite::EncodeOgg(loop)) && ok;
    ok = soundwrite::WriteFile(disk + "/music/quest.ogg", soundwrite::EncodeOgg(soundwrite::LoadingTune())) && ok;
    // The same name in the edition folder: the base folder's track wins.
    ok = soundwrite::WriteFile(disk + "/ce_music/theme.ogg", soundwrite::EncodeOgg(soundwrite::MapTune(false))) && ok;
    ok = soundwrite::WriteFile(disk + "/music/sting_hush.ogg", soundwrite::EncodeOgg(soundwrite::Sting(false))) && ok;
    ok = WriteGameMusic(disk + "/music") && ok;
    // Edition lines replace base ones, distribution lines replace both.
    ok = soundwrite::WriteFile(disk + "/vo/intro.ogg", soundwrite::EncodeOgg(line)) && ok;
    ok = soundwrite::WriteFile(disk + "/ce_vo/intro.ogg", soundwrite::EncodeOgg(line)) && ok;
    ok = soundwrite::WriteFile(disk + "/distro/intro.ogg", soundwrite::EncodeOgg(line)) && ok;
    ok = soundwrite::WriteFile(disk + "/vo/farewell.ogg", soundwrite::EncodeOgg(line)) && ok;
    ok = soundwrite::WriteFile(disk + "/ce_vo/farewell.ogg", soundwrite::EncodeOgg(line)) && ok;
    // The opening scene's spoken subtitle: the first second and a half of the line.
    Wave words = line;
    words.m_Samples.resize(words.m_Rate * 3 / 2);
    Envelope(words, 0.02f, 0.3f);
    ok = soundwrite::WriteFile(disk + "/vo/opening_words.ogg", soundwrite::EncodeOgg(words)) && ok;
  }
  if (!ok) {
    std::fprintf(stderr, "soundgen: cannot write the sounds into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
