/*
 * Gives one voice-over player at a time the current slot, s_Current, and starts and stops its line
 * through AudioManager, with positions and levels read from the BassAudio device. Tick has to run
 * regularly: it records the position that Pause later saves, and it frees the slot when a line has
 * ended. VOLevelMeter reads the current line's level, smooths it and limits how quickly the
 * resulting index may change direction.
 */
#include "engine/audio/audio_vo_helper.h"

#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace audio {

namespace {

AudioManager& Manager() { return AudioManager::Instance(); }
BassAudio& Device() { return AudioManager::Instance().GetDevice(); }

}  // namespace

// Neither static pointer may outlive its player. A paused stream has already left s_Current, so
// s_Suspended needs its own test.
AudioVOHelper::~AudioVOHelper() {
  if (s_Current == this) Stop();
  if (s_Suspended == this) s_Suspended = nullptr;
}

// Leaves s_Current alone; Stop and Tick clear it themselves.
void AudioVOHelper::Reset() {
  m_Name.clear();
  m_Position = 0.0f;
  m_IsStream = false;
  m_Paused = false;
}

// With onlyThis false the answer concerns whichever player is current, so the fields are read from
// that one and not from this.
bool AudioVOHelper::IsPlaying(bool onlyThis) const {
  if (!s_Current || (onlyThis && s_Current != this)) return false;
  const AudioVOHelper& current = *s_Current;
  return current.m_IsStream ? Manager().IsVOPlaying() : Manager().IsSoundPlaying(current.m_Name);
}

bool AudioVOHelper::Play(const std::string& line) {
  if (line.empty()) return false;
  // A copy: a resume passes this player's own name, which Reset clears.
  const std::string name = line;
  if (IsPlaying(false)) {
    KL3_LOG(MSG_WARNING, "Another VO is currently playing... stopping it first!!");
    s_Current->Stop();
  }
  Reset();
  m_Name = name;
  const char* failure;
  // An existing file decides for the stream: if it fails to start, the sound event of the same
  // name is not tried.
  if (Manager().HasVOFile(name)) {
    m_IsStream = Manager().PlayVO(name, 1.0f);
    if (m_IsStream) {
      s_Current = this;
      return true;
    }
    failure = "Failed to play VO file '";
  } else {
    Manager().PlaySound(name, true);
    if (Manager().IsSoundPlaying(name)) {
      s_Current = this;
      return true;
    }
    failure = "Failed to play VO as event '";
  }
  KL3_LOG(MSG_WARNING, failure, name, "' !!");
  // After a failed resume the line is forgotten as well, since Reset has already cleared the pause
  // and the position.
  m_Name.clear();
  return false;
}

void AudioVOHelper::Stop() {
  if (s_Current != this) return;
  if (m_IsStream) {
    Manager().StopVO();
  } else if (const int32_t index = Manager().FindSoundIndex(m_Name); index >= 0) {
    Manager().StopSound(index);
  }
  // Must follow the lookup above, which needs m_Name and m_IsStream.
  Reset();
  s_Current = nullptr;
}

void AudioVOHelper::Tick() {
  if (Device().IsPaused() || s_Current != this) return;
  if (IsPlaying(true)) {
    m_Position = m_IsStream ? Device().GetVoicePosition() : Manager().GetSoundPosition(m_Name);
    return;
  }
  if (!m_Paused) {
    Reset();
    s_Current = nullptr;
  }
}

// Only a current stream can be paused; a line played as a sound event is left running.
void AudioVOHelper::Pause(bool pause) {
  if (pause) {
    if (m_Paused || !m_IsStream || m_Name.empty() || s_Current != this) return;
    // The stream is stopped, not paused: resuming starts it again at the position.
    const std::string name = m_Name;
    const float position = m_Position;
    Stop();
    // Put back after Stop, whose Reset cleared them. Stop also emptied s_Current, so another
    // player may speak meanwhile.
    m_Name = name;
    m_Position = position;
    m_Paused = true;
    return;
  }
  // While the device is paused the request is dropped but m_Paused stays set, so a later call can
  // still resume.
  if (!m_Paused || Device().IsPaused()) return;
  const float position = m_Position;
  if (Play(m_Name) && m_IsStream && position > 0.0f) {
    Device().SetVoicePosition(position);
    m_Position = position;
  }
}

