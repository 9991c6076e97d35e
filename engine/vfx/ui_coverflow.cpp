/*
 * Keeps a row of cards in step with a horizontal scroll fraction. Load and CreateNew fill the
 * widget's settings and hand them to the strip through ApplyStripSettings. The fraction is the
 * leading value: Tick turns it into a strip position, lets the strip glide, and reports a new
 * front card. A press stores its place relative to the widget; the release compares against it and
 * either reports a tap or writes a new fraction for the next Tick to follow.
 */
#include "engine/vfx/ui_coverflow.h"

#include <algorithm>

#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/tr_sprite.h"
#include "engine/ui/ui_manager.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

constexpr int32_t kStateSpriteSlot = 5;

UIWidget* MakeCoverflow(UIWidget* parent) { return new UICoverflow(parent, std::string()); }

}  // namespace

void RegisterCoverflowWidget() { UIManager::Instance().SetWidgetMaker(eWidgetKind::Coverflow, &MakeCoverflow); }

UICoverflow::UICoverflow(UIWidget* parent, const std::string& name) : UITouchScroll(parent, name) {
  m_Kind = eWidgetKind::Coverflow;
  m_TapRadius = 4.0f * OnePixel().x;
}

// A step of 0 or less means "not set" and leaves the strip its own m_Step. Load and CreateNew both
// call this after changing the fields, since the strip holds copies.
void UICoverflow::ApplyStripSettings() {
  m_Strip.m_PartialMovement = m_PartialMovement;
  if (m_StepSize > 0.0f) m_Strip.m_Step = m_StepSize;
}

bool UICoverflow::Load(const LuaPlus::LuaObject& table) {
  UITouchScroll::Load(table);
  m_PartialMovement = helper::GetTableBool(table, "HasPartialMovement", true);
  m_ReflectionOffset = helper::GetTableVec2(table, "ReflectionOffset", math::Vec2(0.0f, 0.0f));
  m_SampleName = helper::GetTableString(table, "Sample", "");
  m_StepSize = helper::GetTableFloat(table, "StepSize", 0.0f);
  ApplyStripSettings();
  // The named widget is looked up in the next Tick rather than here, so it may be loaded after
  // this one.
  if (!m_SampleName.empty()) m_SamplePending = true;
  return true;
}

// The keys must stay the same as those Load reads, or a saved widget loses the setting.
bool UICoverflow::SaveExtra(script::WriteLua& w) {
  UITouchScroll::SaveExtra(w);
  w.WriteInt("HasPartialMovement", m_PartialMovement ? 1 : 0);
  w.WriteVec2("ReflectionOffset", m_ReflectionOffset);
  w.WriteString("Sample", m_SampleName);
  w.WriteFloat("StepSize", m_StepSize);
  return true;
}

UIWidget* UICoverflow::CreateNew() {
  auto* w = new UICoverflow(m_Parent, MakeCloneName());
  w->CopyTouchState(*this);
  w->m_PartialMovement = m_PartialMovement;
  w->m_SamplePending = m_SamplePending;
  w->m_StepSize = m_StepSize;
  w->m_ReflectionOffset = m_ReflectionOffset;
  w->m_SampleName = m_SampleName;
  // The value pointers are copied as they are, so the clone's callbacks receive the same object as
  // the original's.
  w->m_TapCallback = m_TapCallback;
  w->m_TapValue = m_TapValue;
  w->m_ChangeCallback = m_ChangeCallback;
  w->m_ChangeValue = m_ChangeValue;
  w->ApplyStripSettings();
  return w;
}

math::Vec2 UICoverflow::ToWidgetRelative(const math::Vec2& point) const {
  const math::Vec2 d = point - m_Position;
  // A widget of zero width or height gives 0 on that axis instead of a division by zero.
  return math::Vec2(m_Size.x != 0.0f ? d.x / m_Size.x : 0.0f, m_Size.y != 0.0f ? d.y / m_Size.y : 0.0f);
}

math::Vec2 UICoverflow::GetRowFraction() const { return m_List ? GetScrollFraction() : m_OwnFraction; }

// Writes both places GetRowFraction can read, so the value holds with or without a bound list.
void UICoverflow::SetRowFraction(const math::Vec2& fraction) {
  m_OwnFraction = fraction;
  SetScrollFraction(fraction);
}

void UICoverflow::SyncScrollData(bool immediate) {
  const float f = GetRowFraction().x;
  const float m = static_cast<float>(m_Strip.GetCount() - 1);
  // With 5 cards m is 4, and a fraction of 0.25 gives 0.75 * 4 = card 3. With no cards m is -1,
  // and the outer min makes the position -1.
  const float d = std::min(std::max((1.0f - f) * m, 0.0f), m);
  m_Strip.SetPosition(d, immediate);
}

bool UICoverflow::Tick(float dt) {
  m_StateImages[kStateSpriteSlot].Tick(dt);
  UIWidget::Tick(dt);
  if (!m_Pressed) m_PressTaken = false;
  if (m_SamplePending) {
    UIWidget* root = GetRoot();
    if (UIWidget* sample = root ? root->FindChildByName(m_SampleName) : nullptr) {
      m_Strip.m_CardSize = sample->GetSize();
      sample->SetVisible(false);
    }
    // Cleared even when the sample was not found: the search runs once, and a missing sample
    // leaves the card size alone.
    m_SamplePending = false;
  }
  const int32_t before = m_Strip.GetCurrentIndex();
  SyncScrollData(false);
  m_Strip.Tick(dt);
  const int32_t after = m_Strip.GetCurrentIndex();
  // The index is compared once per Tick, so a long step that passes several cards makes a single
  // call with the card it ended on.
  if (after != before && m_ChangeCallback) m_ChangeCallback(this, after, m_ChangeValue);
  return true;
}

bool UICoverflow::Render(bool force) {
  const bool shown = UITouchScroll::Render(force);
  m_Strip.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  return shown;
}

bool UICoverflow::OnMousePress(const math::Vec2& point, bool right) {
  const bool result = UITouchScroll::OnMousePress(point, right);
  // The press point is taken at the press, so a tap needs no frame in between.
  if (!right && HitTest(point)) {
    m_Pressed = true;
    m_PressTaken = true;
    m_PressPoint = ToWidgetRelative(point);
  }
  return result;
}

bool UICoverflow::OnMouseRelease(const math::Vec2& point, bool /*right*/) {
  if (!HitTest(point)) return false;
  m_Pressed = false;
  const math::Vec2 d = ToWidgetRelative(point) - m_PressPoint;
  // Squared lengths are compared, which spares a square root; a longer movement counts as a drag,
  // not a tap.
  if (d.x * d.x + d.y * d.y > m_TapRadius * m_TapRadius) return false;
  const int32_t g = m_Strip.HitTest(point);
  if (g < 0) return false;
  if (g == m_Strip.GetCurrentIndex()) {
    if (m_TapCallback) m_TapCallback(this, g, m_TapValue);
    return true;
  }
  // This target alone would not last, because the next Tick sets the position from the fraction
  // again; the fraction has to be moved as well.
  m_Strip.SetPosition(static_cast<float>(g), false);
  const int32_t n = m_Strip.GetCount();
  // With one card every tap is on the front card; the guard keeps the division sound.
  math::Vec2 fraction = GetRowFraction();
  // Inverse of SyncScrollData: card 1 of 5 gives 1 - 1/4 = 0.75, which maps back to 0.25 * 4 = 1.
  fraction.x = n > 1 ? 1.0f - static_cast<float>(g) / static_cast<float>(n - 1) : 1.0f;
  SetRowFraction(fraction);
  return true;
}

}  // namespace ui
