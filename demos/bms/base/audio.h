#pragma once
// The game's sound map for the audio manager: which effects, loops, music
// tracks and stings exist, which effects may not overlap or restart, and which
// tracks play by default. Built from the sound bank, the sound map file and
// the music streams found under music/; the manager owns it once handed over.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_data.h"
#include "engine/num/named_set.h"

class KL3Audio : public audio::AudioData {
 public:
  struct Entry {
    std::string m_Name;
    int32_t m_Index = 0;  // position in its kind's list
    bool m_Unique = false;
    bool m_Interrupt = false;
  };

  explicit KL3Audio(const std::string& soundMapPath);

  std::string GetMusicFolder() override { return "music/"; }

  // 0 without "theme_main"; the loading track falls back to that answer.
  int32_t GetDefaultMusicIndex() override;
  int32_t GetStartMusicIndex() override;
  bool IsSingleInstance(int32_t sound) override;
  bool RestartsOnPlay(int32_t sound) override;

  int32_t GetMusicCount() override { return Count(m_Music); }
  std::string GetMusicName(int32_t index) override { return NameAt(m_Music, index); }
  int32_t GetStingCount() override { return Count(m_Stings); }
  std::string GetStingName(int32_t index) override { return NameAt(m_Stings, index); }
  int32_t GetSoundCount() override { return Count(m_Sounds); }
  std::string GetSoundName(int32_t index) override { return NameAt(m_Sounds, index); }
  int32_t GetLoopCount() override { return Count(m_Loops); }
  std::string GetLoopName(int32_t index) override { return NameAt(m_Loops, index); }

  // No playlist is ever selected, so the current track stays.
  void PickNextMusic(int32_t& /*index*/) override {}
  bool StingPausesMusic(int32_t sting) override;

  int32_t FindMusic(const std::string& name) override { return m_Music.Find(name); }
  int32_t FindSting(const std::string& name) override { return m_Stings.Find(name); }
  int32_t FindSound(const std::string& name) override { return m_Sounds.Find(name); }
  int32_t FindLoop(const std::string& name) override { return m_Loops.Find(name); }

  // A name reaches a file only below the audio folders: a parent step, a
  // drive or an absolute path is refused.
  static bool IsSafeName(std::string_view name);

 private:
  // One kind: entries by index, and the first entry of each name (case ignored).
  struct Kind {
    Kind() { m_ByName.m_OwnsValues = 0; }
    Entry& Append(const std::string& name);
    int32_t Find(std::string_view name) const;

    std::vector<std::unique_ptr<Entry>> m_List;
    num::NamedSet<Entry*> m_ByName;
  };

  static int32_t Count(const Kind& kind) { return static_cast<int32_t>(kind.m_List.size()); }
  static std::string NameAt(const Kind& kind, int32_t index);
  static const Entry* At(const Kind& kind, int32_t index);

  void InitSoundList();
  void ListMusicStreams();
  void MapSoundList(const std::string& soundMapPath);

  Kind m_Sounds;
  Kind m_Loops;
  Kind m_Music;
  Kind m_Stings;
  std::vector<std::string> m_StingPauseNames;
  int32_t m_DefaultTrack = -1;
  int32_t m_LoadingTrack = -1;

  // Only while building.
  std::vector<std::string> m_Bank;
  std::vector<std::string> m_UnmappedMusic;
};
