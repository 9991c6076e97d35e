#pragma once
// What the editor keeps of an open selection list: the panel it shows, the
// brush that receives the chosen entry and whether the list is done. The
// text and sprite lists above build on it; the editor owns at most one.

#include <cstdint>
#include <string>

namespace ui {
class UIWidget;
}

namespace editor {

class EditorBrush;

class UISelection {
 public:
  UISelection(EditorBrush* brush, const std::string& title);
  // Puts the input flag back and hides the panel; the panel stays with the
  // UI manager for the next list.
  virtual ~UISelection();
  UISelection(const UISelection&) = delete;
  UISelection& operator=(const UISelection&) = delete;

  virtual void Show(bool flag) = 0;
  virtual void Clear() = 0;
  virtual void Tick(float dt) = 0;
  virtual void Scroll(int32_t direction) = 0;
  virtual void Hide();
  virtual void SetBrush(EditorBrush* brush) { m_Brush = brush; }
  virtual bool ClosesAfterChoice() const { return true; }

  // The panel is missing or hidden, or the list says it is done.
  bool IsGone() const;
  bool IsPanelVisible() const;
  int32_t GetScroll() const { return m_Scroll; }
  ui::UIWidget* GetPanel() const { return m_Panel; }

  EditorBrush* m_Brush;
  ui::UIWidget* m_Panel = nullptr;
  std::string m_Title;
  int32_t m_Scroll = 0;
  bool m_Chosen = false;
  bool m_Finished = false;
  bool m_SavedInputEnabled = true;

 protected:
  // The exit action: hides the list and ends the brush.
  void Exit();
  // Finds the panel by name or loads it from the layout file.
  void OpenPanel(const std::string& name, const std::string& file);
  // Makes the panel visible, brings it to the front and switches input on.
  void ShowPanel();
  void Choose(const std::string& entry);
  // The arrows scroll by one step each way and Exit runs the exit action.
  void BindControls();
  void UnbindControls();
  // Moves the offset by the step, kept within 0..count - shown.
  void StepScroll(int32_t direction, int32_t step, int32_t count, int32_t shown);

  ui::UIWidget* m_Up = nullptr;
  ui::UIWidget* m_Down = nullptr;
  ui::UIWidget* m_ExitButton = nullptr;

 private:
  void OnArrow(int32_t event, ui::UIWidget* widget);
  void OnExit(int32_t event, ui::UIWidget* widget);
};

}  // namespace editor
