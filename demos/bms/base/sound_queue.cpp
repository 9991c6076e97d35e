/*
 * Plays queued sound ids in order through two replaceable functions, one starting a sample by name
 * and returning its channel, the other telling whether that channel still plays. Tick moves an id
 * from the waiting list to m_Current, and the channel kept for the id tells a started sound from
 * one yet to start.
 */
#include "demos/bms/base/sound_queue.h"

#include <algorithm>

#include "engine/audio/bass_audio.h"
#include "engine/wx/wx_vfx.h"

namespace {

bool IsPlayingOnDevice(uint32_t channel) { return audio::BassAudio::Instance().IsChannelPlaying(channel); }

}  // namespace

KL3SoundQueue::KL3SoundQueue() : m_Play(&wx::PlayBoardSample), m_Playing(&IsPlayingOnDevice) {}

void KL3SoundQueue::SetDevice(PlayFunc play, PlayingFunc playing) {
  m_Play = play != nullptr ? play : &wx::PlayBoardSample;
  m_Playing = playing != nullptr ? playing : &IsPlayingOnDevice;
}

void KL3SoundQueue::Resize(int32_t n) {
  const size_t count = static_cast<size_t>(std::max(n, 0));
  m_Channels.assign(count, 0u);
  m_Names.resize(count);
}

void KL3SoundQueue::SetName(int32_t id, const std::string& name) {
  if (IsKnown(id)) m_Names[static_cast<size_t>(id)] = name;
}

void KL3SoundQueue::Enqueue(int32_t id) { m_Waiting.push_back(id); }

bool KL3SoundQueue::IsWaiting(int32_t id) const {
  return std::find(m_Waiting.begin(), m_Waiting.end(), id) != m_Waiting.end();
}

void KL3SoundQueue::EnqueueUnique(int32_t id) {
  if (!IsWaiting(id)) Enqueue(id);
}

int32_t KL3SoundQueue::PopFront() {
  if (m_Waiting.empty()) return 0;
  const int32_t id = m_Waiting.front();
  m_Waiting.pop_front();
  return id;
}

uint32_t KL3SoundQueue::GetChannel(int32_t id) const { return IsKnown(id) ? m_Channels[static_cast<size_t>(id)] : 0u; }

void KL3SoundQueue::Tick(float /*dt*/) {
  if (m_Current == 0) {
    // PopFront answers 0 both for an empty queue and for a queued id 0, and either ends this tick.
    m_Current = PopFront();
    if (m_Current == 0) return;
  }
  // An id outside the table has nothing to play.
  if (IsKnown(m_Current)) {
    uint32_t& channel = m_Channels[static_cast<size_t>(m_Current)];
    if (channel == 0u) channel = m_Play(m_Names[static_cast<size_t>(m_Current)]);
    if (channel != 0u) {
      if (m_Playing(channel)) return;
      // Clearing the channel lets the same id start afresh when it is queued again.
      channel = 0u;
    }
  }
  // Reached when the sound has ended, could not start or has an unknown id.
  m_Current = 0;
}
