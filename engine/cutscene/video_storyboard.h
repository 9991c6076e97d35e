#pragma once
// The storyboard kind that plays one video scene per step, fading in from and
// out to black, for a fixed time or the video's own length, moving on by
// itself unless the step says otherwise.

#include <string>

#include "engine/cutscene/cutscene_storyboard.h"
#include "engine/math/counter.h"
#include "engine/num/named_set.h"

namespace cutscene {

class Video;

struct StoryboardData : StoryboardStep {
  float m_FadeIn = 0.5f;
  float m_FadeOut = 0.5f;
  float m_Duration = -1.0f;  // -1: the video's own length
  bool m_AutoAdvance = true;
};

// Reads a video step: the common keys and those of its kind.
void ReadVideoStep(const LuaPlus::LuaObject& entry, StoryboardData& step);

class VideoStoryboard : public CutsceneStoryboard {
 public:
  // Steps are looked up in the given set of the video storyboards (not owned).
  explicit VideoStoryboard(const num::NamedSet<StoryboardData*>* data, audio::Audio* device = nullptr);
  ~VideoStoryboard() override;

  void Render(const math::Vec2& origin, float zoom) override;
  std::string GetKindName() const override { return "video"; }
  float GetTime() const override;
  const void* GetMedia() const override { return m_Video; }
  StoryboardStep* FindEntry(const std::string& name) override;
  bool LoadStep(const std::string& file) override;
  bool TickKind(float dt) override;
  void OnStepStarted() override;

  Video* GetVideo() const { return m_Video; }
  // The grey level the video is drawn with now (1 white, 0 black).
  float GetShade() const;

 private:
  const num::NamedSet<StoryboardData*>* m_Data;
  math::Counter m_FadeInTimer{2.0f};
  math::Counter m_FadeOutTimer{2.0f};
  math::Counter m_DurationTimer{0.0f};
  Video* m_Video = nullptr;
};

}  // namespace cutscene
