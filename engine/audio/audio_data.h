#pragma once
// The game's description of its audio: the tracks, stings, sounds and loops
// by index and name, the folders and options the audio manager asks for.

#include <cstdint>
#include <string>

namespace audio {

class AudioData {
 public:
  virtual ~AudioData() = default;

  virtual std::string GetSoundFolder() { return "sounds/"; }
  virtual std::string GetMusicFolder() = 0;
  virtual std::string GetExtraMusicFolder() { return ""; }
  virtual std::string GetVOFolder() { return "vo/"; }
  virtual std::string GetSoundBankFile() { return "soundbank.lua"; }
  virtual std::string GetAudioExtension() { return ".ogg"; }
  virtual std::string GetVOExtension() { return ".ogg"; }

  virtual int32_t GetDefaultMusicIndex() { return 0; }
  virtual int32_t GetStartMusicIndex() { return 0; }
  virtual float GetFadeInTime() { return 2.0f; }
  virtual float GetFadeOutTime() { return 2.0f; }
  virtual bool CrossFadesOnReplay() { return true; }
  virtual bool CrossFades(int32_t /*from*/, int32_t /*to*/) { return true; }
  virtual bool IsMusicLooped(int32_t /*index*/) { return false; }
  virtual bool PreloadsAll() { return false; }
  virtual bool IsSingleInstance(int32_t /*sound*/) { return false; }
  virtual bool RestartsOnPlay(int32_t /*sound*/) { return false; }
  virtual bool PlaysWhileInactive() { return false; }

  virtual int32_t GetMusicCount() = 0;
  virtual std::string GetMusicName(int32_t index) = 0;
  virtual int32_t GetStingCount() = 0;
  virtual std::string GetStingName(int32_t index) = 0;
  virtual int32_t GetSoundCount() = 0;
  virtual std::string GetSoundName(int32_t index) = 0;
  virtual int32_t GetLoopCount() { return 0; }
  virtual std::string GetLoopName(int32_t /*index*/) { return ""; }

  // May change index to the next track to play.
  virtual void PickNextMusic(int32_t& /*index*/) {}
  // May change the current track once a sting is over.
  virtual void OnStingEnded(int32_t& /*index*/) {}
  virtual bool StingPausesMusic(int32_t /*sting*/) { return false; }

  // -1 when absent; names compare ignoring case.
  virtual int32_t FindMusic(const std::string& name);
  virtual int32_t FindSting(const std::string& name);
  virtual int32_t FindSound(const std::string& name);
  virtual int32_t FindLoop(const std::string& name);
};

}  // namespace audio
