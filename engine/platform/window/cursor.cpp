/*
 * Makes SDL cursors from decoded animations and keeps track of the one the pointer shows. Load has
 * ReadCursor decode a file and FromAnimation make an SDL cursor of each frame; ApplyCursor shows
 * the result and TickCursor, fed with elapsed seconds, steps it on. The applied cursor is held as
 * a plain pointer, so its owner keeps it alive, and the destructor switches back to the arrow.
 */
#include "engine/platform/window/cursor.h"

#include <SDL.h>

#include <fstream>
#include <iterator>

#include "engine/platform/window/video.h"
#include "engine/util/logger.h"

namespace platform {
namespace {

HardwareCursor* g_Applied = nullptr;
SDL_Cursor* g_Arrow = nullptr;

}  // namespace

HardwareCursor::~HardwareCursor() {
  if (g_Applied == this) ApplyCursor(nullptr);
  for (void* frame : m_Frames) SDL_FreeCursor(static_cast<SDL_Cursor*>(frame));
}

std::unique_ptr<HardwareCursor> HardwareCursor::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    KL3_LOG(MSG_ERROR, "Cursor file '", path, "' cannot be opened");
    return nullptr;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CursorAnimation animation;
  if (!ReadCursor(bytes.data(), bytes.size(), path, &animation)) return nullptr;
  return FromAnimation(animation, path);
}

std::unique_ptr<HardwareCursor> HardwareCursor::FromAnimation(const CursorAnimation& animation,
                                                              const std::string& name) {
  if (!EnsureVideo()) return nullptr;
  std::unique_ptr<HardwareCursor> cursor(new HardwareCursor());
  cursor->m_Path = name;
  for (const CursorImage& frame : animation.m_Frames) {
    // The surface borrows the frame's pixels, hence the const_cast; SDL copies them into the
    // cursor, so the surface can be freed straight after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(
        const_cast<uint32_t*>(frame.m_Pixels.data()), static_cast<int>(frame.m_Width),
        static_cast<int>(frame.m_Height), 32, static_cast<int>(frame.m_Width * 4), 0x00FF0000u, 0x0000FF00u,
        0x000000FFu, 0xFF000000u);
    SDL_Cursor* made = surface ? SDL_CreateColorCursor(surface, frame.m_HotX, frame.m_HotY) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!made) {
      KL3_LOG(MSG_ERROR, "No cursor made of '", name, "': ", SDL_GetError());
      // Dropping the unique_ptr also frees the frames made so far.
      return nullptr;
    }
    cursor->m_Frames.push_back(made);
  }
  cursor->m_Sequence.assign(animation.m_Sequence.begin(), animation.m_Sequence.end());
  cursor->m_Durations = animation.m_Durations;
  return cursor;
}

void HardwareCursor::ShowStep() {
  if (m_Sequence.empty()) return;
  // The step picks a place in the sequence and that names the frame, so one frame can serve
  // several steps.
  SDL_SetCursor(static_cast<SDL_Cursor*>(m_Frames[m_Sequence[m_Step]]));
}

void ApplyCursor(HardwareCursor* cursor) {
  if (!EnsureVideo()) return;
  g_Applied = cursor;
  if (cursor) {
    cursor->ShowStep();
    return;
  }
  if (!g_Arrow) g_Arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  SDL_SetCursor(g_Arrow ? g_Arrow : SDL_GetDefaultCursor());
}

HardwareCursor* GetAppliedCursor() { return g_Applied; }

void TickCursor(float frameTime) {
  HardwareCursor* c = g_Applied;
  // A still cursor has a single duration of 0, with which the loop below would never end.
  if (!c || c->m_Durations.size() < 2) return;
  c->m_StepTime += frameTime;
  bool moved = false;
  // A long frame can pass several steps: 0.25 s from the start of three 0.1 s steps leads to step
  // 2 with about 0.05 s kept, and the cursor is set once.
  while (c->m_StepTime >= c->m_Durations[c->m_Step]) {
    c->m_StepTime -= c->m_Durations[c->m_Step];
    c->m_Step = (c->m_Step + 1) % c->m_Durations.size();
    moved = true;
  }
  if (moved) c->ShowStep();
}

bool ShowSystemPointer(bool show) {
  // Without video the request itself is the answer.
  if (!EnsureVideo()) return show;
  return SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE) == SDL_ENABLE;
}

}  // namespace platform
