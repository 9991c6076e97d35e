#pragma once
// The state "loading": while the branding pages play it warms the caches one
// item a frame (sprite sets from "infos/spritelist.lua", then background
// images, then every panel under ui/), and once everything is loaded and the
// pages are done it lets the application create its services and states and
// jumps to "menu", exactly once.

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/ui_state.h"

class Image;

class KL3LoadingState : public gameflow::UIState {
 public:
  static constexpr const char* kSpriteList = "infos/spritelist.lua";

  explicit KL3LoadingState(camera::AbstractCamera* camera);
  ~KL3LoadingState() override;

  bool Tick(float dt) override;
  bool RenderFrontHook() override;
  // Keys do nothing while loading.
  void KeyDown(const input::KeyState& /*key*/) override {}

  bool IsFinished() const { return m_Finished; }
  // Worked from the back: the last entry is loaded first.
  const std::vector<std::string>& GetImageQueue() const { return m_Images; }
  const std::vector<std::string>& GetPanelQueue() const { return m_Panels; }
  const std::vector<std::string>& GetSpriteSetQueue() const { return m_SpriteSets; }

 private:
  // One item of the first queue that has any; false when all are empty.
  bool LoadOne();

  bool m_Finished = false;
  std::vector<std::string> m_Images;
  std::vector<std::string> m_Panels;
  std::vector<std::string> m_SpriteSets;
  // The images loaded, held so their pictures stay in the resource cache.
  std::vector<std::unique_ptr<Image>> m_Loaded;
};
