#pragma once
// The sounds of a level, the board's and its display's alike, go through one
// player; tests hand in their own.

#include <cstdint>
#include <string>

namespace KL3LevelSound {
using PlayFunc = uint32_t (*)(const std::string& name, float volume);
using PlayingFunc = bool (*)(uint32_t channel);
// Null restores the audio device.
void SetPlayer(PlayFunc play, PlayingFunc playing);
uint32_t Play(const std::string& name, float volume);
bool IsPlaying(uint32_t channel);
}  // namespace KL3LevelSound
