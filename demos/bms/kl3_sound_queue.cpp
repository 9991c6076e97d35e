/*
 * Starts the waiting ids in order and polls the running one until it stops. An id moves from the
 * waiting deque to m_Current, where Tick either starts it or asks whether its channel still plays,
 * so one call does one step. Names need SetCount first, since SetName ignores ids outside the
 * table.
 */
#include "demos/bms/kl3_sound_queue.h"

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

void KL3SoundQueue::SetCount(int32_t count) {
  const size_t n = static_cast<size_t>(std::max(count, 0));
  m_Names.resize(n);
  m_Channels.assign(n, 0u);
}

void KL3SoundQueue::SetName(int32_t id, const std::string& name) {
  if (id >= 0 && static_cast<size_t>(id) < m_Names.size()) m_Names[static_cast<size_t>(id)] = name;
}

void KL3SoundQueue::Enqueue(int32_t id) { m_Waiting.push_back(id); }

bool KL3SoundQueue::IsWaiting(int32_t id) const {
  return std::find(m_Waiting.begin(), m_Waiting.end(), id) != m_Waiting.end();
}

void KL3SoundQueue::EnqueueUnique(int32_t id) {
  if (!IsWaiting(id)) Enqueue(id);
}

void KL3SoundQueue::Tick(float /*dt*/) {
  if (m_Current < 0 && !m_Waiting.empty()) {
    m_Current = m_Waiting.front();
    m_Waiting.pop_front();
  }
  // A negative id taken from the deque is dropped here; the next call takes the one after it.
  if (m_Current < 0) return;
  // An id without a table entry has nothing to play and ends at once.
  if (static_cast<size_t>(m_Current) >= m_Names.size()) {
    m_Current = -1;
    return;
  }
  uint32_t& channel = m_Channels[static_cast<size_t>(m_Current)];
  if (channel == 0u) {
    channel = m_Play(m_Names[static_cast<size_t>(m_Current)]);
    // Nothing could play: the next one gets its turn.
    if (channel == 0u) m_Current = -1;
    return;
  }
  if (!m_Playing(channel)) {
    // Back to zero, which marks an id as not started, so the same id queued again plays afresh.
    channel = 0u;
    m_Current = -1;
  }
}
