/*
 * Keeps the one host pointer, null until the application sets it.
 */
#include "engine/audio/audio_host.h"

namespace audio {

namespace {
AudioHost* g_Host = nullptr;
}

void SetAudioHost(AudioHost* host) { g_Host = host; }
AudioHost* GetAudioHost() { return g_Host; }

}  // namespace audio
