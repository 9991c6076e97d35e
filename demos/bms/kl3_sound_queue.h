#pragma once
// Sounds played one after another, by small ids with names set up front: the
// next waiting id starts once the one before it has stopped.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class KL3SoundQueue {
 public:
  using PlayFunc = uint32_t (*)(const std::string& name);
  using PlayingFunc = bool (*)(uint32_t channel);

  KL3SoundQueue();

  void SetCount(int32_t count);
  void SetName(int32_t id, const std::string& name);
  void Enqueue(int32_t id);
  // Not when the id is already waiting.
  void EnqueueUnique(int32_t id);
  void Tick(float dt);

  bool IsWaiting(int32_t id) const;
  size_t GetWaitingCount() const { return m_Waiting.size(); }
  int32_t GetCurrent() const { return m_Current; }

  // Tests hand in their own device calls; null restores the audio device.
  void SetDevice(PlayFunc play, PlayingFunc playing);

 private:
  std::vector<std::string> m_Names;
  std::vector<uint32_t> m_Channels;
  std::deque<int32_t> m_Waiting;
  int32_t m_Current = -1;
  PlayFunc m_Play;
  PlayingFunc m_Playing;
};
