/*
 * Loads subtitle lines into named sets and plays one set against a clock handed in from outside.
 * LoadObject fills the sets line by line; SetSubtitle picks one, and repeated Update calls show
 * and hide its lines in the registered groups and start and stop the line sounds. A line's index
 * in its set links the parts: a group remembers the last index written, and the running sounds are
 * keyed by it. InitGroup must therefore come before Update, and changing the set clears both
 * records.
 */
#include "engine/cutscene/cutscene_subtitle.h"

#include <algorithm>

#include "engine/audio/audio_vo_helper.h"
#include "engine/cutscene/vfx_entry.h"
#include "engine/lang/strman.h"
#include "engine/render/font.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

namespace {

// Sound and font names go to the file system as they stand: only relative names without "..".
std::string CheckedName(const std::string& name, const char* key, const std::string& set) {
  // A refused name comes back empty, which later reads as "use the group's font" or "no sound", so
  // the line itself still loads.
  if (name.empty() || IsEntryPath(name)) return name;
  KL3_LOG(MSG_BADDATA, "Refused subtitle ", key, " ", name, " in ", set);
  return std::string();
}

}  // namespace

SubtitleData& SubtitleData::Instance() {
  static SubtitleData* s_Data = [] {
    static SubtitleData data;
    data.LoadData();
    return &data;
  }();
  return *s_Data;
}

void SubtitleData::LoadFile(const std::string& path) {
  LoadTable(path, "Subtitles", true);
  CloseState();
}

void SubtitleData::LoadObject(const LuaPlus::LuaObject& entry) {
  const std::string name = helper::GetTableString(entry, "Name", "");
  if (name.empty()) return;
  SubtitleInfo* set = m_Records.Find(name);
  if (set == nullptr) {
    set = new SubtitleInfo;
    set->m_Name = name;
    // The new set is still ours when Add refuses it, hence the delete.
    if (!m_Records.Add(name, set)) {
      delete set;
      return;
    }
  }
  SubtitleLine line;
  line.m_Text = helper::GetTableString(entry, "Text", "");
  line.m_Font = CheckedName(helper::GetTableString(entry, "Font", ""), "font", name);
  line.m_Start = helper::GetTableFloat(entry, "Start", 0.0f);
  // With neither Start nor End given the window is 0 to 0, which holds no time, so such a line is
  // never shown or spoken.
  line.m_End = helper::GetTableFloat(entry, "End", 0.0f);
  line.m_Scale = helper::GetTableFloat(entry, "Scale", -1.0f);
  line.m_GroupId = helper::GetTableInt(entry, "ID", 0);
  line.m_SoundFile = CheckedName(helper::GetTableString(entry, "SoundFile", ""), "sound", name);
  set->m_Lines.push_back(std::move(line));
}

CutsceneSubtitle::CutsceneSubtitle(const SubtitleData* data) : m_Data(data) {}

CutsceneSubtitle::~CutsceneSubtitle() {
  // Puts the widgets back to their defaults, so registered widgets must outlive this object.
  ClearAll();
  DropSounds();
}

CutsceneSubtitle::GroupInfo* CutsceneSubtitle::FindGroup(int32_t id) const {
  for (const auto& group : m_Groups)
    if (group->m_Id == id) return group.get();
  return nullptr;
}

void CutsceneSubtitle::InitGroup(int32_t id, ui::UIWidget* widget) {
  if (FindGroup(id) != nullptr) {
    KL3_LOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
    return;
  }
  // Groups are held by pointer because m_Displayed and m_Shown keep raw GroupInfo addresses, which
  // must survive growth of m_Groups.
  auto group = std::make_unique<GroupInfo>();
  group->m_Widget = widget;
  group->m_Id = id;
  if (widget != nullptr) {
    // The widget's look at registration is what hiding a line restores, so style it before this
    // call.
    group->m_DefaultFont = widget->GetFontName();
    group->m_DefaultScale = widget->GetTextScale();
  }
  m_Groups.push_back(std::move(group));
  m_Shown.reserve(m_Groups.size());
  m_Displayed.reserve(m_Groups.size());
}

void CutsceneSubtitle::SetSubtitle(const std::string& name) {
  ClearAll();
  // The started sounds belong to the lines of the set before.
  DropSounds();
  const SubtitleData& data = m_Data != nullptr ? *m_Data : SubtitleData::Instance();
  m_Set = name.empty() ? nullptr : data.Find(name);
}

