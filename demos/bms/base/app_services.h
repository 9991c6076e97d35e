#pragma once
// What the game's areas below the application ask of it: the services it
// owns. KL3App implements it, so they include none of its headers; without
// the application there is none. Reached through KL3Utils::GetAppServices.

class KL3AppParameters;
class KL3CutscenePlayer;
class KL3DownloadManagerUI;
class KL3RatingUI;

class KL3AppServices {
 public:
  virtual ~KL3AppServices() = default;
  virtual KL3CutscenePlayer* GetCutscenePlayer() = 0;
  virtual KL3DownloadManagerUI* GetDownloadScreen() = 0;
  virtual KL3AppParameters* GetParameters() = 0;
  // The rating screen the application owns.
  virtual KL3RatingUI* GetRatingUI() = 0;
  // The current profile has the social features on.
  virtual bool IsSocialEnabled() = 0;
  // Turns the log's verbose levels on or off and keeps the choice in the profile.
  virtual void SetVerboseLogging(bool verbose) = 0;
};

namespace KL3Utils {
// The game's application; null before it exists.
KL3AppServices* GetAppServices();
}  // namespace KL3Utils
