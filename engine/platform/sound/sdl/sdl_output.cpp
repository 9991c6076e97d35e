#include "engine/platform/sound/sdl/sdl_output.h"

#include <SDL.h>

#include "engine/platform/sound/mixer.h"
#include "engine/platform/sound/sound_types.h"
#include "engine/util/signal_stack.h"

namespace sound {

namespace {

// Runs on the device's own thread, which the toolkit starts.
void Callback(void* user, Uint8* stream, int len) {
  util::EnsureSignalStack();
  static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream), static_cast<uint32_t>(len) / kBytesPerFrame);
}

}  // namespace

bool SdlOutput::StartAudio() { return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

bool SdlOutput::Open(const std::string& device, Mixer& mixer) {
  Close();
  if (!StartAudio()) return false;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kMixRate);
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // About 23 ms a callback: short enough for effects, long enough not to starve.
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: the toolkit converts to whatever the card wants.
  m_Device = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 0, &want, &have, 0);
  if (m_Device == 0) return false;
  SDL_PauseAudioDevice(m_Device, 0);
  return true;
}

void SdlOutput::Close() {
  if (m_Device != 0) SDL_CloseAudioDevice(m_Device);
  m_Device = 0;
}

std::vector<std::string> SdlOutput::Devices() {
  std::vector<std::string> names;
  if (!StartAudio()) return names;
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name) names.emplace_back(name);
  }
  return names;
}

}  // namespace sound
