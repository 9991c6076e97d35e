#pragma once
// One actor of a video scene: a box on the screen with one visual, moved,
// scaled, rotated, tinted and switched by its keyframe sequence. Every kind
// is this class; the kind only picks the visual it starts with.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cutscene/vid_keyframe.h"
#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"
#include "engine/script/lua_object.h"

namespace script {
class WriteLua;
}

namespace cutscene {

class Video;
class VideoVisBase;

class VidObjBase {
 public:
  using Factory = num::MetaFactory1<VidObjBase, Video*>;

  explicit VidObjBase(Video* video);
  virtual ~VidObjBase();
  VidObjBase(const VidObjBase&) = delete;
  VidObjBase& operator=(const VidObjBase&) = delete;

  virtual void Render(const math::Vec2& offset, float scale);
  virtual void RenderEditor(const math::Vec2& offset, float scale);
  virtual void Tick(float dt);
  // Applies the keyframes at the time; true when a keyframe state came back.
  virtual bool ApplyAtTime(float seconds, bool fireEvents, bool playSounds);
  virtual void SaveState(script::WriteLua& writer);
  virtual bool LoadState(const LuaPlus::LuaObject& table);
  virtual void SetImage(const std::string& name);
  virtual void Stop();
  virtual void Start();
  virtual bool CanRemove() const { return true; }
  virtual bool IsFlaggedForRemoval() const { return m_FlaggedForRemoval; }
  virtual void SendToVisual(const math::Vec2& origin, float scale);
  virtual void SaveExtra(script::WriteLua&) {}
  virtual void LoadExtra(const LuaPlus::LuaObject&) {}

  // Null, after a logged error, for a type never registered.
  static VidObjBase* CreateFromName(const std::string& type, Video* video);
  static void ListKinds(std::vector<std::string>& out);

  math::Vec2 GetViewPosition() const;
  math::Vec2 GetViewScale() const;
  bool HitTest(const math::Vec2& point) const;
  VidKeyframe* FindKeyframeAtTime() const;
  void SetKeyframe(int32_t frame);
  void CopyKeyframesFrom(const VidObjBase& other, bool keepPositions);
  void AssignFreeID();
  void ReplaceVisual(const std::string& kind);
  VidObjBase* Clone(Video* video) const;

  int32_t m_Index = -1;
  Video* m_Video;
  std::string m_Type;
  std::string m_Name;
  math::Vec2 m_Size{0.1f, 0.1f};
  math::Vec2 m_Position;
  math::Vec2 m_BaseSize{0.1f, 0.1f};
  bool m_Visible = false;
  bool m_Additive = false;
  bool m_Flipped = false;
  bool m_Enabled = true;
  bool m_CanClick = false;
  bool m_CanMask = true;
  bool m_FlaggedForRemoval = false;
  uint32_t m_Colour = 0xFFFFFFFFu;
  int32_t m_ID = -1;
  VideoVisBase* m_Visual = nullptr;  // owned
  VidKeyframeSequence m_Keyframes;
  float m_Rotation = 0.0f;
  math::Vec2 m_Scale{1.0f, 1.0f};
  math::Vec2 m_BoundsMin;
  math::Vec2 m_BoundsMax;
  float m_LastTime = 0.0f;

 private:
  static Factory& GetFactory();
};

}  // namespace cutscene
