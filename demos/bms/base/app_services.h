#pragma once
// What the game's areas below the application ask of it; the application
// (KL3App) implements it, so they include none of its headers. Reached through
// KL3Utils::GetAppServices.

class KL3RatingUI;

class KL3AppServices {
 public:
  // The rating screen the application owns.
  virtual KL3RatingUI* GetRatingUI() = 0;
  // The current profile has the social features on.
  virtual bool IsSocialEnabled() = 0;

 protected:
  ~KL3AppServices() = default;
};
