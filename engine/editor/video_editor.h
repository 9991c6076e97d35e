#pragma once
// The editor of one cutscene video: objects are added (key 1), picked on the
// canvas (left release edits, right release deletes) and keyframed by a
// keyframe brush that hands over to a colour brush (C) and a keyframe clone
// brush (T). F8 imports the layers of a room file as sprite objects. The
// timeline panel beside it (video_timeline.h) owns the timeline keys.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_plugin.h"
#include "engine/editor/base/game_base.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/math/vector.h"

namespace cutscene {

class VFXEntry;
class Video;
class VidObjBase;
class VideoTimeline;

// A cutscene entry as the editors' edited object. Entries refuse paths from
// outside the content; the editors' snapshots and dialog choices are read
// from the disk, as user data that never runs precompiled.
class EntryGame : public editor::GameBase {
 public:
  explicit EntryGame(VFXEntry* entry) : m_Entry(entry) {}
  bool SaveFile(const std::string& path) override;
  bool Load(const std::string& path) override;
  bool Clear() override;
  std::string GetTypeName() const override;

 private:
  VFXEntry* m_Entry;
};

// Made before the editor base, which wants the edited object at once.
struct EntryGameHolder {
  explicit EntryGameHolder(VFXEntry* entry) : m_EntryGame(entry) {}
  EntryGame m_EntryGame;
};

class VideoEditor : private EntryGameHolder, public editor::EditorPlugin {
 public:
  // The brush to open when the current one finishes.
  struct eFollowUp {
    enum Val : int32_t { None = 0, Colour = 1, Keyframe = 2, Clone = 4 };
  };

  VideoEditor(int32_t owner, Video* video);

  bool OnMouseRelease(int32_t button, const math::Vec2& position) override;
  void OnBrushFinished() override;
  bool OnRightClick(const math::Vec2& position) override;
  bool OnKey(int32_t key) override;

  void EditObject(VidObjBase* object);
  void ImportFromRoom();
  void ImportRoomFile(const std::string& path);
  void OrderBrush(int32_t kind, VidObjBase* object);

  Video* GetVideo() const { return m_Video; }
  VideoTimeline* GetTimeline() const;
  // The timeline panel shows the object again (after a change by a brush).
  void RefreshPanel() const;
  // A screen pointer in the video's units.
  math::Vec2 ToVideo(const math::Vec2& screen) const;
  // The first object in list order under the point; only editable ones when asked.
  VidObjBase* ObjectAt(const math::Vec2& videoPoint, bool editableOnly) const;

  // Whether the clone brush keeps the copied keyframes' positions (T without Shift).
  bool m_KeepSourcePositions = true;

 private:
  Video* m_Video;
  int32_t m_OrderKind = eFollowUp::None;
  VidObjBase* m_OrderObject = nullptr;
};

class VidObjectBrush : public editor::EditorBrush {
 public:
  VidObjectBrush(editor::EditorMain* owner, VidObjBase* object) : EditorBrush(owner), m_Object(object) {}

  VideoEditor* Editor() const;
  Video* GetVideo() const;

  VidObjBase* m_Object;
};

// Key 1: a list of the object kinds; the chosen kind is made under the pointer.
class VidCreateObjectBrush : public VidObjectBrush {
 public:
  explicit VidCreateObjectBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftClick() override;
  void OnSelect(const std::string& kind) override;

  // The default resource of a visual kind, looked up once a run.
  static std::string DefaultResource(const std::string& visualKind);
};

class VidSetKeyframeBrush : public VidObjectBrush {
 public:
  static constexpr const char* kHelp =
      "Setup Keyframe\nUP/DOWN: Rotate object\nI : Assign a sprite/animation/particle set\nC: Assign a color\n"
      "F: Create a keyframe\nA: Toggle additive on/off\nM: Toggle masking on/off \nL: Toggle Spline-following on/off \n"
      "Q: Load Sound FX from file\nT: Clone a timeline (hold shift to avoid cloning object position)\n"
      "hold SHIFT for resize\nhold CTRL to position (+A to move all nodes)\n";
  static constexpr const char* kHelpNoObject =
      "Select an Object using the LMB. Note that bipeds can't be rotated.\n";

  VidSetKeyframeBrush(editor::EditorMain* owner, VidObjBase* object);
  // An edited object keeps at least one keyframe.
  ~VidSetKeyframeBrush() override;

  void Render(const math::Vec2& origin, float scale) override;
  void OnShiftDrag(const math::Vec2& delta) override;
  void OnVerticalStep(int32_t direction) override;
  void OnSelect(const std::string& entry) override;
  bool OnKey(int32_t key) override;

 private:
  void OpenImageList();

  std::vector<math::Vec2> m_CapturedPositions;
  math::Vec2 m_CapturedPointer{0.0f, 0.0f};
  bool m_MoveAllCaptured = false;
};

// Key C of the keyframe brush: the colour picker on the object's colour.
class VidSetColorBrush : public editor::ColorPickerBrush {
 public:
  VidSetColorBrush(editor::EditorMain* owner, VidObjBase* object);

  void OnColorChanged(float r, float g, float b, float a) override;
  void OnColorChosen(float r, float g, float b, float a) override;
  bool OnKey(int32_t key) override;

  VidObjBase* m_Object;
};

// Key T of the keyframe brush: the keyframes of the objects of a chosen name
// are copied into the target.
class VidCloneTimelineBrush : public VidObjectBrush {
 public:
  VidCloneTimelineBrush(editor::EditorMain* owner, VidObjBase* target);

  void Render(const math::Vec2& origin, float scale) override;
  void OnLeftClick() override;
  void OnSelect(const std::string& name) override;
};

// The current frame's keyframe of the object set from its state (made when missing).
void SetKeyframeAtCurrentFrame(VidObjBase* object);
// 0xAARRGGBB of channels in 0..1.
uint32_t PackColour(float r, float g, float b, float a);

// Makes the videos open this editor with its timeline panel.
void InstallVideoEditor();

}  // namespace cutscene
