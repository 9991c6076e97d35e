/*
 * Mixes all playing channels into one float stereo stream. Init opens an output, whose thread then
 * calls Mix; Mix runs MixChannel for each playing channel, which takes source frames through Pull
 * and adds them to the block. Samples are decoded whole and shared by their channels, file and
 * module streams decode as they play, and push streams drain a queue fed by StreamPutData. Callers
 * name samples and channels by handle, and one recursive lock guards the lists, the states and the
 * last error code. The lock is let go around opening and closing the output and around a seek,
 * where holding it would block the output's thread.
 */
#include "engine/platform/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "engine/platform/sound/module_decoder.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"

namespace sound {

// A fully decoded sound from which channels are made. It never plays itself; m_Max limits how many
// channels may exist for it at once, stopped ones included.
struct Mixer::Sample {
  uint32_t m_Handle = 0;
  // Shared with the PcmDecoder of every channel made from this sample, so starting another channel
  // copies no audio.
  std::shared_ptr<const Pcm> m_Pcm;
  uint32_t m_Rate = 0;
  uint32_t m_Chans = 0;
  uint32_t m_Max = 1;
  uint32_t m_Flags = 0;
};

// One playing voice, fed either by a decoder or, for a push stream, by m_Queue. The output's
// thread and the callers both change it, so it is touched under the mixer's lock, apart from the
// decoder during a seek.
struct Mixer::Channel {
  uint32_t m_Handle = 0;
  // Handle of the sample it came from, or 0 for a stream; StreamFree uses this to tell the two
  // apart.
  uint32_t m_Sample = 0;
  std::unique_ptr<Decoder> m_Decoder;
  // The file bytes of a file stream, which its decoder reads.
  std::vector<uint8_t> m_Owned;
  bool m_IsPush = false;
  uint32_t m_PushChans = 2;
  // Interleaved stereo, whatever m_PushChans says: StreamPutData doubles mono on the way in.
  std::deque<float> m_Queue;
  // Frames fed since creation, not those still queued. Serves as the length of a push stream.
  uint64_t m_Pushed = 0;

  int32_t m_State = eActive::Stopped;
  uint32_t m_Flags = 0;
  // The source's own rate, used for converting between time and bytes. m_Freq is the rate it is
  // played at, and a difference between the two changes pitch and speed.
  uint32_t m_Rate = kMixRate;
  float m_Volume = 1.0f;
  float m_Freq = static_cast<float>(kMixRate);
  // Frames taken from the decoder since the start (wrapping on a loop).
  uint64_t m_Pos = 0;
  // Rises with each channel made, so the smaller value is the older channel.
  uint64_t m_Order = 0;
  bool m_Stalled = false;
  // Its decoder is seeking outside the lock: the output's thread leaves it alone.
  bool m_Seeking = false;

  // Resampling: the two source frames around the playing point, and a small
  // read-ahead of source frames.
  bool m_Primed = false;
  // Place of the playing point between m_A (0) and m_B (1). It stays below 1 between output
  // frames.
  double m_Frac = 0.0;
  float m_A[2] = {0, 0};
  float m_B[2] = {0, 0};
  std::vector<float> m_Ahead;
  uint32_t m_AheadPos = 0;
  uint32_t m_AheadLen = 0;

  // Peaks of the last mixed block, after volume.
  float m_LevelL = 0.0f;
  float m_LevelR = 0.0f;

