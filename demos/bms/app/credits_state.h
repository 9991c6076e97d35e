#pragma once
// The state "credits": the credits screen over "scripts/credits.lua", with the
// collector's edition's own thank-you line, no time played, and the way back
// to the map when it was opened from there, else to the menu: by the Back
// button, or by itself once the last line has left the screen. The lines go
// by once; rows that come round after the last line stay empty.

#include <string>

#include "demos/bms/cutscene/credits_ui.h"

class KL3CreditsState : public CreditState {
 public:
  static constexpr const char* kName = "credits";
  static constexpr const char* kScript = "scripts/credits.lua";
  static constexpr const char* kThanksKey = "THANK_YOU_GAMENAME_TXT";
  static constexpr const char* kThanksCEKey = "THANK_YOU_GAMENAME_CE_TXT";

  explicit KL3CreditsState(camera::AbstractCamera* camera);

  bool Tick(float dt) override;
  bool LoadData() override;
  void OnReturn() override;
  void OnCreditsEnded() override { OnReturn(); }
  void OnLastLineShown() override { m_AllShown = true; }
  void FormatEntry(CreditEntry* entry, int32_t style) override;
  std::string GetTimePlayedText() override { return std::string(); }

  // The collector's edition with the branding's CE credits on.
  virtual bool ShowsCECredits();

 private:
  bool m_AllShown = false;  // the last line has been handed to a row
};
