/*
 * Maps a name to a new output owned by the caller; the match is exact, so "SDL" gives null.
 */
#include "engine/platform/sound/output.h"

#include "engine/platform/sound/null/null_output.h"
#include "engine/platform/sound/sdl/sdl_output.h"

namespace sound {

std::unique_ptr<Output> CreateOutput(std::string_view name) {
  if (name == "sdl") return std::make_unique<SdlOutput>();
  if (name == "null") return std::make_unique<NullOutput>();
  return nullptr;
}

}  // namespace sound