  // In frames. Any channel that is not a push stream must have a decoder, which is read here
  // without a test.
  uint64_t Length() const { return m_IsPush ? m_Pushed : m_Decoder->m_Frames; }
};

Mixer& Mixer::Instance() {
  static Mixer s_Mixer;
  return s_Mixer;
}

Mixer::Mixer() = default;

// Free refuses quietly when nothing was initialised, so this also suits a mixer that never
// started.
Mixer::~Mixer() { Free(); }

// Returns 0 so that one statement can serve both kinds of caller: it reads as false or as the null
// handle. Call it with the lock held, since it writes the shared error code.
uint32_t Mixer::Fail(int32_t code) {
  m_Error = code;
  return 0;
}

// Takes effect the next time an output is created; one already open stays in use.
void Mixer::UseOutput(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  m_OutputName = name;
}

bool Mixer::Init(int32_t device, uint32_t freq) {
  std::unique_lock<std::recursive_mutex> lock(m_Lock);
  if (m_Initialised) return Fail(eSoundError::AlreadyInitialised);
  // The whole mixer runs at one fixed rate, so any other is refused instead of being converted.
  if (freq != kMixRate) return Fail(eSoundError::Format);
  std::unique_ptr<Output> output = CreateOutput(m_OutputName);
  if (!output) return Fail(eSoundError::NoDriver);
  std::string name;
  if (device > 0) {
    const std::vector<std::string> names = output->Devices();
    if (static_cast<size_t>(device) > names.size()) return Fail(eSoundError::Device);
    // Named devices count from 1: device 2 is names[1]. Both 0 and -1 leave the name empty, which
    // stands for the default device.
    name = names[static_cast<size_t>(device) - 1];
  } else if (device != -1 && device != 0) {
    return Fail(eSoundError::Device);
  }
  // The output starts calling Mix at once: the state must be ready first, and
  // the lock must not be held while the output's thread waits for it.
  m_Initialised = true;
  m_Paused = false;
  lock.unlock();
  if (!output->Open(name, *this)) {
    lock.lock();
    // Undoes the early start, so that Init can be tried again.
    m_Initialised = false;
    return Fail(eSoundError::NoDriver);
  }
  lock.lock();
  m_Output = std::move(output);
  m_DeviceName = name;
  m_Error = 0;
  return true;
}

bool Mixer::Free() {
  std::unique_ptr<Output> output;
  {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_Initialised) return Fail(eSoundError::NotInitialised);
    // Cleared first: a Mix call that gets the lock from now on returns silence and no longer
    // touches the channels.
    m_Initialised = false;
    output = std::move(m_Output);
  }
  // Closing waits for the output's thread, which may be waiting for the lock.
  if (output) output->Close();
  // The lists are emptied after Close, when the output has stopped asking for sound.
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  m_Channels.clear();
  m_Samples.clear();
  m_DeviceName.clear();
  m_Error = 0;
  return true;
}

bool Mixer::IsInitialised() const {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  return m_Initialised;
}

// Also works before Init, by asking a temporary output that is dropped on return. Index 0 is the
// default device and the named ones follow from 1, the same numbering Init takes.
bool Mixer::GetDeviceInfo(uint32_t index, DeviceInfo& out) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  std::unique_ptr<Output> probe;
  Output* output = m_Output.get();
  if (!output) {
    probe = CreateOutput(m_OutputName);
    output = probe.get();
  }
  if (!output) return Fail(eSoundError::NoDriver);
  out = DeviceInfo{};
  if (index == 0) {
    out.m_Name = "Default";
    // An empty device name with the mixer running means the default was opened.
    out.m_Flags = kDeviceEnabled | kDeviceDefault | (m_Initialised && m_DeviceName.empty() ? kDeviceInitialised : 0);
    m_Error = 0;
    return true;
  }
  const std::vector<std::string> names = output->Devices();
  if (index > names.size()) return Fail(eSoundError::Device);
  out.m_Name = names[index - 1];
  out.m_Driver = names[index - 1];
  out.m_Flags = kDeviceEnabled | (m_Initialised && m_DeviceName == out.m_Name ? kDeviceInitialised : 0);
  m_Error = 0;
  return true;
}

// Writes nothing for code 0. Codes without a text of their own are logged as unknown.
void Mixer::LogLastError() const {
  const int32_t code = ErrorGetCode();
  if (code == 0) return;
  const char* text = "Unknown error";
  switch (code) {
    case 1: text = "There is insufficient memory"; break;
    case 3: text = "There is no available device driver. The device may already be in use"; break;
    case 6: text = "The specified format is not supported by the device. Try changing the freq and flags parameters"; break;
    case 8: text = "BASS_Init has not been successfully called"; break;
    case 9: text = "BASS_Start has not been successfully called"; break;
    case 14: text = "The device has already been initialized. BASS_Free must be called before it can be initialized again"; break;
    case 18: text = "Can't get a free channel"; break;
    case 21: text = "Could not initialize 3D support"; break;
    case 23: text = "device is invalid"; break;
    case 40: text = "The sample's minimum time gap has not yet passed since the last channel was created"; break;
    default: break;
  }
  KL3_LOG(MSG_ERROR, "[BASS] sound system error: ", text);
}

int32_t Mixer::ErrorGetCode() const {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  return m_Error;
}

bool Mixer::GetInfo(OutputInfo& out) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised) return Fail(eSoundError::NotInitialised);
  out = OutputInfo{};
  m_Error = 0;
  return true;
}

