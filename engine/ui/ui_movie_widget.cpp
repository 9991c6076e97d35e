/*
 * Plays a video clip inside a widget. SetClip opens the stream and readies its first frame, Tick
 * advances it, and Render draws it with the children on top. These steps share m_Stream, which
 * this widget owns and which is null whenever no clip is open. A clip that ends without restarting
 * fires ClipEnded and then loses its stream, so from then on nothing about it is saved.
 */
#include "engine/render/graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_small_widgets.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

// How long a new clip may take to show its first frame.
constexpr int32_t kWaitMilliseconds = 10;
constexpr int32_t kWaitTries = 25;

}  // namespace

UIMovieWidget::UIMovieWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Movie;
}

UIMovieWidget::~UIMovieWidget() { DeleteStream(); }

void UIMovieWidget::DeleteStream() {
  delete m_Stream;
  m_Stream = nullptr;
}

bool UIMovieWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  const std::string clip = helper::GetTableString(table, "Clip", "");
  const bool looping = helper::GetTableBool(table, "Looping", true);
  SetClip(clip);
  // Looping is a setting of the stream, so it can be applied only after SetClip has made one.
  if (m_Stream) m_Stream->ResetRange(looping);
  return true;
}

bool UIMovieWidget::SetClip(const std::string& name) {
  // The old stream goes first, so an empty name or a failed open leaves the widget without a clip.
  DeleteStream();
  Graphics* graphics = Graphics::Instance();
  if (!graphics || name.empty()) return false;
  m_Stream = graphics->CreateTheoraStream(name);
  if (!m_Stream) return false;
  m_ClipName = name;
  m_Stream->WaitForFrame(kWaitMilliseconds, kWaitTries);
  m_Stream->Tick();
  FitVideo();
  return true;
}

void UIMovieWidget::FitVideo() { m_Fit = ui::FitVideo(m_Stream, m_Size); }

bool UIMovieWidget::Tick(float dt) {
  UIWidget::Tick(dt);
  if (!m_Stream) return true;
  m_Stream->Tick();
  // A clip that does not loop goes once it has finished (the ending frame is
  // not cut short on the first tick).
  if (m_Stream && m_Stream->IsFinished()) {
    FireEvent(eWidgetEvent::ClipEnded);
    // The pointer is tested again because a ClipEnded handler can call SetClip, which deletes the
    // stream and may leave none.
    if (m_Stream && !m_Stream->GetAutoRestart()) DeleteStream();
  }
  return true;
}

bool UIMovieWidget::Render(bool force) {
  if (!force && (!m_Visible || m_Manager->GetDraggedWidget() == this)) return false;
  DrawVideoFrame(m_Stream, m_Fit, m_Position, m_RenderOffset, m_RenderScale, m_Color);
  RenderChildren(false);
  return true;
}

UIWidget* UIMovieWidget::CreateNew() {
  auto* w = new UIMovieWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  return w;
}

bool UIMovieWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  if (m_Stream) {
    w.WriteString("Clip", m_ClipName);
    w.WriteInt("Looping", m_Stream->GetAutoRestart() ? 1 : 0);
  }
  return true;
}

}  // namespace ui
