/*
 * Small widget helpers shared by the screens, plus a mouse query and the call that gets a side
 * menu's store from its port. The helpers that change or look up a widget accept null and then do
 * nothing or return null, so callers can pass on the result of a failed lookup.
 */
#include "demos/bms/ui/utils_ui.h"

#include <vector>

#include "demos/bms/ui/side_menu_store.h"
#include "engine/input/mouse.h"
#include "engine/ui/ui_widget.h"

namespace KL3Utils {

std::unique_ptr<KL3SideMenuStore> MakeSideMenuStore() { return KL3SideMenuStorePort::Get()->MakeSideMenuStore(); }

void SetShown(ui::UIWidget* widget, bool on) {
  if (widget) widget->SetVisible(on);
}

void SetWidgetFaded(ui::UIWidget* widget, bool faded, bool withChildren) {
  if (!widget) return;
  const float alpha = faded ? 0.3f : 1.0f;
  const auto fade = [alpha](ui::UIWidget* w) {
    w->SetColorF(1.0f, 1.0f, 1.0f, alpha);
    w->SetTextColorF(1.0f, 1.0f, 1.0f, alpha);
  };
  fade(widget);
  if (!withChildren) return;
  std::vector<ui::UIWidget*> all;
  // The list already holds the nested descendants, so the loop fades each one directly and must
  // not recurse.
  widget->CollectChildren(all, true);
  for (ui::UIWidget* child : all) fade(child);
}

ui::UIWidget* FindVideoWidget(ui::UIWidget* panel, const std::string& name) {
  ui::UIWidget* child = panel ? panel->FindChild(name) : nullptr;
  // A child of the right name but another widget kind gives null, just like a missing one.
  return child && child->GetType() == ui::eWidgetKind::Video ? child : nullptr;
}

void ShowWidget(ui::UIWidget* widget, bool on) {
  if (!widget) return;
  if (on)
    widget->Show();
  else
    widget->Hide();
}

void SetAllStateImages(ui::UIWidget* widget, const std::string& image) {
  if (!widget) return;
  for (int32_t state = 0; state < 3; ++state) widget->SetStateImage(state, image);
}

bool IsAnyMouseButtonDown() {
  const input::Mouse& mouse = input::Mouse::Instance();
  // A button held on one mouse is enough, whichever mouse it is.
  for (const input::MouseInfo& m : mouse.m_Mice) {
    for (const input::ButtonState& b : m.m_Buttons) {
      if (b.m_Down) return true;
    }
  }
  return false;
}

}  // namespace KL3Utils
