#pragma once
// Sounds played one after another, by small ids with names set up front: the
// next waiting id starts once the one before it has stopped, so a burst of
// tile events is heard as a run of sounds, not one loud pile. Id 0 is no sound.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class KL3SoundQueue {
 public:
  using PlayFunc = uint32_t (*)(const std::string& name);
  using PlayingFunc = bool (*)(uint32_t channel);

  KL3SoundQueue();

  // n ids (0 .. n-1), every name empty and no channel.
  void Resize(int32_t n);
  void SetName(int32_t id, const std::string& name);
  void Enqueue(int32_t id);
  // Not when the id is already waiting.
  void EnqueueUnique(int32_t id);
  // The oldest waiting id, taken off the queue; 0 when none waits.
  int32_t PopFront();
  // One step a frame: start the current id, wait while it plays, then give
  // the next one its turn on the following tick. A sample that cannot start
  // is dropped at once.
  void Tick(float dt);

  bool IsWaiting(int32_t id) const;
  size_t GetWaitingCount() const { return m_Waiting.size(); }
  int32_t GetCurrent() const { return m_Current; }
  // The channel of an id; 0 when it plays nothing or the id is unknown.
  uint32_t GetChannel(int32_t id) const;

  // Tests hand in their own device calls; null restores the audio device.
  void SetDevice(PlayFunc play, PlayingFunc playing);

 private:
  bool IsKnown(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < m_Names.size(); }

  int32_t m_Current = 0;
  std::deque<int32_t> m_Waiting;
  std::vector<std::string> m_Names;
  std::vector<uint32_t> m_Channels;
  PlayFunc m_Play;
  PlayingFunc m_Playing;
};
