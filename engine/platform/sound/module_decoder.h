#pragma once
// Tracker modules through libopenmpt, rendered as float stereo at the mixing
// rate: ProTracker (MOD), Extended (XM), Scream Tracker 3 (S3M) and Impulse
// Tracker (IT) modules. Each layout states where its patterns and samples lie,
// so a file cut short is refused whole like any damaged sound. Positions and
// seeks are exact to the sample.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/sound/decoder.h"

namespace sound {

// Null and a reason when the bytes are not a complete module we play.
std::unique_ptr<Decoder> OpenModule(const uint8_t* data, uint32_t size, std::string& error);

}  // namespace sound