float AudioVOHelper::GetCurrentVOLevel() {
  if (!s_Current) return 0.0f;
  const uint32_t channel = Manager().GetVOChannel();
  return channel == 0 ? 0.0f : Device().GetChannelLevel(channel);
}

bool AudioVOHelper::IsCurrentVO(const std::string& name) {
  return s_Current && !s_Current->m_Name.empty() && util::EqualsIgnoreCase(s_Current->m_Name, name);
}

void AudioVOHelper::Suspend(bool suspend) {
  if (suspend) {
    if (!s_Current) return;
    s_Suspended = s_Current;
    s_Suspended->Pause(true);
    return;
  }
  // Call with false after the device has resumed: the pointer is cleared first, so a Pause(false)
  // that returns early is not repeated by the next call.
  AudioVOHelper* player = s_Suspended;
  s_Suspended = nullptr;
  if (player) player->Pause(false);
}

// ---- level meter ----

int32_t VOLevelMeter::LevelIndex(float value) const {
  if (value < 0.0f) return m_Current >= 0 ? m_Current : 0;
  const int32_t count = static_cast<int32_t>(m_Thresholds.size());
  // Finds the first threshold above the value: with 0.1, 0.3, 0.6, a value of 0.2 gives 1, and 0.7
  // passes them all and gives the last index, 2. Needs a non-empty list, which Update checks.
  for (int32_t i = 0; i < count; ++i)
    if (m_Thresholds[static_cast<size_t>(i)] > value) return i;
  return value > 0.0f ? count - 1 : 0;
}

int32_t VOLevelMeter::Accept(int32_t index) {
  m_LastStep = m_Current < 0 ? index : index - m_Current;
  m_LastChangeTime = m_Time;
  m_Current = index;
  return index;
}

int32_t VOLevelMeter::Update(float dt, const std::string& name) {
  if (name.empty() || !AudioVOHelper::IsCurrentVO(name)) return 0;
  if (m_Thresholds.empty()) return 0;
  constexpr float kStep = 1.0f / 60.0f;
  const float level = AudioVOHelper::GetCurrentVOLevel();
  float d = level - m_Smoothed;
  // Rises are smoothed more than falls: one step closes a quarter of the gap upwards, half of it
  // downwards. From 0 towards 0.8 it reaches 0.2.
  const float k = d > 0.0f ? 0.75f : 0.5f;
  m_Accumulator += dt;
  float r = m_Smoothed;
  // The first update takes a step whatever dt is, which can leave the accumulator negative; later
  // frames make up for it.
  if (m_Current < 0 || m_Accumulator > kStep) {
    // Fixed steps, each from the same smoothed value; only the difference
    // moves. A step closes 1 - k of the gap, so a steady level is reached.
    do {
      r = m_Smoothed + (1.0f - k) * d;
      m_Accumulator -= kStep;
      d = level - r;
    } while (m_Accumulator > kStep);
  }
  const int32_t index = LevelIndex(r);
  m_Time += dt;
  m_Smoothed = r;
  if (index == m_Current) {
    m_Hold = false;
    // Accepting 0 again sets the last step to 0, so the next rise isn't taken for a reversal.
    return index < 1 ? Accept(index) : m_Current;
  }
  if (m_Current < 0) return Accept(index);
  if (m_Hold) {
    m_Hold = m_Time - m_LastChangeTime > 0.5f;
    return m_Current;
  }
  // A fall to 0 skips the half-second rule, so silence shows at once.
  if (index <= 0) return Accept(index);
  if (m_Time - m_LastChangeTime >= 0.5f) return Accept(index);
  // After going from 1 to 3, a 2 arriving 0.2 s later has step -1 and is refused, while a 4 is
  // accepted.
  const int32_t step = index - m_Current;
  // Within half a second the level may keep its direction, not reverse it.
  if ((step < 0 && m_LastStep > 0) || (step > 0 && m_LastStep < 0)) return m_Current;
  return Accept(index);
}

}  // namespace audio
