#pragma once
// Animated UI scenes, the entry kind "uianim": each element binds one widget
// of a .ui panel, which is drawn once into a page of the atlas cache; from
// then on the element draws that picture as one rotated, tinted quad whose
// centre, size, rotation and colour follow its own timeline, and plays the
// sounds keyed on the frames it lands on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/cutscene_timeline.h"
#include "engine/cutscene/vfx_entry.h"
#include "engine/math/vector.h"
#include "engine/render/atlas_cache.h"

namespace audio {
class Audio;
}
namespace editor {
class EditorMain;
}
namespace ui {
class UIWidget;
}

namespace cutscene {

class UICutscene;

// What a UI cutscene tells its editor, which lives above this module.
class UICutsceneEditorLink {
 public:
  virtual ~UICutsceneEditorLink() = default;
  // The elements are about to be deleted: the editor lets go of them.
  virtual void OnElementsCleared() = 0;
  // A file was loaded: the editor shows the new elements.
  virtual void OnElementsLoaded() = 0;
  virtual void MoveToFrame(int32_t frame) = 0;
};

// Panels loaded for a UI cutscene are hidden, except while a panel widget
// starts one over itself (it shows itself).
extern bool g_HideLoadedPanels;

// Keeps the panel an animation is made of and forwards to the atlas cache.
class UICutsceneHolder {
 public:
  UICutsceneHolder() = default;
  virtual ~UICutsceneHolder() = default;
  UICutsceneHolder(const UICutsceneHolder&) = delete;
  UICutsceneHolder& operator=(const UICutsceneHolder&) = delete;

  virtual void ReleasePages();
  virtual void InvalidateAtlas();
  // The whole panel with its children, shown only while it draws.
  virtual void RenderPanel(const math::Vec2& position, float scale);
  // The atlas repacks (and draws its widgets) when flagged.
  virtual void Tick();

  // A panel already loaded from that file, else one the UI manager loads.
  void LoadPanel(const std::string& fileName);
  // A counted atlas entry for the panel's widget of that name, or null.
  AtlasCache::AtlasEntry* GetEntry(const std::string& widgetName, bool withChildren);
  // False (and the panel forgotten) once the UI manager no longer holds it.
  bool HasLivePanel();

  ui::UIWidget* m_Panel = nullptr;  // owned by the UI manager
  int32_t m_Reserved = 0;
};

class UICutsceneElement {
 public:
  explicit UICutsceneElement(UICutscene* owner);
  virtual ~UICutsceneElement();
  UICutsceneElement(const UICutsceneElement&) = delete;
  UICutsceneElement& operator=(const UICutsceneElement&) = delete;

  virtual void Tick(float) {}
  virtual void Render(const math::Vec2& position, float scale);
  virtual void DrawOutline(const math::Vec2& position, float scale);
  virtual void Save(script::WriteLua& writer);
  virtual bool Load(const LuaPlus::LuaObject& entry);
  virtual void SyncOffset();

  void SetName(const std::string& name) { m_Name = name; }
  void Apply(int32_t frame);
  void SetFrame(int32_t frame);
  void Advance(float seconds);
  void Attach();
  void Detach();
  void Bind();
  void SetWidgetName(const std::string& name);
  void SetWithChildren(bool withChildren);
  math::Vec2 GetWidgetSize() const;
  void SyncFromWidget();
  bool HitTest(const math::Vec2& point) const;

  bool IsBound() const { return m_Entry != nullptr; }
  CutsceneTimeline& GetTimeline() { return m_Timeline; }
  int32_t GetFrame() const { return m_CurrentFrame; }
  float GetFrameTimeLeft() const { return m_FrameTimeLeft; }
  ui::UIWidget* GetWidget() const { return m_Widget; }
  AtlasCache::AtlasEntry* GetEntry() const { return m_Entry; }
  const math::Vec2* GetCorners() const { return m_Corners; }

  std::string m_Name;
  UICutscene* m_Owner;
  math::Vec2 m_BoundSize;
  math::Vec2 m_BoundPos;
  float m_Rotation = 0.0f;
  math::Vec2 m_Size{0.1f, 0.1f};
  uint32_t m_Colour = 0xFFFFFFFFu;
  math::Vec2 m_Pos{0.5f, 0.5f};
  bool m_Additive = false;
  math::Vec2 m_ParentOffset;
  std::string m_WidgetName;
  bool m_WithChildren = false;
  bool m_Movable = false;
  // Set in the editor: the element is neither drawn nor picked.
  bool m_Hidden = false;

