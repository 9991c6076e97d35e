/*
 * Stateless helpers that the collector's-edition screens call on their popups. A gallery binds the
 * exit button, prepares its list, adds items and may then jump to one; Release detaches the list
 * before a screen is deleted. The popup, list and widget helpers return early on null, so callers
 * can pass on the result of a failed lookup.
 */
#include "demos/bms/cutscene/ce_gallery.h"

#include "demos/bms/base/utils.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"

namespace KL3CEGallery {

ui::UIScrollList* PrepareList(gameflow::UIPopup* popup, ui::UIScrollList::ItemHandler draw,
                              ui::UIScrollList::ItemHandler click, void* handlerData) {
  if (!popup || !popup->m_Root) return nullptr;
  auto* list = dynamic_cast<ui::UIScrollList*>(popup->m_Root->FindChild(kListName));
  if (!list) return nullptr;
  list->SetItemHandler(ui::eScrollListEvent::ItemBind, draw, handlerData);
  // A null click handler is still set, so it replaces one left by an earlier use.
  list->SetItemHandler(ui::eScrollListEvent::ItemSelect, click, click ? handlerData : nullptr);
  list->Clear();
  return list;
}

void JumpTo(ui::UIScrollList* list, const void* data) {
  if (!list) return;
  // No columns means no layout yet; a tick of zero seconds makes one without time passing.
  if (list->GetColumnCount() == 0) list->Tick(0.0f);
  list->ScrollToOffset(math::Vec2(0.0f, 0.0f), false, true, 1.0f, 1.0f);
  if (data) {
    list->ScrollToItemData(data, true);
  } else if (list->GetItemCount() > 0) {
    list->ScrollToItem(0, true);
  }
}

void BindExit(gameflow::UIPopup* popup, const ui::UIWidget::EventHandler& handler) {
  if (popup) popup->SetEventHandler("exit_btn", ui::eWidgetEvent::LmbRelease, handler);
}

void SetItemImage(ui::UIWidget* widget, const std::string& image) {
  if (!widget) return;
  for (int32_t state = 0; state < 3; ++state) widget->SetStateImage(state, image);
}

void Release(gameflow::UIPopup* popup) {
  // A screen may hold its pointer after the popup has gone, so the manager is asked about it
  // before m_Root is read.
  if (!popup || !gameflow::UIPopupManager::Instance().Contains(popup) || !popup->m_Root) return;
  if (auto* list = dynamic_cast<ui::UIScrollList*>(popup->m_Root->FindChild(kListName))) {
    // Clears each kind of event, so it does not matter which ones the screen had bound.
    for (int32_t event = 0; event < ui::eScrollListEvent::Count; ++event) list->SetItemHandler(event, nullptr, nullptr);
  }
  KL3Utils::ClosePopup(popup);
}

void ShowMessage(const std::u16string& text) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  popups.StartPrompt(u"", text, lang::StrMan::Instance().GetTextOr("OK_TXT", "OK"), {}, false, true, true);
}

}  // namespace KL3CEGallery
