/*
 * Shows the wallpapers in two popups that share one list setup. The base class fills the gallery,
 * and a click there opens the viewer through m_Owner; the viewer runs the same Setup, then
 * replaces the exit and selection handling and adds its own buttons. Leaving the viewer shows the
 * gallery again. Confirming takes the wallpaper in view, chooses its image by the desktop's
 * widescreen flag and hands it to the window handler.
 */
#include "demos/bms/cutscene/wallpaper_ui.h"

#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/cutscene/bonus_menu.h"
#include "demos/bms/cutscene/ce_gallery.h"
#include "demos/bms/gamedata/ce_data.h"
#include "engine/app/game_app.h"
#include "engine/app/window_handler.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/util/utf8.h"
#include "engine/vfs/path.h"

WindowHandler* KL3CEWallpapersUI::GetWindow() {
  GameApp* app = GameApp::Instance();
  return app ? app->GetWindowHandler() : nullptr;
}

void KL3CEWallpapersUI::Show(WallpaperInfo* item) {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kGalleryPopup, 0, 0, false, false);
  Setup(item);
}

// The item is unused here: the gallery jumps with a null item. The override in the viewer calls
// this first and then jumps to the item it was given.
void KL3CEWallpapersUI::Setup(WallpaperInfo* /*item*/) {
  if (!m_Popup || !m_Popup->m_Root) return;
  m_List = KL3CEGallery::PrepareList(m_Popup, &DrawItem, &ClickItem, this);
  KL3CEGallery::BindExit(m_Popup, ui::UIWidget::EventHandler(this, &KL3CEWallpapersUI::OnExit));
  if (!m_List) return;
  const WallpaperData& data = WallpaperData::Instance();
  for (int32_t i = 0; i < data.GetCount(); ++i) {
    WallpaperInfo* info = data.GetInfo(i);
    if (IsItemListed(info)) m_List->AddItem(info, -1, nullptr);
  }
  KL3CEGallery::JumpTo(m_List, nullptr);
}

// Makes the same test as GetVariantIndex, so key and image variant agree. Without a window both
// fall back to the standard shape.
const char* KL3CEWallpapersUI::GetResolutionKey() {
  const WindowHandler* window = GetWindow();
  return window && window->m_DesktopWidescreen ? "1366_768" : "1024_768";
}

int32_t KL3CEWallpapersUI::GetVariantIndex() {
  const WindowHandler* window = GetWindow();
  return window && window->m_DesktopWidescreen ? WallpaperInfo::eVariant::Wide : WallpaperInfo::eVariant::Standard;
}

bool KL3CEWallpapersUI::IsItemUnlocked(const WallpaperInfo* /*info*/) { return true; }

// IsItemUnlocked is true for all records here, so only a null one is left out. The m_Unlock test
// counts only if an override answers false: a locked record with an empty m_Unlock would still be
// listed.
bool KL3CEWallpapersUI::IsItemListed(const WallpaperInfo* info) {
  return info && (IsItemUnlocked(info) || info->m_Unlock.empty());
}

void KL3CEWallpapersUI::DrawItem(ui::UIScrollList*, ui::UIWidget* widget, void* item, void* self) {
  const auto* info = static_cast<const WallpaperInfo*>(item);
  if (!info) return;
  // Both popups draw through this function; m_Viewer picks the preview for the viewer and the icon
  // for the gallery.
  KL3CEGallery::SetItemImage(widget, static_cast<KL3CEWallpapersUI*>(self)->m_Viewer ? info->m_Preview : info->m_Icon);
}

void KL3CEWallpapersUI::ClickItem(ui::UIScrollList*, ui::UIWidget*, void* item, void* self) {
  auto* gallery = static_cast<KL3CEWallpapersUI*>(self);
  auto* info = static_cast<WallpaperInfo*>(item);
  if (gallery->IsItemUnlocked(info)) gallery->m_Owner.GetWallpaperViewer()->Show(info);
}

void KL3CEWallpapersUI::OnExit(int32_t, ui::UIWidget*) { KL3Utils::ClosePopup(m_Popup); }

void KL3CEWallpaperPopupUI::Show(WallpaperInfo* item) {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kViewerPopup, 0, 0, false, false);
  Setup(item);
}

void KL3CEWallpaperPopupUI::Setup(WallpaperInfo* item) {
  KL3CEWallpapersUI::Setup(item);
  if (!m_Popup || !m_Popup->m_Root) return;
  // Bound after the base Setup, which binds OnExit, so that leaving the viewer leads back to the
  // gallery.
  KL3CEGallery::BindExit(m_Popup, ui::UIWidget::EventHandler(this, &KL3CEWallpaperPopupUI::OnExitViewer));
  m_Popup->SetEventHandler("wallpaper_confirm", ui::eWidgetEvent::LmbRelease,
                           ui::UIWidget::EventHandler(this, &KL3CEWallpaperPopupUI::OnConfirm));
  if (!m_List) return;
  m_List->SetControlWidget(ui::eScrollListControl::HorzNextBtn, m_Popup->GetWidget("wallpaper_next"));
  m_List->SetControlWidget(ui::eScrollListControl::HorzPrevBtn, m_Popup->GetWidget("wallpaper_prev"));
  // The base Setup hands ClickItem to the list. Without this reset, a click on the wallpaper in
  // view would ask the viewer to open itself again.
  m_List->SetItemHandler(ui::eScrollListEvent::ItemSelect, nullptr, nullptr);
  KL3CEGallery::JumpTo(m_List, item);
}

void KL3CEWallpaperPopupUI::OnExitViewer(int32_t, ui::UIWidget*) {
  KL3Utils::ClosePopup(m_Popup);
  m_Owner.GetWallpaperGallery()->Show(nullptr);
}

void KL3CEWallpaperPopupUI::OnConfirm(int32_t, ui::UIWidget*) { SetWallpaper(); }

bool KL3CEWallpaperPopupUI::SetWallpaper() {
  if (!m_List) return false;
  std::vector<int32_t> visible;
  m_List->GetVisibleIndices(visible, true);
  // With no item in view there is nothing to confirm, and the desktop stays as it is.
  if (visible.empty()) return false;
  // The viewer lists every wallpaper in file order: list position and data index agree.
  const WallpaperInfo* info = WallpaperData::Instance().GetInfo(visible.front());
  WindowHandler* window = GetWindow();
  if (!info || !window) return false;
  std::string shown;
  // On success the window handler leaves a path in shown, and the message names that path's
  // directory.
  if (!window->SetWallpaper(info->m_Image[GetVariantIndex()], shown)) return false;
  std::u16string text = lang::StrMan::Instance().FormatParams("txt_wallpaper_confirmed", {vfs::GetDirectory(shown)});
  // The whole message is converted, not just the path: C:\Pictures\Game reads C:/Pictures/Game.
  for (char16_t& c : text) {
    if (c == u'\\') c = u'/';
  }
  KL3CEGallery::ShowMessage(text);
  return true;
}
