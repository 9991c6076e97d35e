#pragma once
// The expert levels screen, "expert": every level with a negative id in a
// scroll list, the highest expert number first, with its stars and whether
// it was won, and how many are won. Picking one starts it at once, without
// the level start popup.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/ui/ui_base.h"

struct KL3LevelInfo;
struct LevelData;
namespace ui {
class UIScrollList;
class UIWidget;
}  // namespace ui

class KL3ExpertUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "expert";

  struct Item {
    std::u16string m_Title;
    KL3LevelInfo* m_Level = nullptr;  // the level data set's
    LevelData* m_Progress = nullptr;  // the current profile's
  };

  KL3ExpertUI() = default;
  ~KL3ExpertUI() override;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  // Preselects the row of that level when the id is negative; 0 for none.
  void Show(int32_t levelID);
  void Close(int32_t event = 0, ui::UIWidget* sender = nullptr);

  void OnItemClicked(Item* item);
  static void FillItem(ui::UIWidget* row, const Item* item);
  // The most negative id (the highest expert number) first.
  static bool CompareItems(const Item* a, const Item* b);

  const std::vector<std::unique_ptr<Item>>& GetItems() const { return m_Items; }
  ui::UIScrollList* GetList() const { return m_List; }
  int32_t GetLevelID() const { return m_LevelID; }
  int32_t GetShowCount() const { return m_ShowCount; }

 private:
  static void BindRow(ui::UIScrollList* list, ui::UIWidget* row, void* item, void* self);
  static void ClickRow(ui::UIScrollList* list, ui::UIWidget* row, void* item, void* self);
  static bool SortRows(void* a, void* b, void* data);

  std::vector<std::unique_ptr<Item>> m_Items;
  ui::UIScrollList* m_List = nullptr;
  gameflow::UIPopup* m_Popup = nullptr;  // the popup manager's
  int32_t m_LevelID = 0;
  int32_t m_ShowCount = 0;
};
