#pragma once
// The language select screen: the game's eighteen languages as buttons, each
// with an icon that is bright for the language in use and dimmed for the
// others. A press switches the texts at once and keeps the choice in the
// traveller's profile; accept and close only close.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/ui/ui_base.h"

namespace ui {
class UIWidget;
}

class KL3SelectLanguageUI : public KL3UIBase {
 public:
  struct Entry {
    ui::UIWidget* m_Button = nullptr;  // the panel's
    ui::UIWidget* m_Icon = nullptr;    // the panel's
    std::string m_Language;
    std::string m_WidgetName;
  };
  struct Choice {
    const char* m_WidgetName;
    const char* m_Language;
  };
  static constexpr int32_t kEntryCount = 18;
  // The Brazilian entry has a name of its own so that both Portuguese ones can be chosen.
  static constexpr Choice kChoices[kEntryCount] = {
      {"portuguese", "portuguese"},
      {"DUTCH", "dutch"},
      {"ENGLISH", "english"},
      {"FRENCH", "french"},
      {"GERMAN", "german"},
      {"ITALIAN", "italian"},
      {"SPANISH", "spanish"},
      {"PORTUGUESE_BR", "brazilian_portuguese"},
      {"filipino_tagalog", "tagalog"},
      {"filipino_bisaya", "bisaya"},
      {"thai", "thai"},
      {"indonesian", "indonesian"},
      {"malay", "malay"},
      {"vietnamese", "vietnamese"},
      {"chinese_simplified", "chinese_simplified"},
      {"chinese_traditional", "chinese_traditional"},
      {"japanese", "japanese"},
      {"korean", "korean"},
  };

  KL3SelectLanguageUI() = default;
  // Closes the popup.
  ~KL3SelectLanguageUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void OnClickedOutside() override { Close(); }
  void Show();
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);
  // Makes the entries when there are none and colours the icons.
  void RefreshEntries();
  void OnLanguageChosen(int32_t event, ui::UIWidget* sender);

  const std::vector<Entry>& GetEntries() const { return m_Entries; }
  ui::UIWidget* GetAcceptButton() const { return m_Accept; }

 private:
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  ui::UIWidget* m_Accept = nullptr;
  std::vector<Entry> m_Entries;
};
