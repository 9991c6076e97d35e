#pragma once
// The collector's edition's wallpapers: a gallery of thumbnails and, derived
// from it, a viewer of one wallpaper at a time with previous and next
// buttons and a button that makes it the desktop wallpaper.

#include <cstdint>

#include "demos/bms/ui/ui_base.h"

class KL3CEBonusUI;
class WindowHandler;
struct WallpaperInfo;
namespace ui {
class UIScrollList;
class UIWidget;
}

class KL3CEWallpapersUI : public KL3UIBase {
 public:
  static constexpr const char* kGalleryPopup = "wallpaper_ce";
  static constexpr const char* kViewerPopup = "wallpaper_popup";

  explicit KL3CEWallpapersUI(KL3CEBonusUI& owner) : m_Owner(owner) {}

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  // The gallery starts at its first item; the viewer at the item (when given).
  virtual void Show(WallpaperInfo* item);
  virtual void Setup(WallpaperInfo* item);
  virtual const char* GetResolutionKey();
  virtual int32_t GetVariantIndex();
  virtual bool IsItemUnlocked(const WallpaperInfo* info);
  virtual bool IsItemListed(const WallpaperInfo* info);

  ui::UIScrollList* GetList() const { return m_List; }
  bool IsViewer() const { return m_Viewer; }

 protected:
  // The application's window handler; tests hand in their own.
  virtual WindowHandler* GetWindow();
  static void DrawItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
  static void ClickItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
  void OnExit(int32_t event, ui::UIWidget* sender);

  KL3CEBonusUI& m_Owner;
  ui::UIScrollList* m_List = nullptr;
  gameflow::UIPopup* m_Popup = nullptr;
  bool m_Viewer = false;
};

class KL3CEWallpaperPopupUI : public KL3CEWallpapersUI {
 public:
  explicit KL3CEWallpaperPopupUI(KL3CEBonusUI& owner) : KL3CEWallpapersUI(owner) { m_Viewer = true; }

  void Show(WallpaperInfo* item) override;
  void Setup(WallpaperInfo* item) override;
  bool IsItemListed(const WallpaperInfo* info) override { return IsItemUnlocked(info); }

  // The wallpaper in view becomes the desktop's; false when nothing changed.
  bool SetWallpaper();

 private:
  void OnExitViewer(int32_t event, ui::UIWidget* sender);
  void OnConfirm(int32_t event, ui::UIWidget* sender);
};
