#pragma once
// A video scene: keyframed objects (sprites, skeletal and vector animations,
// soft bodies, particle systems, clips) over one clock, the entry kind
// "video". It is authored for a native screen and converted to the render
// size as it loads; its file holds the tables VideoSettings and VideoObjects.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_entry.h"
#include "engine/math/vector.h"
#include "engine/num/notify_event.h"

class ImageCache;

namespace audio {
class Audio;
}
namespace editor {
class EditorMain;
}

namespace cutscene {

class VidObjBase;
struct VidKeyframe;

// What the video asks of its editor's timeline panel; the panel itself lives
// with the editors, above this module.
class VideoPanel {
 public:
  virtual ~VideoPanel() = default;
  virtual void Tick(float dt) = 0;
  virtual void Render() = 0;
  // False while a text box has the keyboard focus.
  virtual bool OnKeyDown(int32_t key) = 0;
  virtual void ToggleRowUnderPointer(const math::Vec2& pointer) = 0;
  virtual void UpdateScrub() = 0;
  // The editor may have replaced or removed objects (undo, deletion): the rows let go of them.
  virtual void OnObjectsChanged() = 0;
};

class Video : public VFXEntry {
 public:
  using EventCallback = int32_t (*)(VidObjBase* object, VidKeyframe* keyframe, int32_t userValue);
  // The editor and its timeline panel, installed by the developer build.
  using EditorFactory = editor::EditorMain* (*)(Video* video);
  using PanelFactory = VideoPanel* (*)(Video* video);

  // Play time moves only once this much has gathered, which bounds keyframe work at 120 a second.
  static constexpr float kMinimumStep = 0.008333334f;
  static constexpr float kLatestTime = 60.0f;
  // Keyframe sounds longer than this are stopped with a video that contains audio.
  static constexpr float kLongSound = 3.0f;
  // Render state 10, the colour-write mask: alpha only, colour only, everything.
  static constexpr int32_t kColourWriteState = 10;
  static constexpr int32_t kWriteAlpha = 8;
  static constexpr int32_t kWriteColour = 7;
  static constexpr int32_t kWriteAll = 255;

  Video();
  ~Video() override;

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
  void ToggleEditor() override;
  void Restart() override;
  void Stop() override;
  void Start() override;
  void Unload() override;
  void Rewind() override;
  bool HitTest(const math::Vec2& point, bool allObjects) override;
  std::string GetEntryType() const override { return "video"; }
  void ComputeBounds(math::Vec2& totalMin, math::Vec2& totalMax, math::Vec2& maskMin, math::Vec2& maskMax) override;
  void SetColor(const math::Vec4& colour) override;
  void SendToObjects(const math::Vec2& origin, float scale) override;
  void Clone(VFXEntry* into) override;
  Video* AsVideo() override { return this; }
  // A keyframe naming an event was reached: the callback hears it.
  virtual int32_t OnKeyframeEvent(VidObjBase* object, VidKeyframe* keyframe);

  // From the native screen to the current render size.
  math::Vec2 PosToScreen(const math::Vec2& native) const;
  math::Vec2 SizeToScreen(const math::Vec2& native) const;
  // Sorts by ID, recounts the frames and applies the keyframes at the current time.
  int32_t Rebuild(bool fireEvents, bool playSounds, bool seekVisuals);
  void MoveObjectUp(VidObjBase* object);
  void MoveObjectDown(VidObjBase* object);
  void AddObject(VidObjBase* object);
  // Plays a keyframe's sound; a long one is tracked when the video contains audio.
  void PlayKeyframeSound(VidObjBase* object, VidKeyframe* keyframe);
  // Stops the tracked sounds; short effects play out.
  void StopSounds();
  void SeekToFrame(int32_t frame) { SetTime(static_cast<float>(frame) * m_FrameTime); }
  // Every object that holds the point, last first.
  void FindObjectsAt(const math::Vec2& point, std::vector<VidObjBase*>& out) const;
  // The device keyframe sounds play on; the program's audio device by default.
  void SetAudioDevice(audio::Audio* device) { m_AudioDevice = device; }
  ImageCache* GetMaskTarget() const { return m_MaskTarget; }
  const std::vector<uint32_t>& GetSounds() const { return m_Sounds; }
  editor::EditorMain* GetEditor() const { return m_Editor.get(); }
  VideoPanel* GetPanel() const { return m_Panel.get(); }
  static void SetEditorFactory(EditorFactory editor, PanelFactory panel) {
    s_EditorFactory = editor;
    s_PanelFactory = panel;
  }

  // The frame the clock stands in, rounded up; a clock without a frame time
  // stands at the end.
  int32_t GetFrame() const {
    return m_FrameTime > 0.0f ? static_cast<int32_t>(std::ceil(m_Time / m_FrameTime)) : m_FrameCount;
  }
  bool IsFinished() const { return GetFrame() >= m_FrameCount; }

  VidObjBase* m_Selected = nullptr;
  std::vector<VidObjBase*> m_Objects;  // owned
  EventCallback m_EventCallback = nullptr;
  int32_t m_EventUserValue = 0;
  math::Vec2 m_MaskOffset;
  float m_MaskScale = 1.0f;
  bool m_AbsoluteRes = false;
  bool m_ConvertTopLeft = false;
  math::Vec2 m_MaskTargetUsed{1.0f, 1.0f};
  bool m_MaskActive = false;
  bool m_DisableMask = false;
  bool m_DisableMaskAsLoaded = false;
  bool m_MaskDirty = false;
  math::Vec2 m_BoundsMin;
  math::Vec2 m_BoundsMax;
  math::Vec2 m_TotalMin{0.0f, 0.0f};
  math::Vec2 m_TotalMax{1.0f, 1.0f};
  math::Vec2 m_MaskMin{0.0f, 0.0f};
  math::Vec2 m_MaskMax{1.0f, 1.0f};
  bool m_ContainAudio = false;
  bool m_ContainAudioAsLoaded = false;
  num::NotifyEvent<Video> m_EndEvent;
  float m_StepAccumulator = 0.0f;
  bool m_RenderTargetsAvailable = false;
  bool m_ComputingBounds = false;
  bool m_Loading = false;
  bool m_Restarting = false;
  bool m_DrawingMask = false;
  bool m_CentreView = false;

 private:
  audio::Audio& AudioDevice() const;
  void UpdateMaskTarget(bool force, bool frameChanged);
  void ReleaseMaskTarget();
  void DrawMaskQuad(const math::Vec2& offset, float scale);
  void PruneObjectList();
  void DeleteObjects();
  void ApplyObjects(bool fireEvents, bool playSounds);
  void ObjectBox(const VidObjBase& object, math::Vec2* min, math::Vec2* max) const;

  static EditorFactory s_EditorFactory;
  static PanelFactory s_PanelFactory;

  std::unique_ptr<editor::EditorMain> m_Editor;
  std::unique_ptr<VideoPanel> m_Panel;
  bool m_PausedBeforeEditor = false;
  audio::Audio* m_AudioDevice = nullptr;
  std::vector<uint32_t> m_Sounds;  // channels of long keyframe sounds
  ImageCache* m_MaskTarget = nullptr;
  bool m_MaskDrawn = false;
};

}  // namespace cutscene
