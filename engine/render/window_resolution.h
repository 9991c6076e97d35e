#pragma once
// Picks the full-screen mode that best matches the size the game asks for,
// among the modes the display offers one after another. The graphics device
// derives its own version (scaling to fit, refusing some shapes).

#include <cstdint>

class WindowResolution {
 public:
  WindowResolution() = default;
  // Init with the four values when none of them is 0.
  WindowResolution(uint32_t requestedWidth, uint32_t requestedHeight, uint32_t nativeWidth, uint32_t nativeHeight);
  virtual ~WindowResolution() = default;

  void Init(uint32_t requestedWidth, uint32_t requestedHeight, uint32_t nativeWidth, uint32_t nativeHeight);
  // Forgets the choice; a full reset forgets the sizes too.
  void Reset(bool full);
  // True when the mode became the chosen one.
  bool ConsiderMode(uint32_t width, uint32_t height);
  void SetForcedRes(uint32_t width, uint32_t height);

  // Called after the last mode.
  virtual void Finish() {}
  // The forced size when one is set, else the chosen mode; false when there is neither.
  virtual bool GetRes(uint32_t& width, uint32_t& height);
  // Compare modes by the surplus left after scaling the requested size up to
  // the mode's height, instead of by the plain surplus.
  virtual bool ScalesToFit() { return false; }
  virtual void OnInit() {}
  virtual bool AcceptsMode(uint32_t width, uint32_t height) { return true; }

  uint32_t m_ChosenWidth = 0;
  uint32_t m_ChosenHeight = 0;
  uint32_t m_NativeWidth = 0;
  uint32_t m_NativeHeight = 0;
  uint32_t m_ForcedWidth = 0;
  uint32_t m_ForcedHeight = 0;
  int32_t m_BestDx = 0;
  int32_t m_BestDy = 0;
  bool m_Exact = false;
  bool m_NativeMatch = false;
  bool m_NativeUnusual = false;
  bool m_NativePortrait = false;
  uint32_t m_RequestedWidth = 0;
  uint32_t m_RequestedHeight = 0;
  bool m_Valid = false;
};