bool Mixer::SetPaused(bool paused) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised) return Fail(eSoundError::NotInitialised);
  // Channels keep their state and position. Mix puts out silence while this is set, and
  // ChannelIsActive reports playing channels as paused.
  m_Paused = paused;
  m_Error = 0;
  return true;
}

// Null for an unknown handle, with the error code left to the caller. The list holds pointers, so
// a result survives additions to the list and is good until that channel is erased. Call with the
// lock held.
Mixer::Channel* Mixer::FindChannel(uint32_t handle) {
  for (auto& ch : m_Channels)
    if (ch->m_Handle == handle) return ch.get();
  return nullptr;
}

Mixer::Sample* Mixer::FindSample(uint32_t handle) {
  for (auto& s : m_Samples)
    if (s->m_Handle == handle) return s.get();
  return nullptr;
}

// ---- samples ----

uint32_t Mixer::SampleLoad(const uint8_t* data, uint32_t length, uint32_t max, uint32_t flags,
                           const std::string& name) {
  // Decodes the whole sound before returning, so the caller's bytes are not needed afterwards. A
  // refused file adds nothing to the list.
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised) return Fail(eSoundError::NotInitialised);
  if (max < 1) return Fail(eSoundError::IllegalParam);
  auto pcm = std::make_shared<Pcm>();
  uint32_t rate = 0, chans = 0;
  std::string error;
  if (!DecodeAll(data, length, *pcm, rate, chans, error)) {
    KL3_LOG(MSG_BADDATA, name, ": sound not loaded: ", error);
    return Fail(eSoundError::FileFormat);
  }
  auto sample = std::make_unique<Sample>();
  // Samples and channels draw from the same counter, so a sample's handle does not name a channel
  // as well.
  sample->m_Handle = m_NextHandle++;
  sample->m_Pcm = std::move(pcm);
  sample->m_Rate = rate;
  sample->m_Chans = chans;
  sample->m_Max = max;
  // Looping is the one flag kept; other bits are dropped.
  sample->m_Flags = flags & kFlagLoop;
  m_Samples.push_back(std::move(sample));
  m_Error = 0;
  return m_Samples.back()->m_Handle;
}

// Makes a new, stopped channel for a sample; ChannelPlay has to start it. When the sample already
// has its maximum, one of its channels is erased, and that channel's handle stops working.
uint32_t Mixer::SampleGetChannel(uint32_t handle) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised) return Fail(eSoundError::NotInitialised);
  Sample* sample = FindSample(handle);
  if (!sample) return Fail(eSoundError::Handle);
  // At the limit: a channel that stopped goes first, else the one playing longest.
  std::vector<std::unique_ptr<Channel>>::iterator oldest = m_Channels.end();
  uint32_t live = 0;
  for (auto it = m_Channels.begin(); it != m_Channels.end(); ++it) {
    if ((*it)->m_Sample != handle) continue;
    ++live;
    if (oldest == m_Channels.end()) {
      oldest = it;
      continue;
    }
    const bool stopped = (*it)->m_State == eActive::Stopped, oldStopped = (*oldest)->m_State == eActive::Stopped;
    // With a limit of 2, a playing channel of order 5 and a stopped one of order 7, the stopped
    // one goes though it is newer. If both were playing, order 5 would go.
    if ((stopped && !oldStopped) || (stopped == oldStopped && (*it)->m_Order < (*oldest)->m_Order)) oldest = it;
  }
  if (live >= sample->m_Max && oldest != m_Channels.end()) m_Channels.erase(oldest);
  auto ch = std::make_unique<Channel>();
  ch->m_Handle = m_NextHandle++;
  ch->m_Sample = handle;
  // Each channel has its own decoder and so its own position over the shared frames.
  ch->m_Decoder = std::make_unique<PcmDecoder>(sample->m_Pcm, sample->m_Rate, sample->m_Chans);
  ch->m_Flags = sample->m_Flags;
  ch->m_Rate = sample->m_Rate;
  ch->m_Freq = static_cast<float>(sample->m_Rate);
  ch->m_Order = m_NextOrder++;
  m_Channels.push_back(std::move(ch));
  m_Error = 0;
  return m_Channels.back()->m_Handle;
}

bool Mixer::SampleGetInfo(uint32_t handle, SampleInfo& out) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Sample* sample = FindSample(handle);
  if (!sample) return Fail(eSoundError::Handle);
  out.m_Freq = sample->m_Rate;
  out.m_Chans = sample->m_Chans;
  // Half the number of floats is the number of frames, given to callers in the byte unit that
  // positions and lengths use.
  out.m_Length = static_cast<uint32_t>(sample->m_Pcm->size() / 2 * kBytesPerFrame);
  out.m_Max = sample->m_Max;
  out.m_Flags = sample->m_Flags;
  m_Error = 0;
  return true;
}

