#pragma once
// Quads of one sprite written into the shared 2-D scratch array and drawn in
// as few calls as fit: the run goes out whenever the next quad would not fit,
// and at the end, with the sprite's picture and blending.

#include <cstdint>

#include "engine/render/graphics.h"

namespace ui {
class UISprite;
}

namespace vfx {

class QuadRun {
 public:
  explicit QuadRun(const ui::UISprite& sprite, bool additive);
  ~QuadRun() { Flush(); }
  QuadRun(const QuadRun&) = delete;
  QuadRun& operator=(const QuadRun&) = delete;

  // Room for one quad's six vertices; hand back what was written with Commit.
  Vertex2D* Next();
  void Commit(uint32_t written) { m_Count += written; }
  // Gives the draw calls made so far.
  uint32_t Flush();

 private:
  const ui::UISprite& m_Sprite;
  bool m_Additive;
  uint32_t m_Count = 0;
  uint32_t m_Calls = 0;
};

}  // namespace vfx
