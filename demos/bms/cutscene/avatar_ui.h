#pragma once
// The collector's edition's ten avatar pictures; a click copies one into the
// player's Pictures folder and says what became of the copy.

#include <cstdint>
#include <string>

#include "demos/bms/ui/ui_base.h"

namespace ui {
class UIScrollList;
class UIWidget;
}

class KL3AvatarsUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "avatars_ce";
  static constexpr int32_t kAvatarCount = 10;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  void Show();
  // The avatar's path is read through the virtual file system, so it may lie
  // in an archive. An existing copy is never overwritten.
  void OnAvatarClicked(const std::string& path);

  ui::UIScrollList* GetList() const { return m_List; }

 private:
  static void DrawItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
  static void ClickItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
  void OnExit(int32_t event, ui::UIWidget* sender);

  ui::UIScrollList* m_List = nullptr;
  gameflow::UIPopup* m_Popup = nullptr;
};
