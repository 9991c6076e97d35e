#pragma once
// The storyboard kind that plays one streamed clip per step, drawn over the
// whole screen or centred and scaled to cover it, with optional alpha fades;
// its steps come from "infos/stream_storyboard.lua".

#include <string>

#include "engine/cutscene/cutscene_storyboard.h"
#include "engine/script/state_data_abstract.h"

class TheoraStream;

namespace cutscene {

struct StreamStoryboardData : StoryboardStep {
  float m_FadeTime = 2.0f;
  bool m_FitToScreen = false;
  bool m_FadeIn = false;
  bool m_FadeOut = false;
};

class StreamStoryboardDataHolder : public script::StateDataAbstract<StreamStoryboardData> {
 public:
  // Made and loaded on first use.
  static StreamStoryboardDataHolder& Instance();
  // A file that does not load leaves the set as it was.
  void LoadFile(const std::string& path);
  void LoadData() override { LoadFile("infos/stream_storyboard.lua"); }
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

class StreamStoryboard : public CutsceneStoryboard {
 public:
  // Steps come from the given set, the program's by default.
  explicit StreamStoryboard(audio::Audio* device = nullptr, StreamStoryboardDataHolder* data = nullptr);
  ~StreamStoryboard() override;

  void Render(const math::Vec2& origin, float zoom) override;
  std::string GetKindName() const override { return "stream"; }
  float GetTime() const override { return m_Time; }
  const void* GetMedia() const override { return m_Stream; }
  StoryboardStep* FindEntry(const std::string& name) override;
  bool LoadStep(const std::string& file) override;
  bool TickKind(float dt) override;

  // The alpha of the picture at the current time.
  float GetAlpha() const;
  TheoraStream* GetStream() const { return m_Stream; }
  const math::Vec2& GetOffset() const { return m_Offset; }
  const math::Vec2& GetSize() const { return m_Size; }

 private:
  StreamStoryboardDataHolder* m_Data;
  TheoraStream* m_Stream = nullptr;
  math::Vec2 m_Offset{0.0f, 0.0f};
  math::Vec2 m_Size{0.0f, 0.0f};
  math::Vec2 m_Extent{1.0f, 1.0f};
  float m_Time = 0.0f;
  float m_Duration = 0.0f;
};

}  // namespace cutscene