// An unknown sample gives an empty list, and the error code is left as it was.
std::vector<uint32_t> Mixer::SampleGetChannels(uint32_t handle) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  std::vector<uint32_t> out;
  for (auto& ch : m_Channels)
    if (ch->m_Sample == handle) out.push_back(ch->m_Handle);
  return out;
}

bool Mixer::SampleFree(uint32_t handle) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  auto it = std::find_if(m_Samples.begin(), m_Samples.end(), [&](auto& s) { return s->m_Handle == handle; });
  if (it == m_Samples.end()) return Fail(eSoundError::Handle);
  // Channels made from the sample go with it, playing or not, so no channel is left naming a
  // sample that is gone.
  std::erase_if(m_Channels, [&](auto& ch) { return ch->m_Sample == handle; });
  m_Samples.erase(it);
  m_Error = 0;
  return true;
}

// ---- streams ----

uint32_t Mixer::AddStream(std::unique_ptr<Decoder> decoder, std::vector<uint8_t> owned, uint32_t flags) {
  // Shared end of all stream creation, called with the lock held. The channel starts out stopped,
  // with m_Sample left at 0 to mark it as a stream.
  auto ch = std::make_unique<Channel>();
  ch->m_Handle = m_NextHandle++;
  ch->m_Owned = std::move(owned);
  ch->m_Decoder = std::move(decoder);
  ch->m_Flags = flags & kFlagLoop;
  // Push streams come without a decoder; StreamCreatePush replaces this rate with its own right
  // after.
  ch->m_Rate = ch->m_Decoder ? ch->m_Decoder->m_Rate : kMixRate;
  ch->m_Freq = static_cast<float>(ch->m_Rate);
  ch->m_Order = m_NextOrder++;
  m_Channels.push_back(std::move(ch));
  m_Error = 0;
  return m_Channels.back()->m_Handle;
}

uint32_t Mixer::StreamCreateFile(const std::string& path, uint32_t flags) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised) return Fail(eSoundError::NotInitialised);
  util::MemoryReader file;
  if (!vfs::VFS::Instance().GetFile(path, file)) return Fail(eSoundError::FileFormat);
  // The decoder reads these bytes for as long as the stream plays, so they are copied out of the
  // local reader and handed to the channel.
  std::vector<uint8_t> owned(file.m_Data, file.m_Data + file.m_Size);
  std::string error;
  // The vector's buffer does not move when the vector itself is moved.
  std::unique_ptr<Decoder> decoder = OpenDecoder(owned.data(), static_cast<uint32_t>(owned.size()), error);
  if (!decoder) {
    KL3_LOG(MSG_BADDATA, path, ": sound not opened: ", error);
    return Fail(eSoundError::FileFormat);
  }
  return AddStream(std::move(decoder), std::move(owned), flags);
}

// Unlike StreamCreateFile and MusicLoad this keeps no copy of the data: the caller must hold it
// until the stream is freed.
uint32_t Mixer::StreamCreateMemory(const uint8_t* data, uint32_t length, uint32_t flags, const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised) return Fail(eSoundError::NotInitialised);
  std::string error;
  std::unique_ptr<Decoder> decoder = OpenDecoder(data, length, error);
  if (!decoder) {
    KL3_LOG(MSG_BADDATA, name, ": sound not opened: ", error);
    return Fail(eSoundError::FileFormat);
  }
  return AddStream(std::move(decoder), {}, flags);
}

uint32_t Mixer::StreamCreatePush(uint32_t freq, uint32_t chans) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised) return Fail(eSoundError::NotInitialised);
  if (chans < 1 || chans > 2 || freq < kMinRate || freq > kMaxRate) return Fail(eSoundError::Format);
  const uint32_t handle = AddStream(nullptr, {}, 0);
  Channel* ch = FindChannel(handle);
  // Until this is set the channel has neither a decoder nor the push mark, a state Mix could not
  // handle; the lock held since the top keeps it out.
  ch->m_IsPush = true;
  ch->m_PushChans = chans;
  ch->m_Rate = freq;
  ch->m_Freq = static_cast<float>(freq);
  return handle;
}

