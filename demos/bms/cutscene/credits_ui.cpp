/*
 * Reads a credits script through Lua and cycles its lines through a fixed set of text widgets.
 * OnEnter finds the widgets, loads the file and spreads the widgets' timers over one cycle; Tick
 * then moves each widget and gives it the next line when its timer runs out. m_NextLine is the
 * shared cursor into m_Lines and wraps at the end, while m_LastEntry remembers the widget carrying
 * the final line until its trip is over.
 */
#include "demos/bms/cutscene/credits_ui.h"

#include <algorithm>

#include "engine/audio/audio_manager.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_version_replacer.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace {

constexpr const char* kAssert = "--- PROGRAMMER ASSERT!!! ---";

void ReadStyle(const LuaPlus::LuaObject& fonts, const char* name, CreditStyle& style) {
  const LuaPlus::LuaObject table = script::ScriptHelper::GetTableObject(fonts, name);
  // A missing table leaves the style as it was, whereas a field missing from a table that exists
  // gets the default given here.
  if (!table.IsTable()) return;
  style.m_Font = script::ScriptHelper::GetTableString(table, "Font", "");
  style.m_Scale = script::ScriptHelper::GetTableFloat(table, "Scale", 1.0f);
  const math::Vec4 c = script::ScriptHelper::GetTableVec4(table, "Color", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  style.m_Color[0] = c.x;
  style.m_Color[1] = c.y;
  style.m_Color[2] = c.z;
  style.m_Color[3] = c.w;
}

}  // namespace

CreditState::CreditState(camera::AbstractCamera* camera, const std::string& file)
    : UIState(camera, kLayout), m_File(file) {}

CreditState::~CreditState() = default;

bool CreditState::OnEnter() {
  m_NextLine = 0;
  m_Cycles = 0;
  m_LastEntry = nullptr;
  UIState::OnEnter();
  // Done on the first entry only: a second InitUI would append the same widgets to m_Entries
  // again.
  if (m_UIPending) {
    InitUI();
    m_UIPending = false;
  }
  // ShouldReload answers true unless overridden, so by default the file is read at each entry.
  if (m_Lines.empty() || ShouldReload()) LoadData();
  audio::AudioManager& audio = audio::AudioManager::Instance();
  if (!m_Sting.empty()) audio.PlaySting(m_Sting);
  // After a sting the music waits for the sting to end.
  if (!m_Music.empty()) audio.PlayMusic(m_Music, m_Sting.empty());
  // Has to follow InitUI and LoadData, since it puts the first lines into the widgets.
  ResetEntries();
  if (!m_Panels.empty()) m_Panels.front()->Show();
  return true;
}

bool CreditState::OnExit() {
  UIState::OnExit();
  // m_Cycles is kept, so the count can still be read after leaving; OnEnter sets it to zero.
  m_NextLine = 0;
  m_LastEntry = nullptr;
  return true;
}

void CreditState::InitUI() {
  ui::UIWidget* root = m_Panels.empty() ? nullptr : m_Panels.front();
  if (!root) {
    KL3_LOG(MSG_FATAL, kAssert);
    return;
  }
  m_ReturnWidget = root->FindChild(GetReturnWidgetName());
  if (m_ReturnWidget) SetWidgetCallback(GetReturnWidgetName(), [this](int32_t, int32_t) { OnReturn(); });
  m_TimeWidget = root->FindChild(GetTimePlayedWidgetName());
  if (m_TimeWidget) m_TimeWidget->SetText("");
  float tallest = 0.0f;
  // The numbering must start at 0 and have no gaps: with Credits0, Credits1 and Credits3 in the
  // layout, only the first two are used.
  for (int32_t i = 0;; ++i) {
    ui::UIWidget* widget = root->FindChild("Credits" + std::to_string(i));
    if (!widget) break;
    tallest = std::max(tallest, widget->GetSize().y);
    auto entry = std::make_unique<CreditEntry>();
    entry->m_Widget = widget;
    entry->m_Timer = math::Counter(GetCycleDuration());
    m_Entries.push_back(std::move(entry));
  }
  // One end offset for all widgets gives them the same distance to travel and so the same speed,
  // whatever their own heights.
  m_EndOffset = -tallest;
  root->Hide();
}

// Only one leading mark is read and removed: "#*Team" becomes a big header with the text "*Team".
bool CreditState::ParseLine(const std::string& text, CreditLine& line) {
  line = CreditLine();
  std::string rest = text;
  if (!rest.empty() && rest[0] == '#') {
    line.m_Style = eStyle::BigHeader;
    rest.erase(0, 1);
  } else if (!rest.empty() && rest[0] == '*') {
    line.m_Style = eStyle::SmallHeader;
    rest.erase(0, 1);
  }
  std::string condition;
  util::SplitBracket(rest, line.m_Text, condition, '[', ']');
  // A line without a condition returns untrimmed. Otherwise the blanks left before the bracket are
  // cut, so "Sound [tag]" shows as "Sound".
  if (condition.empty()) return true;
  while (!line.m_Text.empty() && (line.m_Text.back() == ' ' || line.m_Text.back() == '\t')) line.m_Text.pop_back();
  // "!tag" holds while the tag is off.
  return UIVersionReplacer::Instance().IsVersionActive(condition);
}

