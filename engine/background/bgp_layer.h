#pragma once
// One picture of a parallax scene at a depth: its rectangle in scene units,
// projected every tick through the parallax configuration into a screen
// rectangle, which the scene's on-screen test and the editor's picking read.
// Kinds are made by type name through the layer factory.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/script/lua_object.h"

namespace editor {
class EditorBrush;
}
namespace script {
class WriteLua;
}

namespace background {

class BGPScene;

class BGPLayer {
 public:
  explicit BGPLayer(BGPScene* scene) : m_Scene(scene) {}
  virtual ~BGPLayer() = default;
  BGPLayer(const BGPLayer&) = delete;
  BGPLayer& operator=(const BGPLayer&) = delete;

  virtual void Render(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void Tick(float /*dt*/) {}
  virtual void ReloadImages() {}
  virtual void RestoreImages() {}
  // The keys every layer has; true.
  virtual bool Save(script::WriteLua& writer);
  virtual bool Load(const LuaPlus::LuaObject& table);
  // A first content for a layer the editor adds.
  virtual void InitDefault() = 0;
  // The parallax editor, which lives above, makes the brushes of every kind.
  using BrushMaker = editor::EditorBrush* (*)(BGPLayer* layer);
  virtual editor::EditorBrush* CreateAltBrush() { return nullptr; }
  // The kind's own brush; null unless the scene has an editor and one is installed.
  virtual editor::EditorBrush* CreateBrush();
  static void SetBrushMaker(BrushMaker maker) { s_BrushMaker = maker; }
  // The projected rectangle meets the screen.
  virtual bool IsVisible(const math::Vec2& camera, float zoom) const;
  // Inside the projected rectangle, bounds included.
  virtual bool HitTest(const math::Vec2& point) const;
  virtual bool HasContent() const { return true; }
  // Loads the picture, animation or clip of that name.
  virtual void SetFile(const std::string& name) = 0;

  // Null, logged, for a type no kind has (case ignored).
  static BGPLayer* CreateFromName(const std::string& type, BGPScene* scene);
  static void ListTypeNames(std::vector<std::string>& out);

  // Color as ARGB, at half brightness while the scene's editor works on
  // another layer.
  uint32_t GetColor() const;
  void SetName(const std::string& name);

  BGPScene* GetScene() const { return m_Scene; }
  int32_t GetNameHash() const { return m_NameHash; }
  int32_t GetTypeHash() const { return m_TypeHash; }
  const math::Vec2& GetProjectedPos() const { return m_ProjPos; }
  const math::Vec2& GetProjectedSize() const { return m_ProjSize; }

  bool m_ShouldScale = true;  // false: fixed to the screen
  bool m_IsAdditive = false;
  bool m_IsFlipped = false;
  math::Vec4 m_Color{1.0f, 1.0f, 1.0f, 1.0f};
  float m_Distance = 0.0f;
  std::string m_Name;
  std::string m_File;
  std::string m_Type;
  math::Vec2 m_Size{0.0f, 0.0f};
  math::Vec2 m_Pos{0.0f, 0.0f};
  float m_SimpleScale = 1.0f;  // an extra size factor of the animated kinds

 protected:
  // The projected rectangle from Pos, Size and Distance.
  void Project();
  void ProjectPosition();

  BGPScene* m_Scene;
  int32_t m_NameHash = -1;
  int32_t m_TypeHash = -1;
  math::Vec2 m_ProjSize{0.0f, 0.0f};
  math::Vec2 m_ProjPos{0.0f, 0.0f};

 private:
  static BrushMaker s_BrushMaker;
};

}  // namespace background