int64_t Mixer::StreamPutData(uint32_t stream, const float* samples, uint32_t frames) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(stream);
  if (!ch || !ch->m_IsPush) {
    m_Error = eSoundError::Handle;
    return -1;
  }
  for (uint32_t i = 0; i < frames; ++i) {
    // The stride is the channel count, so mono reads one float per frame and stereo two. Mono is
    // then queued on both sides.
    const float l = samples[size_t{i} * ch->m_PushChans];
    const float r = ch->m_PushChans == 2 ? samples[size_t{i} * 2 + 1] : l;
    ch->m_Queue.push_back(l);
    ch->m_Queue.push_back(r);
  }
  ch->m_Pushed += frames;
  m_Error = 0;
  // Tells how many frames wait to be played, the new ones included: 100 still queued plus 50 fed
  // gives 150. Failure is -1, as 0 is a valid answer.
  return static_cast<int64_t>(ch->m_Queue.size() / 2);
}

bool Mixer::StreamFree(uint32_t stream) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  // Channels made from a sample are refused here even if the handle is right; they go with
  // SampleFree or when the sample's limit is reached.
  auto it = std::find_if(m_Channels.begin(), m_Channels.end(),
                         [&](auto& ch) { return ch->m_Handle == stream && ch->m_Sample == 0; });
  if (it == m_Channels.end()) return Fail(eSoundError::Handle);
  m_Channels.erase(it);
  m_Error = 0;
  return true;
}

uint32_t Mixer::MusicLoad(const uint8_t* data, uint32_t length, uint32_t flags, const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised) return Fail(eSoundError::NotInitialised);
  // The caller's bytes go when it returns; the stream keeps its own copy.
  std::vector<uint8_t> owned(data, data + (data ? length : 0));
  std::string error;
  // Goes to the module decoder directly, without looking at the signature as OpenDecoder does.
  // Null data has become an empty vector by now.
  std::unique_ptr<Decoder> decoder = OpenModule(owned.data(), static_cast<uint32_t>(owned.size()), error);
  if (!decoder) {
    KL3_LOG(MSG_BADDATA, name, ": music not played: ", error);
    return Fail(eSoundError::FileFormat);
  }
  return AddStream(std::move(decoder), std::move(owned), flags);
}

// ---- channels ----

void Mixer::RestartChannel(Channel& ch) {
  // The read-ahead is dropped along with the position, or up to 512 frames from the old place
  // would sound first. A push stream has no decoder and keeps its queue.
  if (ch.m_Decoder) ch.m_Decoder->Seek(0);
  ch.m_Pos = 0;
  ch.m_Primed = false;
  ch.m_AheadPos = ch.m_AheadLen = 0;
}

bool Mixer::ChannelPlay(uint32_t channel, bool restart) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) return Fail(eSoundError::Handle);
  // A sound that played to its end starts over, as a restart would.
  if (restart || (!ch->m_IsPush && ch->m_State == eActive::Stopped && ch->m_Pos >= ch->Length())) RestartChannel(*ch);
  // Without a restart a stopped channel goes on from where it was, since stopping keeps its
  // position.
  ch->m_State = eActive::Playing;
  m_Error = 0;
  return true;
}

bool Mixer::ChannelStop(uint32_t channel) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) return Fail(eSoundError::Handle);
  ch->m_State = eActive::Stopped;
  // No more blocks are mixed for it, so the last peaks would otherwise stay.
  ch->m_LevelL = ch->m_LevelR = 0.0f;
  m_Error = 0;
  return true;
}

int32_t Mixer::ChannelIsActive(uint32_t channel) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  // An unknown handle simply counts as stopped and sets no error, so a channel that was replaced
  // needs no special care.
  if (!ch) return eActive::Stopped;
  // Tested ahead of the stall, so a starved push stream reads as paused while the whole mixer is.
  if (ch->m_State == eActive::Playing && m_Paused) return eActive::Paused;
  if (ch->m_State == eActive::Playing && ch->m_Stalled) return eActive::Stalled;
  return ch->m_State;
}

bool Mixer::ChannelSetAttribute(uint32_t channel, uint32_t attrib, float value) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) return Fail(eSoundError::Handle);
  // Stops NaN and infinity here; a NaN volume would spread into every sum it is mixed into.
  if (!std::isfinite(value)) return Fail(eSoundError::IllegalParam);
  if (attrib == kAttribVol) {
    // Negative volume becomes silence. There is no upper limit, so values above 1 amplify.
    ch->m_Volume = std::max(0.0f, value);
  } else if (attrib == kAttribFreq) {
    // 0 is the channel's own rate.
    ch->m_Freq = value <= 0.0f ? static_cast<float>(ch->m_Rate)
                               : std::clamp(value, static_cast<float>(kMinRate), static_cast<float>(kMaxRate));
  } else {
    return Fail(eSoundError::IllegalParam);
  }
  m_Error = 0;
  return true;
}

