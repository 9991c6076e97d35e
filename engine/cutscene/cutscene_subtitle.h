#pragma once
// Timed lines of text for cutscenes. The sets come from "infos/subtitles.lua";
// a player shows the lines of one set in its display groups (text widgets
// registered by id) while the clock it is given lies inside a line's window,
// and speaks the lines that carry a sound.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/num/named_set.h"
#include "engine/script/state_data_abstract.h"

namespace audio {
class AudioVOHelper;
}
namespace ui {
class UIWidget;
}

namespace cutscene {

struct SubtitleLine {
  std::string m_Text;
  std::string m_Font;    // empty: the group's own
  float m_Start = 0.0f;  // inclusive
  float m_End = 0.0f;    // exclusive
  float m_Scale = -1.0f; // not positive: the group's own
  int32_t m_GroupId = 0;
  std::string m_Reserved;
  std::string m_SoundFile;
};

struct SubtitleInfo {
  std::string m_Name;
  std::vector<SubtitleLine> m_Lines;  // in file order
};

class SubtitleData : public script::StateDataAbstract<SubtitleInfo> {
 public:
  // Made and loaded on first use.
  static SubtitleData& Instance();
  void LoadData() override { LoadFile("infos/subtitles.lua"); }
  void LoadFile(const std::string& path);
  // One line table: it joins the set its Name gives, which is made when new.
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

class CutsceneSubtitle {
 public:
  struct GroupInfo {
    ui::UIWidget* m_Widget = nullptr;  // not owned
    int32_t m_Id = 0;
    int32_t m_Current = -1;
    std::string m_DefaultFont;
    float m_DefaultScale = 1.0f;
  };

  // Sets are looked up in the given data, the program's by default.
  explicit CutsceneSubtitle(const SubtitleData* data = nullptr);
  virtual ~CutsceneSubtitle();
  CutsceneSubtitle(const CutsceneSubtitle&) = delete;
  CutsceneSubtitle& operator=(const CutsceneSubtitle&) = delete;

  // A second group of one id is refused.
  virtual void InitGroup(int32_t id, ui::UIWidget* widget);
  virtual void SetSubtitle(const std::string& name);
  virtual void Update(float seconds);
  virtual void ClearAll();
  // A negative index hides the group's line.
  virtual void ShowLine(GroupInfo* group, int32_t index);

  void PauseSounds(bool paused);
  void StopSounds();
  // True while a started line sound is the voice-over playing.
  bool IsSoundPlaying() const;

  const SubtitleInfo* GetSet() const { return m_Set; }
  GroupInfo* FindGroup(int32_t id) const;
  const std::vector<GroupInfo*>& GetDisplayed() const { return m_Displayed; }
  size_t GetSoundCount() const { return m_Sounds.size(); }

 private:
  void ResetWidget(const GroupInfo& group);
  void DropSounds();

  const SubtitleData* m_Data;
  const SubtitleInfo* m_Set = nullptr;
  std::vector<std::unique_ptr<GroupInfo>> m_Groups;
  std::vector<GroupInfo*> m_Displayed;
  std::vector<GroupInfo*> m_Shown;  // scratch of one update, kept for its storage
  std::map<int32_t, std::unique_ptr<audio::AudioVOHelper>> m_Sounds;
};

}  // namespace cutscene
