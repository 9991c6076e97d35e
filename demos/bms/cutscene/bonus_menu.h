#pragma once
// The collector's edition's extras menu: it owns the wallpaper, concept-art
// and avatar galleries and the soundtrack player, and opens them from its
// buttons while staying open beneath them.

#include <memory>

#include "demos/bms/ui/ui_base.h"

class KL3AvatarsUI;
class KL3CEConceptArtPopupUI;
class KL3CEConceptArtUI;
class KL3CEWallpaperPopupUI;
class KL3CEWallpapersUI;
class KL3SoundtrackUI;
namespace ui {
class UIWidget;
}

class KL3CEBonusUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "bonus_ce";

  KL3CEBonusUI();
  ~KL3CEBonusUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  // Nothing is bound when the popup cannot show.
  void Show();
  void Close();
  void Tick(float dt);

  KL3AvatarsUI* GetAvatars() const { return m_Avatars.get(); }
  KL3SoundtrackUI* GetSoundtrack() const { return m_Soundtrack.get(); }
  KL3CEWallpaperPopupUI* GetWallpaperViewer() const { return m_WallpaperViewer.get(); }
  KL3CEWallpapersUI* GetWallpaperGallery() const { return m_WallpaperGallery.get(); }
  KL3CEConceptArtPopupUI* GetConceptArtViewer() const { return m_ConceptArtViewer.get(); }
  KL3CEConceptArtUI* GetConceptArtGallery() const { return m_ConceptArtGallery.get(); }

 private:
  void OnWallpapers(int32_t event, ui::UIWidget* sender);
  void OnConceptArt(int32_t event, ui::UIWidget* sender);
  void OnAvatars(int32_t event, ui::UIWidget* sender);
  void OnSoundtrack(int32_t event, ui::UIWidget* sender);
  void OnExit(int32_t event, ui::UIWidget* sender);

  std::unique_ptr<KL3AvatarsUI> m_Avatars;
  std::unique_ptr<KL3SoundtrackUI> m_Soundtrack;
  std::unique_ptr<KL3CEWallpaperPopupUI> m_WallpaperViewer;
  std::unique_ptr<KL3CEWallpapersUI> m_WallpaperGallery;
  std::unique_ptr<KL3CEConceptArtPopupUI> m_ConceptArtViewer;
  std::unique_ptr<KL3CEConceptArtUI> m_ConceptArtGallery;
  gameflow::UIPopup* m_Popup = nullptr;
};