bool Mixer::ChannelGetAttribute(uint32_t channel, uint32_t attrib, float& value) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) return Fail(eSoundError::Handle);
  if (attrib == kAttribVol) {
    value = ch->m_Volume;
  } else if (attrib == kAttribFreq) {
    value = ch->m_Freq;
  } else {
    return Fail(eSoundError::IllegalParam);
  }
  m_Error = 0;
  return true;
}

uint32_t Mixer::ChannelFlags(uint32_t channel, uint32_t flags, uint32_t mask) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) {
    m_Error = eSoundError::Handle;
    return ~0u;
  }
  // Callers can change the loop flag alone. A mask of 0 changes nothing and just returns the
  // current flags; an unknown handle gives all bits set.
  mask &= kFlagLoop;
  ch->m_Flags = (ch->m_Flags & ~mask) | (flags & mask);
  m_Error = 0;
  return ch->m_Flags;
}

bool Mixer::ChannelGetInfo(uint32_t channel, ChannelInfo& out) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) return Fail(eSoundError::Handle);
  out.m_Freq = ch->m_Rate;
  // A push stream has no decoder to ask.
  out.m_Chans = ch->m_IsPush ? ch->m_PushChans : ch->m_Decoder->m_Chans;
  out.m_Flags = ch->m_Flags;
  out.m_Sample = ch->m_Sample;
  m_Error = 0;
  return true;
}

uint64_t Mixer::ChannelGetLength(uint32_t channel) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) {
    m_Error = eSoundError::Handle;
    return ~uint64_t{0};
  }
  m_Error = 0;
  // For a push stream this grows with each StreamPutData.
  return ch->Length() * kBytesPerFrame;
}

uint64_t Mixer::ChannelGetPosition(uint32_t channel) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) {
    m_Error = eSoundError::Handle;
    return ~uint64_t{0};
  }
  // What was read ahead for resampling has not been heard yet.
  const uint64_t ahead = ch->m_AheadLen - ch->m_AheadPos;
  // With 1000 frames taken and 300 of them unheard, the position is 700. Just after a loop the
  // count may be smaller than the read-ahead, say 100 against 300, and the result is held at 0
  // instead of wrapping.
  const uint64_t pos = ch->m_Pos >= ahead ? ch->m_Pos - ahead : 0;
  m_Error = 0;
  return pos * kBytesPerFrame;
}

bool Mixer::ChannelSetPosition(uint32_t channel, uint64_t bytes) {
  std::unique_lock<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch || ch->m_IsPush) return Fail(eSoundError::Handle);
  // Rounds down to a whole frame. The length itself is accepted and means the end of the sound.
  const uint64_t frame = bytes / kBytesPerFrame;
  if (frame > ch->Length()) return Fail(eSoundError::IllegalParam);
  // A decoder may have to decode its way to the frame (a tracker module
  // renders from a row's start): the output's thread goes on mixing the other
  // channels meanwhile. A stream is freed only by the thread that seeks it,
  // so this one and its decoder stay.
  ch->m_Seeking = true;
  Decoder* decoder = ch->m_Decoder.get();
  // The mutex is recursive, so this frees it only if the calling thread did not already hold it
  // further up.
  lock.unlock();
  const bool moved = decoder->Seek(frame);
  lock.lock();
  ch->m_Seeking = false;
  // A refused seek leaves the recorded position and the read-ahead untouched.
  if (!moved) return Fail(eSoundError::IllegalParam);
  ch->m_Pos = frame;
  // Resampling must start afresh from the new place, as the frames held around the old one no
  // longer belong.
  ch->m_Primed = false;
  ch->m_AheadPos = ch->m_AheadLen = 0;
  m_Error = 0;
  return true;
}

double Mixer::ChannelBytes2Seconds(uint32_t channel, uint64_t bytes) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  // The comma throws away Fail's 0 and returns -1, since 0 seconds is a real answer.
  if (!ch || ch->m_Rate == 0) return Fail(eSoundError::Handle), -1.0;
  m_Error = 0;
  return static_cast<double>(bytes / kBytesPerFrame) / ch->m_Rate;
}

