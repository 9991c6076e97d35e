#pragma once
// The storyboard kind that plays one video scene per step, fading in from and
// out to black, for a fixed time or the video's own length, moving on by
// itself unless the step says otherwise.

#include <string>

#include "engine/cutscene/cutscene_storyboard.h"
#include "engine/cutscene/cutscene_subtitle.h"
#include "engine/math/counter.h"
#include "engine/num/named_set.h"
#include "engine/script/state_data_abstract.h"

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

// The steps of the video storyboards, from "infos/video_storyboard.lua"; the
// first entry of a name wins.
class StoryboardDataHolder : public script::StateDataAbstract<StoryboardData> {
 public:
  // Made and loaded on first use.
  static StoryboardDataHolder& Instance();
  void LoadData() override { LoadFile("infos/video_storyboard.lua"); }
  // A file that does not load, or has no VideoStoryboard table, leaves the set as it was.
  void LoadFile(const std::string& path);
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

class VideoStoryboard : public CutsceneStoryboard {
 public:
  // Steps are looked up in the given set (not owned), the program's data set by default;
  // subtitle sets likewise.
  explicit VideoStoryboard(const num::NamedSet<StoryboardData*>* data = nullptr, audio::Audio* device = nullptr,
                           const SubtitleData* subtitles = nullptr);

  // The record of that name in the program's data set, or null.
  static StoryboardData* FindData(const std::string& name);
  ~VideoStoryboard() override;

  void Render(const math::Vec2& origin, float zoom) override;
  std::string GetKindName() const override { return "video"; }
  float GetTime() const override;
  const void* GetMedia() const override { return m_Video; }
  StoryboardStep* FindEntry(const std::string& name) override;
  bool LoadStep(const std::string& file) override;
  bool TickKind(float dt) override;
  void OnStepStarted() override;
  void SetPaused(bool paused) override;
  void OnDone() override;

  Video* GetVideo() const { return m_Video; }
  // The grey level the video is drawn with now (1 white, 0 black).
  float GetShade() const;
  const CutsceneSubtitle& GetSubtitles() const { return m_Subtitles; }

 private:
  const num::NamedSet<StoryboardData*>* m_Data;
  CutsceneSubtitle m_Subtitles;
  math::Counter m_FadeInTimer{2.0f};
  math::Counter m_FadeOutTimer{2.0f};
  math::Counter m_DurationTimer{0.0f};
  Video* m_Video = nullptr;
};

}  // namespace cutscene
