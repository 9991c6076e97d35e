#pragma once
// Everything that lives in a background scene's two element lists: a
// rectangle in scene units (fractions of the render size) with a direction,
// a sort value and a rotation, made by kind name from a scene file entry or
// by an extension's custom component.

#include <cstdint>
#include <string>

#include "engine/editor/base/editor_main.h"
#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/script/lua_object.h"

namespace script {
class WriteLua;
}

namespace background {

class BGScene;

// The kind numbers; 10 is unused, 11 is any custom component.
struct eBGElementKind {
  enum Val : int32_t {
    PartSys = 0,
    Decal = 1,
    UVDecal = 2,
    BobDecal = 3,
    RotDecal = 4,
    GlowDecal = 5,
    PanDecal = 6,
    Biped = 7,
    VAnim = 8,
    Softbody = 9,
    Custom = 11,
    None = 12,
  };
};

class BGElement {
 public:
  explicit BGElement(BGScene* scene);
  virtual ~BGElement() = default;
  BGElement(const BGElement&) = delete;
  BGElement& operator=(const BGElement&) = delete;

  virtual void Render(const math::Vec2& camera, float zoom) = 0;
  // A red box over the rectangle and the ID, for the editor's overlay.
  virtual void RenderDebug(const math::Vec2& camera, float zoom);
  virtual void Tick(float /*dt*/) {}
  // The keys every element reads; converts them from the file's size.
  virtual void Load(const LuaPlus::LuaObject& table);
  virtual void Save(script::WriteLua& writer);
  // The on-screen radius from the larger side.
  virtual void UpdateExtent();
  virtual void ReloadImages() {}
  // What RestoreInitialState puts back beyond the common values.
  virtual void ResetState() {}
  virtual void OnHook(int32_t /*value*/) {}
  virtual bool IsVisible(const math::Vec2& camera, float zoom) const;
  virtual bool UsesImage(const std::string& /*name*/) const { return false; }
  virtual std::string GetResourceName() const { return std::string(); }
  virtual float GetAlpha() const { return 1.0f; }
  virtual void SetAlpha(float /*alpha*/) {}
  virtual void SetScale(const math::Vec2& scale) { m_Scale = scale; }
  // Position, direction, sort, rotation and initial state; not the size,
  // the ID or the resource.
  virtual void CopyFrom(const BGElement& other);
  // Names what the element shows and makes it again.
  virtual void SetResource(const std::string& name) = 0;

  // The custom name for custom components, else the kind's name.
  std::string GetTypeName() const;
  // The first of kinds 0..9 of that name (case ignored), else None.
  static int32_t TypeFromName(const std::string& name);
  static const char* KindName(int32_t kind);
  // One of the named kinds, the drops ("VFXDrop"), else a registered custom
  // component; null for a name none of them makes.
  static BGElement* Create(BGScene* scene, const std::string& name);
  // Null unless the table names a Type that can be made.
  static BGElement* CreateFromTable(BGScene* scene, const LuaPlus::LuaObject& table);
  // A copy bound to the given scene (its own when null); null when its type
  // cannot be made.
  BGElement* Clone(BGScene* scene = nullptr) const;

  // The rectangle's centre on the screen, wrapped round the scene's extent
  // when it wraps.
  math::Vec2 ScreenCentre(const math::Vec2& camera, float zoom) const;
  // In scene units, bounds included; a negative size counts the other way.
  bool Contains(const math::Vec2& point) const;
  bool Overlaps(const math::Vec2& min, const math::Vec2& max) const;
  void RestoreInitialState();

  BGScene* GetScene() const { return m_Scene; }
  int32_t GetKind() const { return m_Kind; }
  bool HasInitialState() const { return m_HasInitialState; }

  std::string m_ID;
  std::string m_CustomTypeName;
  math::Vec2 m_Pos{0.0f, 0.0f};  // top-left corner
  math::Vec2 m_Size{0.0f, 0.0f};
  math::Vec2 m_Dir{0.0f, 0.0f};  // direction or speed, as the kind reads it
  math::Vec2 m_Origin{0.0f, 0.0f};
  math::Vec2 m_Radius;  // half extents of the on-screen test
  float m_Sort = 0.0f;  // below 0: the back list
  float m_Rotation = 0.0f;
  bool m_Selectable = true;
  math::Vec2 m_Scale{1.0f, 1.0f};
  bool m_Visible = true;  // hidden elements are ticked, not drawn

  struct InitialState {
    math::Vec2 m_Pos{0.0f, 0.0f};
    math::Vec2 m_Size{0.0f, 0.0f};
    math::Vec2 m_Dir{0.0f, 0.0f};
    math::Vec2 m_Origin{0.0f, 0.0f};
    float m_Sort = 0.0f;
    float m_Rotation = 0.0f;
  };
  InitialState m_Initial;

 protected:
  void SetKind(int32_t kind) { m_Kind = kind; }
  // The random fraction whole sort values gain when the scene asks for it.
  static float SortPhase();

 private:
  friend class CustomComponentFactory;

  int32_t m_Kind = eBGElementKind::None;
  BGScene* m_Scene;
  bool m_HasInitialState = false;
};

// The process-wide registry of custom element kinds by type name (case
// ignored). It starts empty; an extension registers its kinds.
class CustomComponentFactory {
 public:
  using CreateFn = BGElement* (*)(BGScene* scene);
  using CreateBrushFn = editor::CreateBrushFn;

  struct CreateComponentData {
    std::string m_Name;
    uint32_t m_BrushKey = 0;
    CreateFn m_Create = nullptr;
    CreateBrushFn m_CreateBrush = nullptr;
  };

  static CustomComponentFactory& Instance();

  // Adds the kind, or changes a registered one's functions and key.
  void Register(const std::string& name, uint32_t brushKey, CreateFn create, CreateBrushFn createBrush);
  void Clear() { m_Set.Clear(); }
  const CreateComponentData* Find(const std::string& name) const { return m_Set.Find(name); }
  // Null without a registration or create function, or when it makes nothing.
  BGElement* Create(BGScene* scene, const std::string& name) const;
  // Hands the editor every registered brush.
  void RegisterBrushes(editor::EditorMain* editor) const;

 private:
  CustomComponentFactory() = default;

  num::NamedSet<CreateComponentData*> m_Set;
};

}  // namespace background