uint64_t Mixer::ChannelSeconds2Bytes(uint32_t channel, double seconds) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) {
    m_Error = eSoundError::Handle;
    return ~uint64_t{0};
  }
  m_Error = 0;
  // Written this way round so that NaN gives 0 too, as negative times do.
  if (!(seconds > 0.0)) return 0;
  // Cut to whole frames before scaling, so the result always falls on a frame: half a second at
  // 44100 is 22050 frames.
  return static_cast<uint64_t>(seconds * ch->m_Rate) * kBytesPerFrame;
}

uint32_t Mixer::ChannelGetLevel(uint32_t channel) {
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  Channel* ch = FindChannel(channel);
  if (!ch) {
    m_Error = eSoundError::Handle;
    return ~0u;
  }
  m_Error = 0;
  if (ch->m_State != eActive::Playing) return 0;
  // Full level is 32768 and louder peaks are held there, so each side fits its 16 bits. Left 0.5
  // and right 1.0 give 0x80004000.
  auto word = [](float v) { return static_cast<uint32_t>(std::min(v, 1.0f) * 32768.0f); };
  return word(ch->m_LevelL) | word(ch->m_LevelR) << 16;
}

// ---- mixing ----

uint32_t Mixer::Pull(Channel& ch, float* out, uint32_t frames) {
  // Fills out with up to the asked number of source frames, not yet scaled or resampled. A result
  // below the request means the sound has ended, and MixChannel acts on that; a push stream
  // therefore always reports the full count.
  if (ch.m_IsPush) {
    const uint32_t have = static_cast<uint32_t>(std::min<size_t>(frames, ch.m_Queue.size() / 2));
    std::copy_n(ch.m_Queue.begin(), size_t{have} * 2, out);
    ch.m_Queue.erase(ch.m_Queue.begin(), ch.m_Queue.begin() + static_cast<std::ptrdiff_t>(have) * 2);
    // An empty queue stalls the stream; it plays on once fed again.
    std::fill(out + size_t{have} * 2, out + size_t{frames} * 2, 0.0f);
    // With 100 frames queued and 512 wanted, 412 frames of silence follow and the stream counts as
    // stalled. Only the 100 real frames move the position.
    ch.m_Stalled = have < frames;
    ch.m_Pos += have;
    return frames;
  }
  uint32_t done = 0;
  // A loop whose start decodes nothing would be rewound here for good, with
  // the lock held: it ends instead, as a sound without a loop does.
  bool rewound = false;
  // Carries a loop across its seam within one call. If 300 frames are left and 512 are wanted, 300
  // are read, the next Read gives 0, the decoder is rewound and 212 come from the start, leaving
  // m_Pos at 212.
  while (done < frames) {
    const uint32_t got = ch.m_Decoder->Read(out + size_t{done} * 2, frames - done);
    done += got;
    ch.m_Pos += got;
    if (got > 0) {
      // Any progress allows another rewind, so a sound shorter than the block may loop several
      // times in it.
      rewound = false;
      continue;
    }
    if (rewound || !(ch.m_Flags & kFlagLoop) || ch.Length() == 0 || !ch.m_Decoder->Seek(0)) break;
    rewound = true;
    ch.m_Pos = 0;
  }
  return done;
}

