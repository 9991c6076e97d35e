#pragma once
// Two helpers of the in-level display: a wrapper that shows one named popup
// and tells its owner when it has gone, and a queue of timed items (a popup
// to show for a while, or a board effect to start, with a sound) shown one at
// a time, each for its own duration.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

namespace gameflow {
class UIPopup;
}
namespace ui {
class UIWidget;
}
namespace vfx {
class VFXBlur;
}

class KL3LevelPopup {
 public:
  static constexpr float kFadeTime = 0.4f;

  // Shows the popup of that name (registered from its file when absent); its
  // "close_btn" closes it.
  explicit KL3LevelPopup(const std::string& name);
  virtual ~KL3LevelPopup();
  KL3LevelPopup(const KL3LevelPopup&) = delete;
  KL3LevelPopup& operator=(const KL3LevelPopup&) = delete;

  virtual void Tick(float dt);
  // The blurred backdrop over the whole screen, tinted and faded with the
  // popup; nothing before a capture, or while one that was lost cannot be restored.
  virtual void Render();
  // Gone: closed, and its root neither shown nor about to be.
  virtual bool IsDone() const;
  // Switches off the popup manager's dimming backdrop (until Close): the
  // blurred one stands in for it.
  virtual bool HideBackdrop();
  // Once only.
  virtual bool Close();
  // What is drawn from BeginCapture to EndCapture becomes the backdrop: blurred,
  // at half the screen's size, and kept against a lost device.
  virtual bool BeginCapture();
  virtual void EndCapture();
  virtual void OnCloseButton(int32_t event, ui::UIWidget* sender);

  gameflow::UIPopup* GetPopup() const { return m_Popup; }
  bool IsClosed() const { return m_Closed; }
  float GetAlpha() const { return m_Alpha; }
  void StartFade() { m_Fading = true; }
  bool IsBackdropCaptured() const { return m_BackdropCaptured; }
  vfx::VFXBlur* GetBackdrop() const { return m_Backdrop.get(); }

  // The backdrop's colour.
  float m_TintR = 0.4f;
  float m_TintG = 0.4f;
  float m_TintB = 0.5f;
  // The backdrop's size against the screen's.
  float m_BackdropScale = 1.0f;

 private:
  std::unique_ptr<vfx::VFXBlur> m_Backdrop;
  bool m_BackdropCaptured = false;
  gameflow::UIPopup* m_Popup = nullptr;
  bool m_Done = false;
  bool m_Closed = false;
  bool m_Fading = false;
  math::Counter m_FadeTimer{kFadeTime};
  float m_Alpha = 1.0f;
};

struct KL3TimedQueueItem {
  struct eKind {
    enum Val : int32_t { Popup = 0, Effect = 1, Nothing = 2 };
  };

  void SetPopup(gameflow::UIPopup* popup, float duration);
  void SetEffect(const std::string& effect, const std::string& sound, float duration, const math::Vec2& position,
                 float scaleFrom, float scaleTo);

  int32_t m_Kind = eKind::Nothing;
  float m_Priority = 0.0f;
  gameflow::UIPopup* m_Popup = nullptr;
  math::Vec2 m_Position{0.0f, 0.0f};
  float m_ScaleFrom = 0.0f;
  float m_ScaleTo = 0.0f;
  float m_Duration = 0.0f;
  std::string m_Effect;
  std::string m_Sound;
};

class KL3TimedQueue : public math::Counter {
 public:
  // Starts a board effect for an item; answers whether it runs. Without one no effect starts.
  using EffectStarter = std::function<bool(const KL3TimedQueueItem& item)>;
  using EffectRunning = std::function<bool()>;

  KL3TimedQueue() : Counter(0.0f) {}
  ~KL3TimedQueue() override;
  KL3TimedQueue(const KL3TimedQueue&) = delete;
  KL3TimedQueue& operator=(const KL3TimedQueue&) = delete;

  // Items of equal priority come first in, first out.
  void Push(const KL3TimedQueueItem& item);
  void Tick(float dt) override;
  void CloseCurrent();
  bool IsCurrentShowing() const;

  void SetEffectHooks(EffectStarter start, EffectRunning running) {
    m_StartEffect = std::move(start);
    m_EffectRunning = std::move(running);
  }
  size_t GetWaitingCount() const { return m_Items.size(); }
  gameflow::UIPopup* GetCurrentPopup() const { return m_CurrentPopup; }
  bool HasCurrentEffect() const { return m_CurrentEffect; }

 private:
  gameflow::UIPopup* m_CurrentPopup = nullptr;
  bool m_CurrentEffect = false;
  std::vector<KL3TimedQueueItem> m_Items;
  EffectStarter m_StartEffect;
  EffectRunning m_EffectRunning;
};
