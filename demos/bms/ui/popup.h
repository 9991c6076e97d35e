#pragma once
// The game's yes/no questions: the popup "Yesno" with no heading and no
// picture, the texts and labels as given. Either handler may be null; the
// popup closes after either answer.

#include <string>

#include "engine/gameflow/ui_popup_manager.h"

namespace gameflow {
class UIPopup;
}

namespace KL3Popup {

using Handler = gameflow::UIPopupManager::Handler;

// Null when the popup manager cannot show the popup.
gameflow::UIPopup* ShowMessage(const std::u16string& text, const Handler& yes, const Handler& no,
                               const std::u16string& yesLabel, const std::u16string& noLabel, bool immediate,
                               bool makeTop, const std::string& popupName = "Yesno");
// The same with UTF-8 texts.
gameflow::UIPopup* ShowYesNo(const std::string& text, const Handler& yes, const Handler& no,
                             const std::string& yesLabel, const std::string& noLabel, bool immediate, bool makeTop);

}  // namespace KL3Popup
