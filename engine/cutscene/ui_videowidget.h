#pragma once
// A widget that shows a video scene: one for each pointer state (normal, over,
// pressed), looping or not, or a random pick from a set after a pause each
// time the last one ends, placed in one of five ways against the widget.
// Videos come from the entry caches and go back to them when not shown. The
// class sits with the videos, above the UI module, and registers itself with
// the UI manager's factory (RegisterVideoWidget).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_widget.h"

namespace cutscene {
class Video;
}

namespace ui {

class UIVideoWidget : public UIWidget {
 public:
  static constexpr int32_t kStates = 3;

  explicit UIVideoWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIVideoWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  void RefreshImages(bool recursive) override;
  bool Render(bool force) override;
  void ReleaseCache(bool free) override;
  void RefreshMedia() override;
  bool HasImage(int32_t state) const override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  void SetVideo(const std::string& name);
  void Restart();
  void SetLooping(bool on);
  void LoadStateVideo(int32_t state);
  void ReleaseVideoResources();

  cutscene::Video* GetVideo() const { return m_Video; }

  std::string m_StateVideos[kStates];
  bool m_LoadFailed[kStates] = {false, false, false};
  bool m_Looping = true;
  bool m_RenderAtPos = false;
  bool m_RenderAtRefPos = false;
  bool m_RenderAtCenterPos = false;
  bool m_RenderUsingCenter = false;
  math::Vec2 m_RefPos{0.0f, 0.0f};
  float m_VideoScale = 1.0f;
  std::vector<std::string> m_AnimSet;
  math::Counter m_Pause{1.0f};

 private:
  void ReleaseVideo();
  int32_t State() const { return m_VisualState >= 0 && m_VisualState < kStates ? m_VisualState : 0; }

  cutscene::Video* m_Video = nullptr;
};

// Makes "video" widgets of this class from then on.
void RegisterVideoWidget();

}  // namespace ui
