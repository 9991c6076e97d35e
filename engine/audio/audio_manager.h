#pragma once
// Plays the game's music, stings, effects and voice-over by name or index. The
// game's audio data says which files exist and how they behave; the manager
// decides when the next track starts, lets a sting interrupt the music and
// resume it, merges the plays of one sound in one frame into a single channel
// and keeps one voice-over line at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/num/named_set.h"

namespace audio {

class AudioData;
class BassAudio;

class AudioManager {
 public:
  struct VO_DATA {
    std::string m_Name;
    std::string m_Path;
  };
  using MUSIC_MAP = VO_DATA;

  static AudioManager& Instance() {
    static AudioManager s_Manager;
    return s_Manager;
  }
  // True while an audio manager object exists.
  static bool Exists() { return s_Exists; }

  // The device it plays through; the program's one device unless told.
  void SetDevice(BassAudio& device) { m_Device = &device; }
  BassAudio& GetDevice() const { return *m_Device; }
  // The window's state, pushed in by the application every frame: the manager
  // acts only while the window has focus and is not made inactive, unless the
  // data plays while inactive. Until the first push there is no window.
  void SetWindowFocus(bool focused, bool inactive);

  bool Load(AudioData* data, bool ownsData, bool musicOn);
  void Update(float dt);

  void PlayMusic(int32_t index, bool force);
  void PlayMusic(const std::string& name, bool startNow);
  void SelectMusic(int32_t index, bool startNow);
  void RestartMusic(bool force);
  void StartDefaultMusic(bool force);
  void StopMusic(bool immediate);
  void TurnMusicOff();
  void PlaySting(int32_t index);
  void PlaySting(const std::string& name);

  void PlaySound(int32_t index, bool immediate, float volume);
  void PlaySound(const std::string& name, bool immediate);
  bool IsSoundPlaying(const std::string& name) const;
  float GetSoundPosition(const std::string& name) const;
  void SetSoundVolume(const std::string& name, float factor);
  void StopSound(int32_t index);
  void StopAllSounds();
  void SetLoopVolume(int32_t index, float factor);
  void RefreshLoopVolumes();

  bool PlayVO(const std::string& name, float volume, uint32_t* channel = nullptr);
  void StopVO();
  bool IsVOPlaying() const;
  uint32_t GetVOChannel() const { return m_VOChannel; }
  bool HasVOFile(const std::string& name) const { return m_VOFiles.Find(name) != nullptr; }

  bool IsCurrentMusic(const std::string& name) const;
  bool HasSound(const std::string& name) const;
  // -1 when the data has no such sound.
  int32_t FindSoundIndex(const std::string& name) const;
  int32_t GetCurrentMusic() const { return m_CurrentMusic; }
  float GetMusicPosition() const;
  float GetMusicLength() const;
  void SetMusicMuted(bool mute);
  bool IsMusicSilent() const;

  void EnumerateVO();
  void MapMusicFiles();
  std::string GetAudioPath(const std::string& name, bool isMusic) const;

  void Release();
  // What the application calls on a reload and at exit.
  void ReleaseData() { Release(); }
  void Destroy();

 private:
  struct SoundState {
    int32_t m_PendingPlays = 0;
    float m_Volume = 1.0f;
    float m_Cooldown = 0.0f;
    bool m_SingleInstance = false;
    bool m_RestartOnPlay = false;
    struct Channel {
      uint32_t m_Channel;
      float m_Volume;
    };
    std::vector<Channel> m_Channels;
  };
  struct LoopState {
    uint32_t m_Channel = 0;
    int32_t m_Wanted = 0;
    float m_Volume = 1.0f;
  };

  AudioManager();
  ~AudioManager() { s_Exists = false; }

  void OnMusicEnded(bool musicAudible);
  void StartPendingSounds();
  bool IsMusicPlaying() const;
  // Stops the sound's channels that still play, the voice-over first when it is one of them.
  void StopChannels(SoundState& state);
  const SoundState* FindSound(const std::string& name) const;

  static constexpr int32_t kMinAudibleVolume = 5;
  static constexpr float kSoundCooldown = 0.5f;

  BassAudio* m_Device;
  AudioData* m_Data = nullptr;
  bool m_OwnsData = false;
  uint32_t m_MusicChannel = 0;
  int32_t m_CurrentMusic = -1;
  int32_t m_PlayCount = 0;
  float m_EndGrace = 0.0f;
  bool m_StingPlaying = false;
  bool m_StingEnded = false;
  bool m_MusicOn = true;
  bool m_PreloadAll = false;
  uint32_t m_ResumeBytePosition = 0;
  std::vector<SoundState> m_Sounds;
  std::vector<LoopState> m_Loops;
  num::NamedSet<VO_DATA*> m_VOFiles;
  VO_DATA* m_CurrentVO = nullptr;
  uint32_t m_VOChannel = 0;
  num::NamedSet<MUSIC_MAP*> m_MusicFiles;
  bool m_SoundsPending = false;
  bool m_SoundsActive = false;
  bool m_LoopsActive = false;
  bool m_HasWindow = false;
  bool m_Focused = false;
  bool m_Inactive = false;

  static inline bool s_Exists = false;
};

}  // namespace audio
