/*
 * Offers the languages in a popup and applies the pressed one at once. Show empties the entries
 * and RefreshEntries rebuilds them from kChoices, ties each to its button and icon and marks the
 * language in use. A press arrives in OnLanguageChosen, which finds the entry by its button,
 * switches the language and runs RefreshEntries again for the icons.
 */
#include "demos/bms/menus/language_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/save/save.h"
#include "engine/app/game_rms.h"
#include "engine/app/game_script.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/hash.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

// Returns a copy, so that the fallback name can be handed out the same way as the configured one.
std::string ScreenName() {
  const std::string& name = KL3Utils::GetLanguageScreen();
  return name.empty() ? std::string("language") : name;
}

}  // namespace

KL3SelectLanguageUI::~KL3SelectLanguageUI() { Close(); }

void KL3SelectLanguageUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(ScreenName(), 0, 0, false, false);
  // Emptied before the popup is tested, so that no entry keeps widgets of an earlier panel when
  // the popup cannot show.
  m_Entries.clear();
  m_Accept = nullptr;
  if (!m_Popup || !m_Popup->m_Root) return;
  m_Popup->SetEventHandler("close_btn", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3SelectLanguageUI::Close));
  m_Popup->SetEventHandler("accept_btn", ui::eWidgetEvent::LmbRelease, Handler(this, &KL3SelectLanguageUI::Close));
  m_Accept = m_Popup->m_Root->FindChild("accept_btn");
  RefreshEntries();
}

// With the pointer dropped, GetPopup gives null after closing and RefreshEntries no longer looks
// into the panel.
void KL3SelectLanguageUI::Close(int32_t, ui::UIWidget*) {
  KL3Utils::ClosePopup(m_Popup);
  m_Popup = nullptr;
}

void KL3SelectLanguageUI::RefreshEntries() {
  if (m_Entries.empty()) {
    for (const Choice& choice : kChoices) {
      Entry entry;
      entry.m_Language = choice.m_Language;
      entry.m_WidgetName = choice.m_WidgetName;
      m_Entries.push_back(entry);
    }
  }
  GameRMS* store = GameRMS::Instance();
  const uint32_t current = util::HashString(store ? store->GetLanguage() : "", false);
  ui::UIWidget* root = m_Popup ? m_Popup->m_Root : nullptr;
  for (Entry& entry : m_Entries) {
    // The widgets are looked up again at each refresh; the icon of "thai" is "thai_icon". An entry
    // that lacks either one is passed over, with no colour and no handler set.
    entry.m_Button = root ? root->FindChild(entry.m_WidgetName) : nullptr;
    entry.m_Icon = root ? root->FindChild(entry.m_WidgetName + "_icon") : nullptr;
    if (!entry.m_Button || !entry.m_Icon) continue;
    if (util::HashString(entry.m_Language, false) == current) {
      entry.m_Icon->SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
      entry.m_Icon->SetColorF(0.35f, 0.35f, 0.35f, 1.0f);
    }
    entry.m_Button->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3SelectLanguageUI::OnLanguageChosen));
  }
}

void KL3SelectLanguageUI::OnLanguageChosen(int32_t, ui::UIWidget* sender) {
  // The pressed button's own entry; a button of an entry that was skipped has none.
  const Entry* chosen = nullptr;
  for (const Entry& entry : m_Entries) {
    if (sender && entry.m_Button == sender && entry.m_Icon) chosen = &entry;
  }
  if (!chosen) return;
  const std::string language = chosen->m_Language;
  // Without a current save the language still switches, but no profile keeps the choice.
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetLanguageOverride(language);
  // Before the application exists a plain script object does the switch: it keeps no data.
  GameScript plain;
  GameScript* script = GameScript::Instance();
  (script ? script : &plain)->SetupLanguage(language, "");
  // Every panel shows the new language at once, this screen and the ones below it.
  ui::UIManager::Instance().RefreshAllText();
  // Has to follow the switch, because RefreshEntries reads the language in use from the store.
  RefreshEntries();
  KL3Utils::RefreshMenuBranding();
}
