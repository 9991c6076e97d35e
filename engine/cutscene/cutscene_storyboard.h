#pragma once
// A storyboard cutscene: a chain of steps shown one after another in a UI
// panel. Each step plays a piece of media (its kind decides which) and may set
// a text, a title, a caption, a voice-over, a sound, a music track and a sound
// kept in step with the media. The panel's right, left and skip buttons move
// between steps once the step's navigation delay has passed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_vo_helper.h"
#include "engine/cutscene/timeline_sound.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"

namespace LuaPlus {
class LuaObject;
}
namespace audio {
class Audio;
}
namespace ui {
class UIWidget;
}

namespace cutscene {

// The keys every step has, whatever its kind.
struct StoryboardStep {
  virtual ~StoryboardStep() = default;

  std::string m_Name;
  std::string m_Next;
  std::string m_Video;
  std::string m_Text;
  std::string m_Title;
  std::string m_Caption;
  std::string m_Voiceover;
  std::string m_Sound;
  std::string m_Music;
  std::string m_SyncSound;
  std::string m_UIPanel = "story";
  float m_NavDelay = -1.0f;
  bool m_ShowUI = true;
  bool m_LoopSound = false;
};

class CutsceneStoryboard {
 public:
  // The panel's widgets, in the order they are looked up.
  struct eWidget {
    enum Val : int32_t {
      TextContainer, Text, Title, Frame, BtnRight, BtnSkip, BtnLeft, CaptionBg, CaptionText, Count
    };
  };
  static const char* const kWidgetNames[eWidget::Count];

  // The device defaults to the program's audio device.
  explicit CutsceneStoryboard(audio::Audio* device = nullptr);
  virtual ~CutsceneStoryboard();
  CutsceneStoryboard(const CutsceneStoryboard&) = delete;
  CutsceneStoryboard& operator=(const CutsceneStoryboard&) = delete;

  // Reads the common keys of a data-set entry.
  static void ReadEntry(const LuaPlus::LuaObject& entry, StoryboardStep& step);

  bool Start(const std::string& name);
  bool Tick(float dt);
  void ShowWidget(bool show);
  bool NextStep();
  void PrevStep();
  void Skip();
  void StartNext();

  virtual void Render(const math::Vec2& origin, float zoom) = 0;
  virtual void RenderOverlay(const math::Vec2& origin, float zoom);
  virtual bool SetupPanel(StoryboardStep* step);
  virtual void UpdateNavButtons();
  virtual void SetPaused(bool paused);
  virtual std::string GetKindName() const = 0;
  virtual float GetTime() const = 0;
  virtual const void* GetMedia() const { return nullptr; }
  virtual StoryboardStep* FindEntry(const std::string& name) = 0;
  virtual bool LoadStep(const std::string& file) = 0;
  virtual bool TickKind(float dt) = 0;
  virtual void OnStepStarted() {}
  virtual void OnNextStep() {}
  virtual void OnPrevStep() {}
  virtual void OnSkip() {}
  virtual void OnDone();

  const std::string& GetName() const { return m_Name; }
  const std::vector<StoryboardStep*>& GetChain() const { return m_Chain; }
  int32_t GetIndex() const { return m_Index; }
  StoryboardStep* GetStep() const { return m_Step; }
  bool IsDone() const { return m_Done; }
  bool IsPaused() const { return m_Paused; }
  ui::UIWidget* GetPanel() const { return m_Widgets[0]; }
  ui::UIWidget* GetWidget(int32_t which) const { return which >= 0 && which < eWidget::Count ? m_Widgets[which + 1] : nullptr; }
  uint32_t GetSoundChannel() const { return m_SoundChannel; }
  const TimelineSound& GetSyncedSound() const { return m_SyncedSound; }
  const math::Counter& GetNavTimer() const { return m_NavTimer; }

 protected:
  audio::Audio& Device() const;
  bool IsVoicePlaying() const { return m_VoiceOver.IsPlaying(true); }

  std::string m_Name;
  std::vector<StoryboardStep*> m_Chain;
  int32_t m_Index = 0;
  StoryboardStep* m_Step = nullptr;
  bool m_Paused = false;

 private:
  void PlayStepSound();
  void StopStepSound();
  void ClearHandlers();
  void OnRight(int32_t event, ui::UIWidget* widget);
  void OnLeft(int32_t event, ui::UIWidget* widget);
  void OnSkipPressed(int32_t event, ui::UIWidget* widget);
  void ShowText(int32_t which, const std::string& text);

  audio::Audio* m_Device;
  uint32_t m_SoundChannel = 0;  // 0: none
  audio::AudioVOHelper m_VoiceOver;
  TimelineSound m_SyncedSound;
  ui::UIWidget* m_Widgets[eWidget::Count + 1] = {};  // the panel first
  math::Counter m_NavTimer{-1.0f};
  float m_StartTime = -1.0f;
  bool m_PanelNeedsSetup = true;
  bool m_Done = false;
};

}  // namespace cutscene
