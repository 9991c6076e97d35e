/*
 * Plays a list of clips through a single stream that Tick creates on demand. SelectStream only
 * notes the wanted index; the next Tick drops the running stream and starts that entry, and
 * StartStream reports the start through an event. m_Current names the entry that is playing or due
 * next, and the random bag holds the indices not yet played in this cycle. UpdateLayout caches the
 * placement of the picture, which OnPostRender reuses until the widget's size changes.
 */
#include "engine/ui/ui_streamwidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/video_fit.h"
#include "engine/util/string_utils.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

// How long a new or switched stream may take to show its first frame.
constexpr int32_t kWaitMilliseconds = 10;
constexpr int32_t kWaitTries = 25;
constexpr int32_t kTriangleList = 3;

}  // namespace

UIStreamWidget::UIStreamWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Stream;
}

UIStreamWidget::~UIStreamWidget() { DeleteStream(); }

// Callers need no null check. The pointer must be reset, because Tick takes a null stream as the
// sign to start the next clip.
void UIStreamWidget::DeleteStream() {
  delete m_Stream;
  m_Stream = nullptr;
}

// A lone clip loops by itself; with more, each end moves the list on.
void UIStreamWidget::UpdateAutoRestart() {
  // Depends on the entry count, so it runs again after entries are added or removed and after a
  // stream is made: one entry passes true, two pass false.
  if (m_Stream) m_Stream->ResetRange(m_Entries.size() < 2);
}

bool UIStreamWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  m_Random = helper::GetTableBool(table, "RandomStream", false);
  const LuaPlus::LuaObject streams = helper::GetTableObject(table, "Streams");
  if (streams.IsTable()) {
    for (int i = 1, n = streams.GetN(); i <= n; ++i) {
      const LuaPlus::LuaObject entry = streams.RawGetByIndex(i);
      if (entry.IsString()) AddStream(entry.GetString(), nullptr);
    }
  }
  m_RandomBag.clear();
  m_LayoutSizeUsed = m_Size;
  // With -1 as current entry, Tick raises the index to 0, so playback in list order opens with the
  // first entry.
  m_Current = m_Wanted = -1;
  return true;
}

bool UIStreamWidget::SaveExtra(script::WriteLua& w) {
  // Written only when set, since Load takes a missing value as false.
  if (m_Random) w.WriteInt("RandomStream", 1);
  w.BeginTable("Streams");
  for (const Entry& e : m_Entries) w.WriteLine("%s,", script::WriteLua::QuoteString(e.m_Name).c_str());
  w.EndTable(true);
  return UIWidget::SaveExtra(w);
}

// The copy shares no stream with this widget; its own is made by its first Tick that finds it
// shown. Tags are copied as plain pointers.
UIWidget* UIStreamWidget::CreateNew() {
  auto* w = new UIStreamWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_Entries = m_Entries;
  w->m_Current = m_Current;
  w->m_Random = m_Random;
  return w;
}

void UIStreamWidget::AddStream(const std::string& name, void* tag) {
  if (name.empty()) return;
  m_Entries.push_back(Entry{name, tag});
  UpdateAutoRestart();
}

