#pragma once
// A check of the Vorbis setup headers of an Ogg file before the library
// decodes it. libvorbis trusts the codebooks it reads there: one of dimension
// 0 makes its residue decoder divide by zero and kills the process, and so do
// code lengths that fail its decoder set-up. So every Vorbis stream's
// codebooks are walked here and its decoder is set up once on the side; a
// file that fails either is refused.

#include <cstdint>
#include <string>

namespace sound {

// False, with the reason in error, when a Vorbis stream of the file has a
// setup header that is cut short, malformed, or holds a codebook the decoder
// cannot survive or cannot be set up from. Streams of other codecs are passed over.
bool VorbisSetupIsSafe(const uint8_t* data, uint32_t size, std::string& error);

}  // namespace sound
