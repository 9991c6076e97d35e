#pragma once
// What the collector's-edition screens share: the popup's "scroll_list"
// made ready for a new filling, the list's jump back to its start, the exit
// button, and the message box with one OK button.

#include <string>

#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"

namespace gameflow {
class UIPopup;
}

namespace KL3CEGallery {

constexpr const char* kListName = "scroll_list";

// The popup's list with its draw handler (and click handler, unless null)
// bound and its items removed; null when the popup has no such list.
ui::UIScrollList* PrepareList(gameflow::UIPopup* popup, ui::UIScrollList::ItemHandler draw,
                              ui::UIScrollList::ItemHandler click, void* handlerData);
// Back to the start at once, then onto the item carrying the data, or the
// first item without data. A list filled before its first frame is laid
// out first, so the jump lands on the item.
void JumpTo(ui::UIScrollList* list, const void* data);
// The popup's "exit_btn" runs the handler.
void BindExit(gameflow::UIPopup* popup, const ui::UIWidget::EventHandler& handler);
// Item pictures show the same image in all three states.
void SetItemImage(ui::UIWidget* widget, const std::string& image);
// Closes a screen's popup for good: its list stops calling the screen back
// (a closing list still draws while it animates out) and the popup hides.
void Release(gameflow::UIPopup* popup);
// A wide message with no title and an "OK_TXT" button.
void ShowMessage(const std::u16string& text);

}  // namespace KL3CEGallery
