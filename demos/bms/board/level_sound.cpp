/*
 * Starts with both sound functions on the audio device and forwards Play and IsPlaying to
 * whichever pair is set.
 */
#include "demos/bms/board/level_sound.h"

#include "engine/audio/bass_audio.h"

namespace KL3LevelSound {
namespace {

uint32_t DevicePlay(const std::string& name, float volume) {
  return audio::BassAudio::Instance().PlaySampleByName(name, volume, 0.0f);
}
bool DevicePlaying(uint32_t channel) { return audio::BassAudio::Instance().IsChannelPlaying(channel); }

PlayFunc s_Play = DevicePlay;
PlayingFunc s_Playing = DevicePlaying;

}  // namespace

void SetPlayer(PlayFunc play, PlayingFunc playing) {
  // Each pointer falls back separately, so a test may replace one and keep the device for the
  // other.
  s_Play = play ? play : DevicePlay;
  s_Playing = playing ? playing : DevicePlaying;
}
uint32_t Play(const std::string& name, float volume) { return s_Play(name, volume); }
bool IsPlaying(uint32_t channel) { return s_Playing(channel); }

}  // namespace KL3LevelSound