void CutsceneSubtitle::Update(float t) {
  if (m_Set == nullptr || m_Groups.empty()) return;
  const std::vector<SubtitleLine>& lines = m_Set->m_Lines;
  m_Shown.clear();
  for (size_t j = 0; j < lines.size() && m_Shown.size() < m_Groups.size(); ++j) {
    const SubtitleLine& line = lines[j];
    if (!(line.m_Start <= t && t < line.m_End)) continue;
    GroupInfo* group = FindGroup(line.m_GroupId);
    if (group == nullptr) continue;
    ShowLine(group, static_cast<int32_t>(j));
    if (std::find(m_Shown.begin(), m_Shown.end(), group) == m_Shown.end()) m_Shown.push_back(group);
  }
  // Sounds need their own pass, because the one above can stop early and skips lines whose group
  // is not registered.
  for (size_t k = 0; k < lines.size(); ++k) {
    const SubtitleLine& line = lines[k];
    const auto key = static_cast<int32_t>(k);
    const bool open = line.m_Start <= t && t < line.m_End;
    auto found = m_Sounds.find(key);
    if (open && !line.m_SoundFile.empty()) {
      // The entry stays until the window closes, even after the sound has ended, so a short sound
      // is not started again on the next update.
      if (found == m_Sounds.end()) {
        auto player = std::make_unique<audio::AudioVOHelper>();
        player->Play(line.m_SoundFile);
        m_Sounds.emplace(key, std::move(player));
      }
    } else if (!open && found != m_Sounds.end()) {
      found->second->Stop();
      m_Sounds.erase(found);
    }
  }
  // Runs backwards because ShowLine with -1 erases the group from m_Displayed; only entries
  // already visited shift.
  for (size_t i = m_Displayed.size(); i-- > 0;) {
    GroupInfo* group = m_Displayed[i];
    if (std::find(m_Shown.begin(), m_Shown.end(), group) == m_Shown.end()) ShowLine(group, -1);
  }
  for (auto& entry : m_Sounds) entry.second->Tick();
}

void CutsceneSubtitle::ResetWidget(const GroupInfo& group) {
  ui::UIWidget* w = group.m_Widget;
  if (w == nullptr) return;
  w->SetFont(group.m_DefaultFont);
  w->SetFontScale(group.m_DefaultScale);
  w->SetText(std::string());
}

void CutsceneSubtitle::ShowLine(GroupInfo* group, int32_t index) {
  if (group == nullptr) return;
  if (index < 0) {
    m_Displayed.erase(std::remove(m_Displayed.begin(), m_Displayed.end(), group), m_Displayed.end());
    ResetWidget(*group);
    return;
  }
  // Indexes only climb within a group until ClearAll sets m_Current back to -1. This keeps an open
  // line from being written again on each update, and hiding does not reset it.
  if (m_Set != nullptr && index > group->m_Current && static_cast<size_t>(index) < m_Set->m_Lines.size()) {
    const SubtitleLine& line = m_Set->m_Lines[static_cast<size_t>(index)];
    if (ui::UIWidget* w = group->m_Widget) {
      w->SetFont(line.m_Font.empty() ? group->m_DefaultFont : line.m_Font);
      w->SetFontScale(line.m_Scale > 0.0f ? line.m_Scale : group->m_DefaultScale);
      // A line that is a key of the string tables shows that language's text,
      // any other line as it stands: a '%' in a line is text, not a format.
      const std::u16string written = util::Utf8ToWide(line.m_Text);
      const std::u16string translated = lang::StrMan::Instance().GetStringOr(written, u"");
      w->SetTextW(translated.empty() ? written : translated);
      // Read after SetFont, since the colour depends on the font now in use.
      const Font* font = w->m_Text.GetFont();
      if (font != nullptr && font->IsBitmapFont())
        w->SetTextColorF(0.2509804f, 0.0f, 0.0f, 1.0f);
      else
        w->SetTextColorF(1.0f, 1.0f, 1.0f, 1.0f);
    }
    group->m_Current = index;
  }
  if (std::find(m_Displayed.begin(), m_Displayed.end(), group) == m_Displayed.end()) m_Displayed.push_back(group);
}

void CutsceneSubtitle::ClearAll() {
  m_Displayed.clear();
  for (const auto& group : m_Groups) {
    ResetWidget(*group);
    group->m_Current = -1;
  }
}

void CutsceneSubtitle::PauseSounds(bool paused) {
  for (auto& entry : m_Sounds) entry.second->Pause(paused);
}

// Keeps the entries, so a line still open is not spoken again; DropSounds forgets them as well.
void CutsceneSubtitle::StopSounds() {
  for (auto& entry : m_Sounds) entry.second->Stop();
}

void CutsceneSubtitle::DropSounds() {
  StopSounds();
  m_Sounds.clear();
}

bool CutsceneSubtitle::IsSoundPlaying() const {
  for (const auto& entry : m_Sounds)
    if (entry.second->IsPlaying(true)) return true;
  return false;
}

}  // namespace cutscene
