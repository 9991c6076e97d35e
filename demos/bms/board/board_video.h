#pragma once
// A video the level editor placed on the board, drawn at its cell from the
// video cache; without a video the cache can give it draws nothing.

#include <string>

#include "engine/wx/wx_vis_base.h"

namespace cutscene {
class Video;
}

class KL3VisVideo : public wx::WXVisBase {
 public:
  static constexpr const char* kKindName = "video";
  static constexpr const char* kVideoKey = "Video";
  static constexpr const char* kScaleKey = "Scale";

  explicit KL3VisVideo(wx::WXWell* well);
  ~KL3VisVideo() override;

  // Makes the kind known to the object factory.
  static void RegisterKind();

  void Render(const math::Vec2& camera, float zoom) override;
  void RenderFront(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  // Hands the held video back and takes the one of m_FileName.
  void PlayWalkAnimation() override;
  // The video's name and scale travel with the level file, so a placed
  // video shows again when the level is loaded.
  void SaveExtra(script::WriteLua& writer) override;
  void LoadExtra(const LuaPlus::LuaObject& table) override;

  cutscene::Video* m_Video = nullptr;
  std::string m_FileName;
  float m_Scale = 1.0f;
  bool m_Loop = true;

 private:
  void ReleaseVideo();
};
