#pragma once
// A modal dialog the application opens by kind (the engine itself creates
// none). The game-flow loop ticks it each frame and closes it once it is done.

#include <cstdint>

class AppDialog {
 public:
  virtual ~AppDialog() = default;

  virtual int32_t Start() = 0;
  virtual void Close() = 0;
  virtual void Tick(float frameTime) = 0;
  virtual void AdjustFrameTime(float& frameTime) = 0;

  uint8_t m_Done = 0;
};
