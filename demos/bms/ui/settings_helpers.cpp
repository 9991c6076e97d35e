/*
 * Gives settings screens null-tolerant access to check boxes and a simple message prompt;
 * SetChecked and IsChecked both rely on AsCheckBox to filter the widget.
 */
#include "demos/bms/ui/settings_helpers.h"

#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_widget.h"

namespace KL3Settings {

ui::UICheckBox* AsCheckBox(ui::UIWidget* widget) {
  // The kind is compared first because static_cast checks nothing at run time.
  return widget && widget->GetType() == ui::eWidgetKind::CheckBox ? static_cast<ui::UICheckBox*>(widget) : nullptr;
}

void SetChecked(ui::UIWidget* widget, bool on) {
  if (ui::UICheckBox* box = AsCheckBox(widget)) box->SetChecked(on);
}

// False also stands for a null widget or one of another kind.
bool IsChecked(ui::UIWidget* widget) {
  ui::UICheckBox* box = AsCheckBox(widget);
  return box && box->IsChecked();
}

void ShowMessage(const std::string& title, const std::string& text, const std::string& button) {
  const lang::StrMan& texts = lang::StrMan::Instance();
  // An empty key skips the lookup and gives empty text.
  const auto shown = [&texts](const std::string& key) { return key.empty() ? std::u16string() : texts.GetTextOr(key, key); };
  gameflow::UIPopupManager::Instance().StartPrompt(shown(title), shown(text), shown(button),
                                                   ui::UIWidget::EventHandler(), false, true, false);
}

}  // namespace KL3Settings
