/*
 * Passes decoded video sound to a mixer push stream. The constructor opens the stream, InsertData
 * interleaves the channels and queues them, and the destructor frees the stream. Volume and
 * audibility come from settings shared through TheoraStream.
 */
#include "engine/render/theora_audio.h"

#include <new>

#include "engine/platform/sound/mixer.h"
#include "engine/render/theora_stream.h"
#include "engine/util/logger.h"

BassStreamInterface::BassStreamInterface(video::Clip* clip, int32_t channels, int32_t frequency)
    : AudioInterface(clip, channels, frequency) {
  sound::Mixer& mixer = sound::Mixer::Instance();
  if (!mixer.IsInitialised() || channels <= 0 || frequency <= 0) return;
  m_Stream = mixer.StreamCreatePush(static_cast<uint32_t>(frequency), static_cast<uint32_t>(channels));
  if (m_Stream == 0) mixer.LogLastError();
}

BassStreamInterface::~BassStreamInterface() {
  if (m_Stream) sound::Mixer::Instance().StreamFree(m_Stream);
  m_Stream = 0;
}

void BassStreamInterface::InsertData(float** channels, int32_t samples) {
  if (m_Stream == 0 || samples <= 0 || m_Channels <= 0 || !channels) return;
  // A single channel is already in the mixer's order and is passed on without a copy.
  const float* data = channels[0];
  if (m_Channels > 1) {
    const size_t wanted = static_cast<size_t>(samples) * static_cast<size_t>(m_Channels);
    if (m_Buffer.size() < wanted) {
      // The decoding thread must not die of a failed allocation: the data is dropped instead.
      try {
        m_Buffer.resize(wanted);
      } catch (const std::bad_alloc&) {
        KL3_LOG(MSG_ERROR, "Unable to alloc memory for stream audio!!");
        // The empty buffer makes the next call try the allocation again.
        m_Buffer = std::vector<float>();
        return;
      }
    }
    // Interleaves the channels: in stereo, sample 3 of channel 1 lands at index 3 * 2 + 1 = 7.
    for (int32_t i = 0; i < samples; ++i)
      for (int32_t c = 0; c < m_Channels; ++c) m_Buffer[static_cast<size_t>(i) * m_Channels + c] = channels[c][i];
    data = m_Buffer.data();
  }
  sound::Mixer& mixer = sound::Mixer::Instance();
  // The count passed is samples per channel, not the total number of floats.
  mixer.StreamPutData(m_Stream, data, static_cast<uint32_t>(samples));
  // Inaudible sound is still queued; only the volume update and the play call are skipped.
  if (!TheoraStream::IsSoundAudible()) return;
  mixer.ChannelSetAttribute(m_Stream, sound::kAttribVol, TheoraStream::GetSoundVolume());
  mixer.ChannelPlay(m_Stream, false);
}

AudioInterfaceFac& AudioInterfaceFac::Instance() {
  static AudioInterfaceFac s_Factory;
  return s_Factory;
}

video::AudioInterface* AudioInterfaceFac::CreateInterface(video::Clip* clip, int32_t channels, int32_t frequency) {
  // The factory keeps no pointer to the new object.
  return new BassStreamInterface(clip, channels, frequency);
}
