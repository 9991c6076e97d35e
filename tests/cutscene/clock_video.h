#pragma once
// A video kind of the tests' own: only a clock of ten frames of 0.1 s that
// moves by the time it is given, counting its loads by file name; and the
// step panel the storyboards look their widgets up in.

#include <filesystem>
#include <map>
#include <string>

#include "engine/cutscene/cutscene_storyboard.h"
#include "engine/cutscene/video.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"

namespace cliptest {

inline std::map<std::string, int>& ClockLoads() {
  static std::map<std::string, int> loads;
  return loads;
}

class ClockVideo : public cutscene::Video {
 public:
  ClockVideo() {
    m_FrameCount = 10;
    m_FrameTime = 0.1f;
  }
  bool Clear() override { return true; }
  void Tick(float dt, bool) override {
    m_Time += dt;
    const float length = static_cast<float>(m_FrameCount) * m_FrameTime;
    if (m_Looping && m_Time >= length) m_Time -= length;
  }
  void Render(const math::Vec2&, float) override {}
  void RenderEditor(const math::Vec2&, float) override {}
  bool SaveState(script::WriteLua&) override { return true; }
  bool LoadState(LuaPlus::LuaState*) override {
    ++ClockLoads()[m_Name];
    return true;
  }
  void OnMouseMove(const math::Vec2&) override {}
  void OnMouseRelease(int32_t, const math::Vec2&) override {}
  void OnMousePress(int32_t, const math::Vec2&) override {}
  void OnMouseDrag(const math::Vec2&, const math::Vec2&) override {}
  void OnMouseWheel(const math::Vec2&, float) override {}
  void OnKeyDown(int32_t) override {}
  void OnKeyHeld(int32_t) override {}
  void SetTime(float t) override { m_Time = t; }
  bool IsEditing() const override { return false; }
  void ToggleEditor() override {}
  void Restart() override { m_Time = 0.0f; }
  void Stop() override {}
  void Start() override {}
  void Unload() override {}
  void Rewind() override { m_Time = 0.0f; }
  bool HitTest(const math::Vec2&, bool) override { return false; }
  void Clone(cutscene::VFXEntry*) override {}
};

inline cutscene::VFXEntry* MakeClock() { return new ClockVideo(); }

// Clock videos for the names a, b and c: the kind registered and an archive
// of their files, written into the folder, mounted.
inline bool MountClockVideos(const std::filesystem::path& folder) {
  cutscene::VFXEntry::GetFactory().Register("video", &MakeClock, true);
  vfs::ArchiveWriter writer;
  for (const char* name : {"cutscenes/a.lua", "cutscenes/b.lua", "cutscenes/c.lua"})
    if (!writer.AddEntry(name, "Entry = {}", 10, vfs::ArchiveWriter::eStorage::Plain)) return false;
  const std::string archive = folder / "videos.arc";
  return writer.WriteFile(archive) && vfs::VFS::Instance().AddArchive(archive) != nullptr;
}

// The step panel "story" with the storyboard's widgets, open in the manager.
inline bool OpenStoryPanel() {
  ui::UIManager& m = ui::UIManager::Instance();
  m.RemoveAllPanels();
  ui::UIWidget* panel = m.CreateEmptyPanel("story");
  for (const char* name : cutscene::CutsceneStoryboard::kWidgetNames) {
    auto* w = new ui::UIWidget(panel, name);
    w->Init(name, math::Vec2(0.0f, 0.0f), math::Vec2(0.1f, 0.1f));
    if (!panel->AddChild(w)) return false;
  }
  return true;
}

}  // namespace cliptest
