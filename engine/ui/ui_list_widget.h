#pragma once
// A list of items laid out as a table (rows of cells under optional column
// titles, each column with its width and alignments) or as a grid (items
// wrapping into rows). Every item has a text and an optional image over one
// of four backgrounds by its state (off, over, selected, disabled), and can
// be selected with the pointer, one at a time or several. Two sliders found
// by name scroll it; with HideControls they show only when something is cut.
// The list owns its rows; the rows own their cells. Everything it reports
// goes through hooks, not widget events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"
#include "engine/ui/ui_widget_text.h"
#include "engine/util/delegate.h"

namespace ui {

class UIListWidget;
struct ListRow;

struct eListType {
  enum Val : int32_t { Table = 0, Grid = 1 };
};
// Where an item's text sits relative to its image.
struct eListTextAlign {
  enum Val : int32_t { Right = 0, Left = 1, Bottom = 2, Top = 3 };
};
struct eListItemState {
  enum Val : int32_t { Off = 0, Over = 1, Selected = 2, Disabled = 3, Count = 4 };
};
struct eListFlag {
  enum Val : uint32_t {
    CanScrollVert = 0x1,
    CanScrollHorz = 0x2,
    ColumnHeaders = 0x4,
    CanSort = 0x8,
    FixedColumnWidth = 0x10,
    FixedRowHeight = 0x20,
    DisableText = 0x100,
    MultiSelect = 0x200,
    VariableHeight = 0x400,
    AllowReduceWidth = 0x800,
    HideControls = 0x1000,
  };
};

struct ListColumn {
  float m_Width = 0.0f;  // 0 until measured
  int32_t m_AlignH = 0;  // 0 centre, 1 left, 2 right
  int32_t m_AlignV = 0;  // 0 centre, 1 top, 2 bottom
};

struct ListCell {
  ListCell() = default;
  virtual ~ListCell() = default;
  ListCell(const ListCell&) = delete;
  ListCell& operator=(const ListCell&) = delete;

  // The row this cell belongs to: its owner, or itself for a row's own cell.
  ListRow* GetRow();
  const ListRow* GetRow() const;
  // Everything but the owner.
  void CopyCell(const ListCell& other);
  bool HasImage() const { return m_Image.HoldsImage() || !m_Image.GetName().empty(); }

  std::u16string m_Text;
  std::string m_Tag;
  int32_t m_UserValue = 0;
  int32_t m_AlignHOverride = -1;
  int32_t m_AlignVOverride = -1;
  uint32_t m_TextColour = 0xFFFFFFFFu;
  bool m_Enabled = true;
  ListRow* m_Owner = nullptr;
  UISprite m_Image;
  UIWidgetText m_TextBox;
  float m_Width = 0.0f;
  int32_t m_State = eListItemState::Off;
};

struct ListRow : ListCell {
  bool IsSelected() const { return m_Selection == 0; }

  bool m_Header = false;
  int32_t m_Selection = -1;  // -1 not selected, 0 selected
  std::vector<std::unique_ptr<ListCell>> m_Cells;
  float m_Height = 0.0f;
};

class UIListWidget : public UIWidget {
 public:
  using SelectFunc = void (*)(ListCell* cell, bool selected, UIListWidget* list, void* value);
  using SelectDelegate = util::Delegate<void(ListCell*, bool, UIListWidget*)>;
  using PressFunc = void (*)(ListCell* item, const math::Vec2& point, int32_t unused, UIListWidget* list, void* value);
  // Row, top-left, then the size (grid item) or the bottom-right corner (table row).
  using RowFunc = void (*)(ListRow* row, const math::Vec2& topLeft, const math::Vec2& extent, UIListWidget* list,
                           void* value);
  using RowDelegate = util::Delegate<void(ListRow*, const math::Vec2&, const math::Vec2&, UIListWidget*)>;
  using CellFunc = void (*)(ListCell* cell, const math::Vec2& position, const math::Vec2& size, UIListWidget* list,
                            void* value);
  using CompareFunc = int32_t (*)(const std::u16string& a, const std::u16string& b);

  UIListWidget(UIWidget* parent = nullptr, const std::string& name = std::string(), int32_t listType = eListType::Table,
               uint32_t flags = eListFlag::CanScrollVert | eListFlag::CanSort);
  ~UIListWidget() override;

  static const char* ListTypeName(int32_t type);
  static const char* TextAlignName(int32_t type);
  static int32_t CompareText(const std::u16string& a, const std::u16string& b);

  bool Init(const std::string& name, const math::Vec2& localPosition, const math::Vec2& size) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool SaveExtra(script::WriteLua& writer) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMouseMove(const math::Vec2& previous, const math::Vec2& current) override;
  bool OnMousePress(const math::Vec2& point, bool right) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;
  void RefreshText() override;
  UIWidget* CreateNew() override;
  void ResetImages() override;
  void ReloadFont() override;

  // --- columns and titles ---
  bool AddColumn(const std::u16string& title);
  void SetColumnTitle(const std::u16string& text, int32_t column);
  std::u16string GetColumnTitle(int32_t column) const;
  std::string GetColumnTitleUtf8(int32_t column) const;
  int32_t GetColumnCount() const { return m_ColumnCount; }
  const std::vector<ListColumn>& GetColumns() const { return m_Columns; }
  ListColumn* GetColumn(int32_t index);