bool CreditState::LoadData() {
  // Cleared before the file is opened, so a failed load leaves no lines rather than the old ones.
  // Styles and audio names, in contrast, change only when their tables are found.
  m_Lines.clear();
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  if (!state || !script::ScriptHelper::DoFile(state, m_File)) {
    if (state) LuaPlus::LuaState::Destroy(state);
    KL3_LOG(MSG_ERROR, "Unable to load Credits !");
    return false;
  }
  {
    // The tables' handles go before their state does.
    const LuaPlus::LuaObject credits = state->GetGlobal("CREDITS");
    if (credits.IsTable()) {
      const int count = credits.GetCount();
      // Lua arrays count from 1.
      for (int i = 1; i <= count; ++i) {
        const LuaPlus::LuaObject item = credits.RawGetByIndex(i);
        // An item that is not a string stays an empty line in the default style and still takes
        // its turn in the scroll.
        CreditLine line;
        // Shown as given: a line is text, never a format.
        if (!item.IsString() || ParseLine(item.GetString(), line)) m_Lines.push_back(line);
      }
    }
    const LuaPlus::LuaObject fonts = state->GetGlobal("FONTS");
    if (fonts.IsTable()) {
      ReadStyle(fonts, "BigHeader", m_Styles[eStyle::BigHeader]);
      ReadStyle(fonts, "SmallHeader", m_Styles[eStyle::SmallHeader]);
      ReadStyle(fonts, "Default", m_Styles[eStyle::Default]);
    }
    const LuaPlus::LuaObject sounds = state->GetGlobal("AUDIO");
    if (sounds.IsTable()) {
      m_Sting = script::ScriptHelper::GetTableString(sounds, "Sting", "");
      m_Music = script::ScriptHelper::GetTableString(sounds, "Music", "");
    }
  }
  LuaPlus::LuaState::Destroy(state);
  return true;
}

void CreditState::ResetEntries() {
  const size_t n = m_Entries.size();
  for (size_t i = 0; i < n; ++i) {
    math::Counter& timer = m_Entries[i]->m_Timer;
    // Spaces the timers evenly over one cycle: with 7 seconds and 4 widgets they start with 0,
    // 1.75, 3.5 and 5.25 seconds remaining. Without widgets the loop never runs, so n is never a
    // zero divisor.
    timer.m_Remaining = timer.m_Duration * static_cast<float>(i) / static_cast<float>(n);
    ShowNextEntry(static_cast<int32_t>(i));
  }
  if (m_TimeWidget) m_TimeWidget->SetText(GetTimePlayedText());
}

void CreditState::ShowNextEntry(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_Entries.size()) return;
  CreditEntry* entry = m_Entries[static_cast<size_t>(index)].get();
  // With no lines loaded the cursor is already at the end, and the widgets keep their text.
  if (!entry->m_Widget || m_NextLine >= static_cast<int32_t>(m_Lines.size())) return;
  const CreditLine& line = m_Lines[static_cast<size_t>(m_NextLine)];
  entry->m_Widget->SetText(line.m_Text);
  FormatEntry(entry, line.m_Style);
  // With 30 lines, showing the last one moves the cursor to 30: the cycle is counted and this
  // widget is remembered. The hook runs before the cursor returns to 0, so it still sees 30 from
  // GetNextLine.
  if (++m_NextLine >= static_cast<int32_t>(m_Lines.size())) {
    ++m_Cycles;
    m_LastEntry = entry;
    OnLastLineShown();
    m_NextLine = 0;
  }
}

void CreditState::FormatEntry(CreditEntry* entry, int32_t style) {
  if (!entry || !entry->m_Widget || style < 0 || style >= eStyle::Count) {
    KL3_LOG(MSG_FATAL, kAssert);
    return;
  }
  ui::UIWidget* widget = entry->m_Widget;
  const CreditStyle& s = m_Styles[style];
  // A style's scale and colour count only together with a font. Without one the widget keeps its
  // font and scale and just gets a fixed colour.
  if (s.m_Font.empty()) {
    // Headers stand out in pale yellow when no font says otherwise.
    if (style == eStyle::Default) widget->SetTextColorF(1.0f, 1.0f, 1.0f, 1.0f);
    else widget->SetTextColorF(1.0f, 1.0f, 0.5f, 1.0f);
    return;
  }
  widget->SetFont(s.m_Font);
  widget->SetFontScale(m_FontScale * s.m_Scale);
  widget->SetTextColorF(s.m_Color[0], s.m_Color[1], s.m_Color[2], s.m_Color[3]);
}

bool CreditState::Tick(float dt) {
  UIState::Tick(dt);
  // The timers are not stepped while the screenshot tool is open, so the text stands still.
  if (IsScreenshotToolOpen()) return true;
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    CreditEntry* entry = m_Entries[i].get();
    math::Counter& timer = entry->m_Timer;
    timer.Step(dt);
    if (timer.m_Remaining < 0.0f) {
      // The final line has finished its trip. This comes before ShowNextEntry, which can set
      // m_LastEntry to the same widget again, as with a one-line list; clearing it afterwards
      // would lose that mark.
      if (entry == m_LastEntry) {
        OnCreditsEnded();
        m_LastEntry = nullptr;
      }
      timer.m_Remaining = timer.m_Duration;
      ShowNextEntry(static_cast<int32_t>(i));
    }
    if (!entry->m_Widget) continue;
    const float p = timer.GetProgress();
    // x stays as the layout set it, and y runs from start to end offset: from 1.0 to -0.25, a
    // progress of 0.5 gives 0.375.
    entry->m_Widget->SetPosition(
        math::Vec2(entry->m_Widget->GetPosition().x, m_StartOffset + p * (m_EndOffset - m_StartOffset)));
  }
  return true;
}
