/*
 * Packs the texts, labels, handlers and flags of a yes/no question into one request and hands it
 * to the popup manager. The UTF-8 variant widens its strings and goes through the wide one, so the
 * request is built in a single place.
 */
#include "demos/bms/ui/popup.h"

#include "engine/util/utf8.h"

namespace KL3Popup {

gameflow::UIPopup* ShowMessage(const std::u16string& text, const Handler& yes, const Handler& no,
                               const std::u16string& yesLabel, const std::u16string& noLabel, bool immediate,
                               bool makeTop, const std::string& popupName) {
  gameflow::UIPopupManager::YesNoRequest request;
  request.m_Text = text;
  request.m_Yes = yes;
  request.m_No = no;
  request.m_YesLabel = yesLabel;
  request.m_NoLabel = noLabel;
  request.m_Immediate = immediate;
  request.m_MakeTop = makeTop;
  request.m_PopupName = popupName;
  return gameflow::UIPopupManager::Instance().StartYesNo(request);
}

gameflow::UIPopup* ShowYesNo(const std::string& text, const Handler& yes, const Handler& no,
                             const std::string& yesLabel, const std::string& noLabel, bool immediate, bool makeTop) {
  // The popup name is fixed here; a caller needing another popup has to use ShowMessage.
  return ShowMessage(util::Utf8ToWide(text), yes, no, util::Utf8ToWide(yesLabel), util::Utf8ToWide(noLabel),
                     immediate, makeTop, "Yesno");
}

}  // namespace KL3Popup
