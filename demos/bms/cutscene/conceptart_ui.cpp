/*
 * Shows concept art as a list of thumbnails and, on a click, as larger pictures in a viewer. Both
 * screens put the ConceptArtInfo pointers of ConceptArtData straight into their lists, so the
 * clicked pointer also finds the picture in the viewer. The gallery refills its list at each
 * opening, while the viewer adds only what its list lacks.
 */
#include "demos/bms/cutscene/conceptart_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/cutscene/bonus_menu.h"
#include "demos/bms/cutscene/ce_gallery.h"
#include "demos/bms/gamedata/ce_data.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_scroll_list.h"

void KL3CEConceptArtUI::Show(ConceptArtInfo* /*item*/) {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup || !m_Popup->m_Root) return;
  KL3CEGallery::BindExit(m_Popup, ui::UIWidget::EventHandler(this, &KL3CEConceptArtUI::OnExit));
  m_List = KL3CEGallery::PrepareList(m_Popup, &DrawItem, &ClickItem, this);
  if (!m_List) return;
  const ConceptArtData& data = ConceptArtData::Instance();
  for (int32_t i = 0; i < data.GetCount(); ++i) {
    ConceptArtInfo* info = data.GetInfo(i);
    // A locked picture is listed only if it has a locked icon. No release function is passed,
    // because the infos belong to ConceptArtData.
    if (IsItemUnlocked(info) || !info->m_IconLocked.empty()) m_List->AddItem(info, -1, nullptr);
  }
  KL3CEGallery::JumpTo(m_List, nullptr);
}

void KL3CEConceptArtUI::OnExit(int32_t, ui::UIWidget*) { KL3Utils::ClosePopup(m_Popup); }

void KL3CEConceptArtUI::DrawItem(ui::UIScrollList*, ui::UIWidget* widget, void* item, void*) {
  if (const auto* info = static_cast<const ConceptArtInfo*>(item)) KL3CEGallery::SetItemImage(widget, info->m_Icon);
}

void KL3CEConceptArtUI::ClickItem(ui::UIScrollList*, ui::UIWidget*, void* item, void* self) {
  auto* gallery = static_cast<KL3CEConceptArtUI*>(self);
  auto* info = static_cast<ConceptArtInfo*>(item);
  // The viewer is reached through the bonus menu, which owns both screens. A locked picture
  // ignores the click.
  if (gallery->IsItemUnlocked(info)) gallery->m_Owner.GetConceptArtViewer()->Show(info);
}

// Hides the gallery's Show instead of overriding it, as neither is virtual; a call through a
// KL3CEConceptArtUI pointer would open the gallery popup.
void KL3CEConceptArtPopupUI::Show(ConceptArtInfo* item) {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup || !m_Popup->m_Root) return;
  // OnExit is the base's, but it closes this object's m_Popup, so only the viewer goes away.
  KL3CEGallery::BindExit(m_Popup, ui::UIWidget::EventHandler(static_cast<KL3CEConceptArtUI*>(this), &KL3CEConceptArtUI::OnExit));
  // Looked up here because PrepareList would empty the list.
  m_List = dynamic_cast<ui::UIScrollList*>(m_Popup->m_Root->FindChild(KL3CEGallery::kListName));
  if (!m_List) return;
  m_List->SetItemHandler(ui::eScrollListEvent::ItemBind, &DrawItem, this);
  m_List->SetControlWidget(ui::eScrollListControl::HorzNextBtn, m_Popup->GetWidget("next_btn"));
  m_List->SetControlWidget(ui::eScrollListControl::HorzPrevBtn, m_Popup->GetWidget("rev_btn"));
  // The list keeps the items of an earlier opening and refuses repeats.
  for (ConceptArtInfo* info : ConceptArtData::Instance().GetList()) {
    if (IsItemUnlocked(info) && !m_List->HasItemData(info)) m_List->AddItem(info, -1, nullptr);
  }
  KL3CEGallery::JumpTo(m_List, item);
}

void KL3CEConceptArtPopupUI::DrawItem(ui::UIScrollList*, ui::UIWidget* widget, void* item, void*) {
  if (const auto* info = static_cast<const ConceptArtInfo*>(item)) KL3CEGallery::SetItemImage(widget, info->m_Preview);
}
