/*
 * Runs the extras menu and keeps its six sub-screens alive as long as the menu object exists. They
 * are built with the menu and shown on a button press; the wallpaper and concept-art screens get a
 * reference to the menu, through which the concept-art gallery reaches its viewer. Show binds the
 * buttons, and the destructor releases the popups before it deletes the screens.
 */
#include "demos/bms/cutscene/bonus_menu.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/cutscene/avatar_ui.h"
#include "demos/bms/cutscene/ce_gallery.h"
#include "demos/bms/cutscene/conceptart_ui.h"
#include "demos/bms/cutscene/soundtrack_ui.h"
#include "demos/bms/cutscene/wallpaper_ui.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"

// *this is handed out while the menu is still being built. The concept-art screens only store the
// reference and first use it on a click.
KL3CEBonusUI::KL3CEBonusUI()
    : m_Avatars(std::make_unique<KL3AvatarsUI>()),
      m_Soundtrack(std::make_unique<KL3SoundtrackUI>()),
      m_WallpaperViewer(std::make_unique<KL3CEWallpaperPopupUI>(*this)),
      m_WallpaperGallery(std::make_unique<KL3CEWallpapersUI>(*this)),
      m_ConceptArtViewer(std::make_unique<KL3CEConceptArtPopupUI>(*this)),
      m_ConceptArtGallery(std::make_unique<KL3CEConceptArtUI>(*this)) {}

KL3CEBonusUI::~KL3CEBonusUI() {
  Close();
  // No popup is left calling back into a deleted screen.
  for (KL3UIBase* screen : {static_cast<KL3UIBase*>(m_Avatars.get()), static_cast<KL3UIBase*>(m_Soundtrack.get()),
                            static_cast<KL3UIBase*>(m_WallpaperViewer.get()),
                            static_cast<KL3UIBase*>(m_WallpaperGallery.get()),
                            static_cast<KL3UIBase*>(m_ConceptArtViewer.get()),
                            static_cast<KL3UIBase*>(m_ConceptArtGallery.get())}) {
    // This must run while the screens still exist, since GetPopup is a virtual call on them. A
    // screen without a popup gives null, which Release ignores.
    KL3CEGallery::Release(screen->GetPopup());
  }
  m_Avatars.reset();
  m_Soundtrack.reset();
  m_WallpaperViewer.reset();
  m_WallpaperGallery.reset();
  m_ConceptArtViewer.reset();
  m_ConceptArtGallery.reset();
}

void KL3CEBonusUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup) return;
  m_Popup->m_ShowWhileBusy = true;
  using Handler = ui::UIWidget::EventHandler;
  const int32_t release = ui::eWidgetEvent::LmbRelease;
  m_Popup->SetEventHandler("wallpaper_btn", release, Handler(this, &KL3CEBonusUI::OnWallpapers));
  m_Popup->SetEventHandler("conceptart_btn", release, Handler(this, &KL3CEBonusUI::OnConceptArt));
  m_Popup->SetEventHandler("avatars_btn", release, Handler(this, &KL3CEBonusUI::OnAvatars));
  m_Popup->SetEventHandler("ost_btn", release, Handler(this, &KL3CEBonusUI::OnSoundtrack));
  m_Popup->SetEventHandler("exit_btn", release, Handler(this, &KL3CEBonusUI::OnExit));
}

void KL3CEBonusUI::Close() { KL3Utils::ClosePopup(m_Popup); }

void KL3CEBonusUI::Tick(float dt) {
  // The soundtrack is the only sub-screen given time here, and it gets it whether or not its popup
  // is open.
  if (m_Soundtrack) m_Soundtrack->Tick(dt);
}

void KL3CEBonusUI::OnWallpapers(int32_t, ui::UIWidget*) { m_WallpaperGallery->Show(nullptr); }
// The concept-art gallery ignores its argument, so null merely fills the parameter.
void KL3CEBonusUI::OnConceptArt(int32_t, ui::UIWidget*) { m_ConceptArtGallery->Show(nullptr); }
void KL3CEBonusUI::OnAvatars(int32_t, ui::UIWidget*) { m_Avatars->Show(); }
void KL3CEBonusUI::OnSoundtrack(int32_t, ui::UIWidget*) { m_Soundtrack->Show(); }
// Closes the menu's own popup only; the sub-screens' popups are left as they are.
void KL3CEBonusUI::OnExit(int32_t, ui::UIWidget*) { KL3Utils::ClosePopup(m_Popup); }
