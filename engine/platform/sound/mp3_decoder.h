#pragma once
// MPEG layer III streams through libmpg123, under the rules every decoder
// keeps: a stream that is cut short or damaged is refused whole (the frames are
// walked first, and a stream that states its frame count must hold exactly
// that many), lengths and seeks are exact to the sample (the encoder's delay
// and padding are taken off).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/sound/decoder.h"

namespace sound {

// Null and a reason when the bytes are not a complete stream we play.
std::unique_ptr<Decoder> OpenMp3(const uint8_t* data, uint32_t size, std::string& error);

}  // namespace sound
