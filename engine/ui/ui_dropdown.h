#pragma once
// A drop-down list: the widget shows the chosen entry's text; a release on
// its drop button opens the entries below it (moved up to stay on the
// screen) as the manager's popup, and a release on an entry chooses it and
// fires "selected".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_widget.h"

namespace ui {

class UIDropDown : public UIWidget {
 public:
  static constexpr int32_t kButtonSlot = 5;
  static constexpr int32_t kListSlot = 6;
  // Where an entry's text starts, as a fraction of the widget's width.
  static constexpr float kEntryIndent = 0.05f;

  explicit UIDropDown(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIDropDown() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;
  bool OnMouseDown(const math::Vec2& point, int32_t button) override;
  bool HitTest(const math::Vec2& point) const override;
  void SetPosition(const math::Vec2& localPosition) override;
  bool HasStateImage() const override;
  void SetText(const std::string& utf8) override;
  void SetTextW(const std::u16string& text) override;
  void RefreshText() override;
  UIWidget* CreateNew() override;
  void ReloadFont() override;
  bool SaveExtra(script::WriteLua& writer) override;
  bool IsPopupOpen() const override { return m_Open; }
  void ClosePopup() override { m_Open = false; }

  bool AddItem(const std::string& utf8);
  // Out-of-range indices leave the text alone.
  void Select(int32_t index, bool fire);
  // The first entry whose text as set matches exactly; nothing fires.
  void SelectByText(const std::u16string& text);
  void SelectByText(const std::string& utf8);
  void SetDropButton(const std::string& name);
  void SetListBackground(const std::string& name);
  int32_t GetItemCount() const { return static_cast<int32_t>(m_Entries.size()); }
  const UIWidgetText& GetItem(int32_t index) const { return *m_Entries[static_cast<size_t>(index)]; }

  std::vector<std::unique_ptr<UIWidgetText>> m_Entries;
  bool m_Open = false;
  int32_t m_SelectedIndex = -1;
  math::Vec2 m_ButtonPos{0.0f, 0.0f};
  math::Vec2 m_ButtonSize{0.0f, 0.0f};
  bool m_CoversCompletely = false;
  bool m_LinkedSize = true;
  bool m_UseSourceText = false;
  math::Vec2 m_ListOffset{0.0f, 0.0f};

 private:
  math::Vec2 EntryPos(int32_t index) const;
  void LoadSlot(int32_t slot, const std::string& name);
};

}  // namespace ui
