#pragma once
// What the settings screens share, kept with the shared screen pieces so the
// switches and the social screens below the menus reach it too.

#include <string>

namespace ui {
class UICheckBox;
class UIWidget;
}  // namespace ui

namespace KL3Settings {
// The message prompt with one button and no callback; each text is a key of
// the string table or, when the table lacks it, shown as it stands.
void ShowMessage(const std::string& title, const std::string& text, const std::string& button);
// The widget when it is a check box, else null.
ui::UICheckBox* AsCheckBox(ui::UIWidget* widget);
// Nothing for a widget that is no check box.
void SetChecked(ui::UIWidget* widget, bool on);
bool IsChecked(ui::UIWidget* widget);
}  // namespace KL3Settings