 private:
  // The shift the layout gave the widget from where its panel placed it.
  math::Vec2 LayoutShift() const;
  void ReleaseEntry();

  CutsceneTimeline m_Timeline;
  float m_FrameTimeLeft = 0.0f;
  int32_t m_CurrentFrame = 0;
  math::Vec2 m_Corners[4];
  ui::UIWidget* m_Widget = nullptr;
  AtlasCache::AtlasEntry* m_Entry = nullptr;
};

class UICutscene : public VFXEntry {
 public:
  // The editor, installed by the developer build.
  using EditorFactory = editor::EditorMain* (*)(UICutscene* cutscene);

  UICutscene();
  ~UICutscene() override;

  // The entry factory's creator of the kind.
  static VFXEntry* Create();

  bool Clear() override;
  void Tick(float dt, bool force) override;
  void Render(const math::Vec2& offset, float scale) override;
  void RenderEditor(const math::Vec2& offset, float scale) override;
  bool SaveState(script::WriteLua& writer) override;
  bool LoadState(LuaPlus::LuaState* state) override;
  void OnMouseMove(const math::Vec2& position) override;
  void OnMouseRelease(int32_t button, const math::Vec2& position) override;
  void OnMousePress(int32_t button, const math::Vec2& position) override;
  void OnMouseDrag(const math::Vec2& position, const math::Vec2& delta) override;
  void OnMouseWheel(const math::Vec2& position, float delta) override;
  void OnKeyDown(int32_t key) override;
  void OnKeyHeld(int32_t key) override;
  void SetTime(float seconds) override;
  bool IsEditing() const override { return m_Editor != nullptr; }
  // Opens the editor, or closes and deletes the open one.
  void ToggleEditor() override;
  void Refresh() override;
  void Restart() override { SetTime(0.0f); }
  void Stop() override;
  void Start() override;
  void Unload() override;
  void Rewind() override;
  bool HitTest(const math::Vec2& point, bool allObjects) override;
  std::string GetEntryType() const override { return "UIAnim"; }
  void SendToObjects(const math::Vec2&, float) override;
  void Clone(VFXEntry*) override {}

  void ApplyFrame(int32_t frame);
  // The time of that frame's start, every element on that frame (which the
  // time alone may miss by float rounding).
  void SetFrame(int32_t frame);
  void RecomputeLength();
  void SetUIFile(const std::string& fileName);
  UICutsceneElement* FindElement(const std::string& name) const;
  UICutsceneElement* FindElementOwning(const CutsceneTimeline* timeline) const;
  UICutsceneElement* ElementAt(const math::Vec2& point) const;
  // Keeps the named elements in that order (names compared ignoring case);
  // the others are deleted.
  void ReorderElements(const std::vector<std::string>& order);
  void AddElement(UICutsceneElement* element) { m_Elements.push_back(element); }
  // Removes and deletes the element.
  void DeleteElement(UICutsceneElement* element);

  static void SetEditorFactory(EditorFactory factory) { s_EditorFactory = factory; }
  editor::EditorMain* GetEditor() const { return m_Editor.get(); }
  // Where the editor draws the cutscene: half size and centred while zoomed.
  void EditorView(math::Vec2& offset, float& scale) const;

  // The device sounds play on; the program's audio device by default.
  void SetAudioDevice(audio::Audio* device) { m_AudioDevice = device; }
  audio::Audio& AudioDevice() const;

  UICutsceneHolder* GetHolder() const { return m_Holder; }
  const std::vector<UICutsceneElement*>& GetElements() const { return m_Elements; }
  const std::string& GetUIFile() const { return m_UIFile; }

  bool m_ShowPanelInEditor = true;
  bool m_CentredEditorView = false;

 private:
  void DeleteHolder();
  UICutsceneEditorLink* EditorLink() const;

  static EditorFactory s_EditorFactory;
  std::unique_ptr<editor::EditorMain> m_Editor;
  bool m_PausedBeforeEditor = false;

  std::vector<UICutsceneElement*> m_Elements;  // owned
  UICutsceneHolder* m_Holder = nullptr;        // owned
  std::string m_UIFile;
  audio::Audio* m_AudioDevice = nullptr;
};

}  // namespace cutscene
