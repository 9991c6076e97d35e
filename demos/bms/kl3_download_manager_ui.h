#pragma once
// The download screen. The game creates no download manager, so there is
// nothing to list; the screen is never shown.

class KL3DownloadManagerUI {
 public:
  void Tick(float /*dt*/) {}
  // Whether its popup is shown and settled.
  bool IsShown() const { return false; }
  void Refresh() {}
  void ClearSelection() {}
};