  // --- rows (the application's own operations) ---
  // A data row with one empty further cell per column after the first; at the end for -1.
  ListRow* AddRow(const std::u16string& text, int32_t at = -1);
  // Column 0 is the row's own cell; null past the cells.
  ListCell* GetCell(ListRow* row, int32_t column);
  bool SetCellText(ListRow* row, int32_t column, const std::u16string& text);
  bool SetCellImage(ListRow* row, int32_t column, const std::string& image);
  bool SetCellEnabled(ListRow* row, int32_t column, bool enabled);
  bool RemoveRow(ListRow* row);
  // Data rows only: the header row is not counted.
  int32_t GetDataRowCount() const;
  ListRow* GetDataRow(int32_t index) const;
  const std::vector<std::unique_ptr<ListRow>>& GetRows() const { return m_Rows; }
  void ClearRows();
  void ClearSelection();

  // --- layout ---
  void UpdateLayout(bool force);
  void ApplyCellFont(ListCell& cell, int32_t column);
  bool HasFlag(uint32_t mask) const { return (m_Flags & mask) != 0; }
  void SetFlag(uint32_t mask, bool on) { m_Flags = on ? (m_Flags | mask) : (m_Flags & ~mask); m_LayoutDirty = true; }
  void SetListType(int32_t type) { m_ListType = type; m_LayoutDirty = true; }

  // --- drawing, selection and scrolling ---
  void UpdateItemStates();
  ListRow* HitRow(const math::Vec2& point, bool allowHeader);
  ListCell* HitCell(const math::Vec2& point, bool allowHeader);
  int32_t GetVisibleRowCount(int32_t first);
  int32_t GetVisibleColumnCount(int32_t first);
  void RenderCell(ListCell& cell, const math::Vec2& position, const math::Vec2& size, int32_t row, int32_t column);

  int32_t m_ListType;
  std::string m_ColumnFont;
  std::string m_DataFont;
  uint32_t m_ColumnColour = 0xFFFFFFFFu;
  uint32_t m_DataColour = 0xFFFFFFFFu;
  UISprite m_ItemBackgrounds[eListItemState::Count];
  int32_t m_TextAlign = eListTextAlign::Bottom;
  std::vector<ListColumn> m_Columns;
  float m_ColumnSpacing;
  float m_RowSpacing;
  float m_RowHeight = 0.0f;
  uint32_t m_Flags;
  int32_t m_ColumnCount = 1;
  int32_t m_GridRowCount = 0;
  int32_t m_FirstVisible = 0;
  int32_t m_FirstColumn = 0;
  std::vector<std::unique_ptr<ListRow>> m_Rows;
  ListRow* m_HoveredRow = nullptr;
  ListCell* m_HoveredItem = nullptr;
  UIWidget* m_HorzSlider = nullptr;
  UIWidget* m_VertSlider = nullptr;
  CompareFunc m_Compare = &CompareText;
  bool m_LayoutDirty = true;
  float m_LastHorzValue = -1.0f;
  float m_LastVertValue = -1.0f;
  bool m_BindPending = false;
  std::string m_HorzSliderName;
  std::string m_VertSliderName;

  // Hooks, each with the value handed back to it.
  SelectFunc m_OnSelect = nullptr;
  void* m_OnSelectValue = nullptr;
  SelectDelegate m_OnSelectDelegate;
  PressFunc m_OnPress = nullptr;
  void* m_OnPressValue = nullptr;
  RowFunc m_OnRowBegin = nullptr;
  void* m_OnRowBeginValue = nullptr;
  RowDelegate m_OnRowBeginDelegate;
  RowFunc m_OnRowEnd = nullptr;
  void* m_OnRowEndValue = nullptr;
  RowDelegate m_OnRowEndDelegate;
  CellFunc m_OnCellBegin = nullptr;
  void* m_OnCellBeginValue = nullptr;
  CellFunc m_OnCellEnd = nullptr;
  void* m_OnCellEndValue = nullptr;

 private:
  // A further cell of a row for the given column, with the row's colours.
  std::unique_ptr<ListCell> MakeCell(ListRow* owner, int32_t column, uint32_t colour);
  void MeasureCell(ListCell& cell, ListColumn& column, float* heightTarget);
  float DataLineHeight() const;
  float LineHeight(const ListCell& cell) const;
  bool ShowsText() const { return m_ListType == eListType::Table || !HasFlag(eListFlag::DisableText); }
  bool HasHeaderRow() const { return !m_Rows.empty() && m_Rows.front()->m_Header; }
  // The rows in drawing order from the first visible: the header first when scrolled.
  std::vector<ListRow*> VisibleOrder();
  void BindSliders();
  void SyncSliders();
  void CallRowBegin(ListRow* row, const math::Vec2& topLeft, const math::Vec2& extent);
  void CallRowEnd(ListRow* row, const math::Vec2& topLeft, const math::Vec2& extent);
  void OnWidgetDestroyed(UIWidget* widget);

  int32_t m_ListenerId;
};

}  // namespace ui
