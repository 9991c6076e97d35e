/*
 * The owner's time is the master and the audio channel follows it. Update starts the sample when
 * no channel is playing, learns its length from the new channel, then compares positions and seeks
 * only when they drift too far apart. m_Disabled gates both Update and Stop, so an object without
 * a sound never reaches for a channel.
 */
#include "engine/cutscene/timeline_sound.h"

#include <cmath>

#include "engine/audio/bass_audio.h"

namespace cutscene {

TimelineSound::TimelineSound(const std::string& name, float tolerance, audio::Audio* device)
    : m_Device(device), m_Tolerance(tolerance) {
  if (!name.empty()) SetSound(name, false, true);
}

TimelineSound::~TimelineSound() { Stop(true); }

audio::Audio& TimelineSound::Device() const {
  return m_Device ? *m_Device : static_cast<audio::Audio&>(audio::BassAudio::Instance());
}

void TimelineSound::SetSound(const std::string& name, bool loop, bool unloadOnStop) {
  // Stop has to run before the fields change, because it releases the old sample by the old m_Name
  // and m_UnloadOnStop.
  Stop(true);
  m_Name = name;
  m_Loop = loop;
  m_UnloadOnStop = unloadOnStop;
  m_Length = 0.0f;
  m_Disabled = name.empty();
}

void TimelineSound::Stop(bool clear) {
  if (m_Disabled) return;
  if (m_Channel != 0) {
    Device().StopChannel(m_Channel);
    m_Channel = 0;
  }
  // The channel is stopped before the sample it plays is released.
  if (m_UnloadOnStop) {
    Device().ReleaseSample(m_Name);
    m_Name.clear();
  }
  if (clear) {
    m_Name.clear();
    m_Length = 0.0f;
  }
}

void TimelineSound::Update(float time, bool paused) {
  audio::Audio& device = Device();
  if (m_Disabled || device.IsPaused()) return;
  const bool playing = m_Channel != 0 && device.IsChannelPlaying(m_Channel);
  if (!playing) {
    if (paused) return;
    // Finished for this timeline: it starts again only when the time comes back.
    if (!m_Loop && m_Length > 0.0f && time > m_Length) return;
    m_Channel = device.PlaySampleByName(m_Name, 1.0f, 0.0f);
    if (m_Channel == 0) {
      // A sound that cannot play does not retry every frame.
      m_Disabled = true;
      return;
    }
    // Stop(false) keeps this length, which is how a later Update knows that an unlooped sound has
    // ended.
    m_Length = device.GetChannelLength(m_Channel);
  }
  const float position = device.GetChannelPosition(m_Channel);
  if (m_Length > 0.0f && time > m_Length) {
    if (!m_Loop) {
      Stop(false);
      return;
    }
    // A loop of 4 seconds at time 9.5 is compared at 1.5.
    time = std::fmod(time, m_Length);
  }
  if (paused) {
    // The timeline went back while held: the next running update restarts and seeks.
    if (position > time) {
      device.StopChannel(m_Channel);
      m_Channel = 0;
    }
  } else if (std::fabs(position - time) > m_Tolerance) {
    device.SeekChannel(m_Channel, time);
  }
}

}  // namespace cutscene
