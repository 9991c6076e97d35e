#pragma once
// The collector's edition's concept art: a gallery of thumbnails and a viewer
// of one picture at a time with previous and next buttons. Closing the
// viewer leaves the gallery where it was.

#include <cstdint>

#include "demos/bms/ui/ui_base.h"

class KL3CEBonusUI;
struct ConceptArtInfo;
namespace ui {
class UIScrollList;
class UIWidget;
}

class KL3CEConceptArtUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "concept_art_ce";

  explicit KL3CEConceptArtUI(KL3CEBonusUI& owner) : m_Owner(owner) {}

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  virtual bool IsItemUnlocked(const ConceptArtInfo* /*info*/) { return true; }
  void Show(ConceptArtInfo* item);

  ui::UIScrollList* GetList() const { return m_List; }
  void OnExit(int32_t event, ui::UIWidget* sender);

 protected:

  KL3CEBonusUI& m_Owner;
  ui::UIScrollList* m_List = nullptr;
  gameflow::UIPopup* m_Popup = nullptr;

 private:
  static void DrawItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
  static void ClickItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
};

class KL3CEConceptArtPopupUI : public KL3CEConceptArtUI {
 public:
  static constexpr const char* kPopupName = "concept_art_popup_ce";

  explicit KL3CEConceptArtPopupUI(KL3CEBonusUI& owner) : KL3CEConceptArtUI(owner) {}

  void Show(ConceptArtInfo* item);

 private:
  static void DrawItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
};
