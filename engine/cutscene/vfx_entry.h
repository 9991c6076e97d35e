#pragma once
// A visual-effect entry: one playable cutscene asset loaded from a Lua file
// (a video scene, a particle cutscene, a snow layer, a 2-D particle effect,
// an animated UI scene). Owners drive every kind through these operations;
// entries are made by type name and handed out by the caches
// (vfx_entry_cache_set.h).

#include <cstdint>
#include <string>

#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"

namespace LuaPlus {
class LuaState;
}
namespace script {
class WriteLua;
}

namespace cutscene {

class Video;

class VFXEntry {
 public:
  using Factory = num::MetaFactory0<VFXEntry>;

  VFXEntry() = default;
  virtual ~VFXEntry() = default;
  VFXEntry(const VFXEntry&) = delete;
  VFXEntry& operator=(const VFXEntry&) = delete;

  // The kinds register here under their type names (case ignored).
  static Factory& GetFactory();

  virtual bool SaveToFile(const std::string& path);
  // Clears, then runs the file through the file system and reads its state.
  virtual bool Load(const std::string& path);
  virtual bool Clear() = 0;
  virtual std::string GetTypeName() const { return "gamebase"; }
  virtual void Tick(float dt, bool force) = 0;
  virtual void Render(const math::Vec2& offset, float scale) = 0;
  virtual void RenderEditor(const math::Vec2& offset, float scale) = 0;
  virtual bool SaveState(script::WriteLua& writer) = 0;
  virtual bool LoadState(LuaPlus::LuaState* state) = 0;
  virtual void OnMouseMove(const math::Vec2& position) = 0;
  virtual void OnMouseRelease(int32_t button, const math::Vec2& position) = 0;
  virtual void OnMousePress(int32_t button, const math::Vec2& position) = 0;
  virtual void OnMouseDrag(const math::Vec2& position, const math::Vec2& delta) = 0;
  virtual void OnMouseWheel(const math::Vec2& position, float delta) = 0;
  virtual void OnKeyDown(int32_t key) = 0;
  virtual void OnKeyHeld(int32_t key) = 0;
  virtual void SetTime(float seconds) = 0;
  virtual bool IsEditing() const = 0;
  virtual void ToggleEditor() = 0;
  virtual void Refresh() {}
  virtual void Restart() = 0;
  virtual void Stop() = 0;
  virtual void Start() = 0;
  virtual void Unload() = 0;
  virtual void Rewind() = 0;
  virtual bool HitTest(const math::Vec2& point, bool allObjects) = 0;
  virtual std::string GetEntryType() const = 0;
  virtual void ComputeBounds(math::Vec2&, math::Vec2&, math::Vec2&, math::Vec2&) {}
  virtual void SetColor(const math::Vec4& colour) { m_Colour = colour; }
  virtual void SendToObjects(const math::Vec2&, float) {}
  virtual void Clone(VFXEntry* into) = 0;
  // The video kind answers itself; every other kind null.
  virtual Video* AsVideo() { return nullptr; }

  std::string m_Name;  // the path loaded from, compared exactly by the caches
  float m_Speed = 1.0f;
  bool m_Mirrored = false;
  bool m_Looping = false;
  bool m_Paused = false;
  bool m_CanSkip = true;
  bool m_Built = false;
  bool m_LoopedAsLoaded = false;
  bool m_CanSkipAsLoaded = false;
  math::Vec4 m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_LastScale = 1.0f;
  math::Vec2 m_LastOffset;
  int32_t m_FrameCount = 100;
  float m_Time = 0.0f;
  float m_FrameTime = 0.033333335f;
  int32_t m_NativeWidth = 0;
  int32_t m_NativeHeight = 0;
  math::Vec2 m_ViewPan;
  float m_ViewZoom = 1.0f;

 protected:
  // The play keys of the timeline kinds: L toggles looping, P pausing, R goes back to the start.
  void OnPlaybackKey(int32_t key);
};

// A name the file system may be asked for: relative, forward slashes, no "..".
bool IsEntryPath(const std::string& path);

// A particle count read from a file, held to 0..10000 (logged when it was
// not): more comes from a damaged file, not an author, and would not fit in memory.
int32_t BoundParticleCount(int32_t count, const char* what);

}  // namespace cutscene
