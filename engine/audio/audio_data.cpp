/*
 * Turns a name into an index by a linear scan over the count and names a subclass supplies; the
 * four finders differ only in the pair they hand to the shared scan.
 */
#include "engine/audio/audio_data.h"

#include "engine/util/string_utils.h"

namespace audio {

namespace {

// The lowest index wins when names differ only in case, and a count of 0 gives -1.
template <typename Name>
int32_t FindByName(const std::string& name, int32_t count, Name nameAt) {
  for (int32_t i = 0; i < count; ++i)
    if (util::EqualsIgnoreCase(nameAt(i), name)) return i;
  return -1;
}

}  // namespace

int32_t AudioData::FindMusic(const std::string& name) {
  return FindByName(name, GetMusicCount(), [this](int32_t i) { return GetMusicName(i); });
}
int32_t AudioData::FindSting(const std::string& name) {
  return FindByName(name, GetStingCount(), [this](int32_t i) { return GetStingName(i); });
}
int32_t AudioData::FindSound(const std::string& name) {
  return FindByName(name, GetSoundCount(), [this](int32_t i) { return GetSoundName(i); });
}
int32_t AudioData::FindLoop(const std::string& name) {
  return FindByName(name, GetLoopCount(), [this](int32_t i) { return GetLoopName(i); });
}

}  // namespace audio
