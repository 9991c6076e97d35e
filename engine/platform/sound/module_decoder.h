#pragma once
// Tracker modules through libopenmpt, rendered as float stereo at the mixing
// rate. Only ProTracker modules (MOD) are played: their layout states how long
// the file must be, so one cut short is refused whole like any damaged sound.
// Positions and seeks are exact to the sample.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/sound/decoder.h"

namespace sound {

// Null and a reason when the bytes are not a complete module we play.
std::unique_ptr<Decoder> OpenModule(const uint8_t* data, uint32_t size, std::string& error);

}  // namespace sound