void UIStreamWidget::RemoveStream(const std::string& name) {
  if (name.empty()) return;
  // Runs backwards so that erasing does not shift the indices still to be visited. Every entry of
  // that name goes, whatever its letter case.
  for (size_t i = m_Entries.size(); i-- > 0;) {
    if (!util::EqualsIgnoreCase(m_Entries[i].m_Name, name)) continue;
    if (static_cast<int32_t>(i) == m_Current) DeleteStream();
    m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
  UpdateAutoRestart();
  const int32_t n = static_cast<int32_t>(m_Entries.size());
  if (n == 0) m_Current = -1;
  else if (m_Current >= n) m_Current = n - 1;
}

void UIStreamWidget::ClearStream() {
  DeleteStream();
  m_Entries.clear();
  m_Current = m_Wanted = -1;
  m_RandomBag.clear();
}

void UIStreamWidget::SelectStream(int32_t index) {
  // Choosing the current entry does not restart it, and an index out of range is ignored.
  if (index != m_Current && index >= 0 && index < static_cast<int32_t>(m_Entries.size())) m_Wanted = index;
}

bool UIStreamWidget::StartStream(int32_t entry) {
  DeleteStream();
  if (entry < 0 || entry >= static_cast<int32_t>(m_Entries.size())) return false;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return false;
  m_Stream = graphics->CreateTheoraStream(m_Entries[static_cast<size_t>(entry)].m_Name);
  if (!m_Stream) return false;
  m_Stream->WaitForFrame(kWaitMilliseconds, kWaitTries);
  // Stays paused until a Tick with a positive time step releases it.
  m_Stream->SetPaused(true);
  UpdateAutoRestart();
  m_Stream->Tick();
  UpdateLayout();
  FireEvent(eWidgetEvent::ClipStarted);
  // Lets Tick fire ClipEnded once for this clip; a finished stream that stays in place does not
  // report its end again.
  m_ClipRunning = true;
  return true;
}

int32_t UIStreamWidget::PickRandom(bool keep) {
  const int32_t n = static_cast<int32_t>(m_Entries.size());
  if (n == 0) return -1;
  bool refilled = false;
  // The bag is filled in ascending order and erasing keeps that order, so its last index is the
  // largest. Checking it alone shows whether the list has shrunk below any index in the bag.
  // Entries added during a cycle join at the next refill.
  if (m_RandomBag.empty() || m_RandomBag.back() < 0 || m_RandomBag.back() >= n) {
    m_RandomBag.clear();
    for (int32_t i = 0; i < n; ++i) m_RandomBag.push_back(i);
    refilled = true;
  }
  const size_t size = m_RandomBag.size();
  size_t slot = static_cast<size_t>(std::rand()) % size;
  // A new cycle does not open with the clip that closed the last one.
  if (refilled && size >= 2 && m_RandomBag[slot] == m_Current) slot = (slot + 1) % size;
  const int32_t chosen = m_RandomBag[slot];
  if (!keep) m_RandomBag.erase(m_RandomBag.begin() + static_cast<std::ptrdiff_t>(slot));
  return chosen;
}

bool UIStreamWidget::Tick(float dt) {
  if (!UIWidget::Tick(dt)) return false;
  if (m_Stream) {
    m_Stream->SetPaused(!(dt > 0.0f));
    m_Stream->Tick();
    const bool ended = m_Stream->IsFinished();
    if (ended || m_Wanted >= 0) {
      if (m_ClipRunning) {
        FireEvent(eWidgetEvent::ClipEnded);
        m_ClipRunning = false;
      }
      const int32_t n = static_cast<int32_t>(m_Entries.size());
      if (n >= 2) {
        // In random mode m_Current keeps the clip just played, because PickRandom compares against
        // it after a refill.
        if (!m_Random && m_Wanted < 0) m_Current = (m_Current + 1) % n;
        if (!ended) m_Stream->WaitForFrame(kWaitMilliseconds, kWaitTries);
        DeleteStream();
      }
    }
  }
  if (m_Stream) return true;
  // A choice made while hidden stays in m_Wanted until the widget is shown.
  if (m_Entries.empty() || !IsShownInTree()) return true;
  const int32_t n = static_cast<int32_t>(m_Entries.size());
  int32_t entry;
  // The list may have shrunk since the choice was made, so the index is checked again.
  if (m_Wanted >= 0) entry = m_Wanted < n ? m_Wanted : 0;
  else if (m_Random) entry = PickRandom(false);
  else entry = m_Current;
  // Left set, it would make the next Tick drop the new stream as if another switch were due.
  m_Wanted = -1;
  m_Current = std::max(entry, 0);
  // Ends because each failure removes at least one entry; AddStream refuses empty names, which
  // RemoveStream would ignore. After a removal m_Current points at the entry that moved up, or at
  // the last one.
  while (!m_Entries.empty()) {
    if (StartStream(m_Current)) break;
    // A clip that cannot be made leaves the list; the next one is tried now.
    RemoveStream(m_Entries[static_cast<size_t>(m_Current)].m_Name);
  }
  return true;
}

void UIStreamWidget::UpdateLayout() {
  const VideoFit fit = FitVideo(m_Stream, m_Size);
  m_TexMin = fit.m_TexMin;
  m_TexMax = fit.m_TexMax;
  m_DrawOffset = fit.m_DrawOffset;
  m_DrawSize = fit.m_DrawSize;
  // Remembers the size this fit was made for, so that OnPostRender can tell when it is out of
  // date.
  m_LayoutSizeUsed = m_Size;
}

void UIStreamWidget::OnVisibilityChanged(UIWidget* widget) {
  if (!IsShownInTree()) DeleteStream();
  UIWidget::OnVisibilityChanged(widget);
}

void UIStreamWidget::OnPostRender() {
  if (!m_Stream || !m_Stream->HasFrame()) return;
  if (m_Size.x != m_LayoutSizeUsed.x || m_Size.y != m_LayoutSizeUsed.y) UpdateLayout();
  DrawVideoFrame(m_Stream, VideoFit{m_TexMin, m_TexMax, m_DrawOffset, m_DrawSize}, m_Position, m_RenderOffset,
                 m_RenderScale, m_Color);
}

}  // namespace ui
