#pragma once
// One named sound kept in step with a timeline its owner runs: every frame the
// owner passes the timeline's time, and the sound is started, sought or
// stopped so that its playing position stays within a tolerance of it.

#include <cstdint>
#include <string>

namespace audio {
class Audio;
}

namespace cutscene {

class TimelineSound {
 public:
  // The device defaults to the program's audio device.
  explicit TimelineSound(const std::string& name = std::string(), float tolerance = 0.1f,
                         audio::Audio* device = nullptr);
  ~TimelineSound();
  TimelineSound(const TimelineSound&) = delete;
  TimelineSound& operator=(const TimelineSound&) = delete;

  // Stops what played before; an empty name disables the object.
  void SetSound(const std::string& name, bool loop, bool unloadOnStop);
  // With clear, the name and the known length are forgotten too.
  void Stop(bool clear);
  // Time in seconds on the owner's timeline; paused while the owner holds it.
  void Update(float time, bool paused);

  const std::string& GetName() const { return m_Name; }
  uint32_t GetChannel() const { return m_Channel; }
  float GetLength() const { return m_Length; }
  bool IsDisabled() const { return m_Disabled; }

 private:
  audio::Audio& Device() const;

  audio::Audio* m_Device;
  std::string m_Name;
  uint32_t m_Channel = 0;  // 0: none
  float m_Tolerance;
  float m_Length = 0.0f;  // 0 while unknown
  bool m_Loop = false;
  bool m_UnloadOnStop = true;
  bool m_Disabled = true;
};

}  // namespace cutscene
