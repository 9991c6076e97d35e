#pragma once
// The widget helpers the screens share (ui/utils_ui.cpp). The popup helpers
// are in base/utils.h, where the notification manager closes its popup.

#include <memory>
#include <string>

class KL3SideMenuStore;
namespace ui {
class UIWidget;
}

namespace KL3Utils {

// White at alpha 0.3 when faded, opaque white otherwise, on the widget and
// its text, and with children on each descendant once.
void SetWidgetFaded(ui::UIWidget* widget, bool faded, bool withChildren);
// Shows or hides the widget through its Show and Hide; nothing for null.
void ShowWidget(ui::UIWidget* widget, bool on);
// Sets the widget's visible flag only; nothing for null.
void SetShown(ui::UIWidget* widget, bool on);
// The panel's child of that name when it is a video widget.
ui::UIWidget* FindVideoWidget(ui::UIWidget* panel, const std::string& name);
void SetAllStateImages(ui::UIWidget* widget, const std::string& image);
bool IsAnyMouseButtonDown();
// A new store screen for a side menu to own, made through the store's port.
std::unique_ptr<KL3SideMenuStore> MakeSideMenuStore();

}  // namespace KL3Utils
