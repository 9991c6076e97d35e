#pragma once
// Our own mixer: samples decoded once into memory, streams decoded as they
// play, push streams fed from other threads, all summed into float stereo at
// 44.1 kHz with a volume and a playback rate per channel. Each operation is
// one of the calls the audio device makes; every handle is a non-zero number,
// and a call that fails answers 0 or false and leaves its reason in
// ErrorGetCode. The output's thread mixes while the main thread calls in, so
// every call takes the mixer's lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/sound/decoder.h"
#include "engine/platform/sound/output.h"
#include "engine/platform/sound/sound_types.h"

namespace sound {

class Mixer {
 public:
  static Mixer& Instance();
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Which output Init opens: "sdl" (the default) or "null".
  void UseOutput(const std::string& name);
  // device -1: the system default; 1..: an entry of GetDeviceInfo.
  bool Init(int32_t device, uint32_t freq);
  // Closes the output and releases every sample and channel.
  bool Free();
  bool IsInitialised() const;
  // Entry 0 is the default device; false past the last entry.
  bool GetDeviceInfo(uint32_t index, DeviceInfo& out);
  int32_t ErrorGetCode() const;
  // Logs the last failure in words; nothing after a call that succeeded.
  void LogLastError() const;
  bool GetInfo(OutputInfo& out);
  // While paused the output hears silence and no channel moves.
  bool Pause() { return SetPaused(true); }
  bool Start() { return SetPaused(false); }

  // Decodes the bytes at once; name is only for the log.
  uint32_t SampleLoad(const uint8_t* data, uint32_t length, uint32_t max, uint32_t flags, const std::string& name);
  // A new stopped channel on the sample; past its limit the oldest channel is taken over.
  uint32_t SampleGetChannel(uint32_t sample);
  bool SampleGetInfo(uint32_t sample, SampleInfo& out);
  std::vector<uint32_t> SampleGetChannels(uint32_t sample);
  bool SampleFree(uint32_t sample);

  // A stream over a file read through the virtual file system.
  uint32_t StreamCreateFile(const std::string& path, uint32_t flags);
  // A stream over bytes that must outlive it.
  uint32_t StreamCreateMemory(const uint8_t* data, uint32_t length, uint32_t flags, const std::string& name);
  // A stream played from what StreamPutData queues; it stalls while empty.
  uint32_t StreamCreatePush(uint32_t freq, uint32_t chans);
  // Queues interleaved frames of the stream's channel count, from any thread;
  // answers the frames now waiting, or -1 on failure.
  int64_t StreamPutData(uint32_t stream, const float* samples, uint32_t frames);
  bool StreamFree(uint32_t stream);
  // A stream over a copy of a tracker module's bytes; 0 and a log line when
  // the module is damaged or of a kind not played.
  uint32_t MusicLoad(const uint8_t* data, uint32_t length, uint32_t flags, const std::string& name);

  bool ChannelPlay(uint32_t channel, bool restart);
  bool ChannelStop(uint32_t channel);
  int32_t ChannelIsActive(uint32_t channel);
  bool ChannelSetAttribute(uint32_t channel, uint32_t attrib, float value);
  bool ChannelGetAttribute(uint32_t channel, uint32_t attrib, float& value);
  // Sets the flags under mask; answers the new flags, or -1 (as unsigned) for a bad handle.
  uint32_t ChannelFlags(uint32_t channel, uint32_t flags, uint32_t mask);
  bool ChannelGetInfo(uint32_t channel, ChannelInfo& out);
  // Byte positions count kBytesPerFrame per frame at the channel's own rate.
  uint64_t ChannelGetLength(uint32_t channel);
  uint64_t ChannelGetPosition(uint32_t channel);
  bool ChannelSetPosition(uint32_t channel, uint64_t bytes);
  double ChannelBytes2Seconds(uint32_t channel, uint64_t bytes);
  uint64_t ChannelSeconds2Bytes(uint32_t channel, double seconds);
  // Peak of the last mixed block: left in the low 16 bits, right in the high, 0..32768.
  uint32_t ChannelGetLevel(uint32_t channel);

  // The output's callback: frames of float stereo, silence when nothing plays.
  void Mix(float* out, uint32_t frames);
  // For tests on the null output: mixes the next frames and hands them back.
  std::vector<float> Render(uint32_t frames);

 private:
  struct Sample;
  struct Channel;

  bool SetPaused(bool paused);
  Channel* FindChannel(uint32_t handle);
  Sample* FindSample(uint32_t handle);
  uint32_t AddStream(std::unique_ptr<Decoder> decoder, std::vector<uint8_t> owned, uint32_t flags);
  uint32_t Fail(int32_t code);
  uint32_t Pull(Channel& ch, float* out, uint32_t frames);
  void MixChannel(Channel& ch, float* out, uint32_t frames);
  void RestartChannel(Channel& ch);

  mutable std::recursive_mutex m_Lock;
  std::string m_OutputName = "sdl";
  std::unique_ptr<Output> m_Output;
  std::string m_DeviceName;
  bool m_Initialised = false;
  bool m_Paused = false;
  int32_t m_Error = 0;
  uint32_t m_NextHandle = 1;
  uint64_t m_NextOrder = 0;
  std::vector<std::unique_ptr<Sample>> m_Samples;
  std::vector<std::unique_ptr<Channel>> m_Channels;
  std::vector<float> m_Scratch;
};

}  // namespace sound
