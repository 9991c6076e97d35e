#pragma once
// Says voice-over lines: each speaker owns a player, and at most one player in
// the program is current. A line is a streamed voice-over file or, when there
// is none, a sound of that name. Pausing remembers the stream position and
// resuming restarts the line there. The level meter turns the loudness of the
// current line into a small index (a mouth shape, say).

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

class AudioVOHelper {
 public:
  AudioVOHelper() = default;
  AudioVOHelper(const AudioVOHelper&) = delete;
  AudioVOHelper& operator=(const AudioVOHelper&) = delete;
  // A current player stops its line.
  ~AudioVOHelper();

  bool Play(const std::string& name);
  void Stop();
  void Tick();
  void Pause(bool pause);
  bool IsPlaying(bool onlyThis) const;
  void Reset();

  const std::string& GetName() const { return m_Name; }
  float GetPosition() const { return m_Position; }
  bool IsPaused() const { return m_Paused; }
  bool IsStream() const { return m_IsStream; }

  static AudioVOHelper* GetCurrent() { return s_Current; }
  // 0..1: the level of the current line's channel.
  static float GetCurrentVOLevel();
  static bool IsCurrentVO(const std::string& name);
  // What the application calls when the audio pauses and resumes: the
  // current line is paused and later picked up again.
  static void Suspend(bool suspend);

 private:
  std::string m_Name;
  float m_Position = 0.0f;
  bool m_IsStream = false;
  bool m_Paused = false;

  static inline AudioVOHelper* s_Current = nullptr;
  static inline AudioVOHelper* s_Suspended = nullptr;
};

// Owned and filled by its user: thresholds ascending; none means off.
class VOLevelMeter {
 public:
  int32_t Update(float dt, const std::string& name);
  int32_t LevelIndex(float value) const;

  std::vector<float> m_Thresholds;
  int32_t m_Current = -1;
  int32_t m_LastStep = 0;
  float m_Smoothed = 0.0f;
  float m_LastChangeTime = 0.0f;
  float m_Time = 0.0f;
  float m_Accumulator = 0.0f;
  bool m_Hold = false;

 private:
  int32_t Accept(int32_t index);
};

}  // namespace audio
