#pragma once
// The sound bank: each effect name stands for a set of alternative files,
// picked at random, in turn or by an intensity level, each played with its own
// volume bias and an optional random pitch. Read from a Lua file whose array
// "SoundBank" lists one entry per file; entries of one name form one set.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/num/named_set.h"

namespace audio {

class Audio;

struct SoundBankEntry {
  std::string m_Filename;
  uint32_t m_SampleId = 0;  // 0 = not decoded yet
  float m_SoundBias = 1.0f;
  float m_PitchRand = 0.0f;
  float m_PitchRandMin = 0.0f;
  float m_PitchRandMax = 0.0f;
  uint32_t m_Size = 0;
  int32_t m_ForceCache = -1;
  int32_t m_Level = -1;
  // Failed at its first play: never tried again.
  bool m_Missing = false;
  bool m_Localized = false;
};

struct eSubsetMode {
  enum Val : int32_t { Random = 0, ByLevel = 1, Cyclic = 2 };
};

struct AudioSubset {
  std::string m_Name;
  std::string m_Version;
  std::vector<SoundBankEntry> m_Entries;
  uint32_t m_Channel = 0;
  eSubsetMode::Val m_Mode = eSubsetMode::Random;
  int32_t m_LastIndex = -1;
};

class AudioSet : public num::NamedSet<AudioSubset*> {
 public:
  // Without a device nothing loads and nothing plays.
  explicit AudioSet(Audio* device = nullptr) : m_Device(device) {}
  ~AudioSet() override = default;

  virtual bool Load(const std::string& file, bool preloadAll);
  // The channel that plays the named effect at volume x the entry's bias, 0
  // when the device refused it, -1 when the bank has no such name or the
  // chosen file is missing.
  virtual int64_t PlayEffect(const std::string& name, int32_t level, float volume);
  // Sample ids of one set's entries that may be freed while idle.
  virtual std::vector<uint32_t> SetSampleIds(const std::string& setName, bool includeForced);
  // Ids of the decoded localised entries, forgotten so their next play reads
  // the current language's file.
  std::vector<uint32_t> TakeLocalizedSamples();

  AudioSubset* FindSoundSet(const std::string& name) const { return Find(name); }
  void GetSoundBankStats(uint32_t& entries, uint64_t& bytes) const;
  // The path a play decodes: a localised file from its language's folder.
  static std::string GetEntryPath(const SoundBankEntry& entry);
  // True when one of the separated version names is active.
  static bool IsVersionActive(const std::string& versions);

 private:
  uint32_t LoadEntry(const SoundBankEntry& entry);

  Audio* m_Device;
};

}  // namespace audio