void Mixer::MixChannel(Channel& ch, float* out, uint32_t frames) {
  // Adds one channel's block to out, which Mix has cleared and other channels may already have
  // added to. It also records the peaks and stops the channel when its source runs out.
  const float gain = ch.m_Volume;
  float peakL = 0.0f, peakR = 0.0f;
  bool ended = false;
  // A channel that has begun resampling holds unheard frames in m_A, m_B and the read-ahead, so it
  // stays on the other path even when its rate returns to the mixing rate. Seeking, restarting or
  // ending lets it back here.
  if (!ch.m_Primed && ch.m_Freq == static_cast<float>(kMixRate) && ch.m_Rate == kMixRate) {
    // The common case: no rate change, so the source frames are the output frames.
    if (m_Scratch.size() < size_t{frames} * 2) m_Scratch.resize(size_t{frames} * 2);
    const uint32_t got = Pull(ch, m_Scratch.data(), frames);
    const float* in = m_Scratch.data();
    for (uint32_t i = 0; i < got * 2; i += 2) {
      const float l = in[i] * gain, r = in[i + 1] * gain;
      // Added, not stored. The sum of several channels may pass 1.0, and no limit is applied here.
      out[i] += l;
      out[i + 1] += r;
      peakL = std::max(peakL, std::fabs(l));
      peakR = std::max(peakR, std::fabs(r));
    }
    ended = got < frames;
  } else {
    constexpr uint32_t kAhead = 512;
    if (ch.m_Ahead.size() < kAhead * 2) ch.m_Ahead.resize(kAhead * 2);
    // Gives the next source frame, refilling the read-ahead from Pull when it is used up. False
    // means the source has ended.
    auto next = [&](float* f) {
      if (ch.m_AheadPos == ch.m_AheadLen) {
        ch.m_AheadLen = Pull(ch, ch.m_Ahead.data(), kAhead);
        ch.m_AheadPos = 0;
        if (ch.m_AheadLen == 0) return false;
      }
      f[0] = ch.m_Ahead[ch.m_AheadPos * 2];
      f[1] = ch.m_Ahead[ch.m_AheadPos * 2 + 1];
      ++ch.m_AheadPos;
      return true;
    };
    if (!ch.m_Primed) {
      ch.m_Primed = true;
      ch.m_Frac = 0.0;
      // The first frame goes to m_A and the second to m_B, so output starts exactly on the first.
      // No frame at all ends the channel; a sound of a single frame fades from it into silence.
      if (!next(ch.m_A)) ended = true;
      if (!next(ch.m_B)) ch.m_B[0] = ch.m_B[1] = 0.0f;
    }
    // Source frames to advance per output frame: half the mixing rate gives 0.5, so each source
    // frame spans two output frames, and twice the rate gives 2.
    const double step = static_cast<double>(ch.m_Freq) / kMixRate;
    bool drained = false;
    for (uint32_t i = 0; i < frames && !ended; ++i) {
      const float t = static_cast<float>(ch.m_Frac);
      // Straight line between the two frames: 0.2 and 0.6 with the point halfway give 0.4, before
      // volume.
      const float l = (ch.m_A[0] + (ch.m_B[0] - ch.m_A[0]) * t) * gain;
      const float r = (ch.m_A[1] + (ch.m_B[1] - ch.m_A[1]) * t) * gain;
      out[i * 2] += l;
      out[i * 2 + 1] += r;
      peakL = std::max(peakL, std::fabs(l));
      peakR = std::max(peakR, std::fabs(r));
      ch.m_Frac += step;
      // A step above 1 passes several source frames for one output frame, hence a loop and not a
      // single test. The part below 1 is kept, so rounding does not pile up into drift.
      while (ch.m_Frac >= 1.0) {
        ch.m_Frac -= 1.0;
        // The silent frame put in after the last real one has been reached, so nothing is left to
        // play.
        if (drained) {
          ended = true;
          break;
        }
        ch.m_A[0] = ch.m_B[0];
        ch.m_A[1] = ch.m_B[1];
        if (!next(ch.m_B)) {
          // The last frame still sounds until the playing point passes it.
          ch.m_B[0] = ch.m_B[1] = 0.0f;
          drained = true;
        }
      }
    }
  }
  ch.m_LevelL = peakL;
  ch.m_LevelR = peakR;
  // An empty push queue is a stall, not an end, so such a stream keeps playing state until it is
  // stopped.
  if (ended && !ch.m_IsPush) {
    ch.m_State = eActive::Stopped;
    ch.m_Primed = false;
    ch.m_AheadPos = ch.m_AheadLen = 0;
    // ChannelPlay compares the position with the length to see that a sound has finished and must
    // start over. Setting it here holds even if the decoder gave fewer frames than stated.
    ch.m_Pos = ch.Length();
  }
}

void Mixer::Mix(float* out, uint32_t frames) {
  // Cleared before the lock and the early return, so the output gets silence when paused or shut
  // down, and MixChannel has zeros to add to.
  std::fill(out, out + size_t{frames} * 2, 0.0f);
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!m_Initialised || m_Paused) return;
  // Skipped channels do not advance; one that is seeking goes on in a later block from its new
  // place.
  for (auto& ch : m_Channels)
    if (ch->m_State == eActive::Playing && !ch->m_Seeking) MixChannel(*ch, out, frames);
}

std::vector<float> Mixer::Render(uint32_t frames) {
  std::vector<float> out(size_t{frames} * 2);
  // Runs the same path as the output's thread, so it uses up sound: playing channels move on by
  // this many output frames.
  Mix(out.data(), frames);
  return out;
}

}  // namespace sound
