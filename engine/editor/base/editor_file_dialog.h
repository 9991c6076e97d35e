#pragma once
// The editors' own open and save dialog, for machines without a desktop file
// chooser (a bare X server, a fresh CI machine): a panel of the engine's
// widgets that lists one folder (folders first, "../" to go up), a name
// field, OK and Cancel. A click on a folder enters it, on a file puts its name
// into the field; OK or Return in the field answers folder + name.

#include <functional>
#include <string>

#include "engine/ui/ui_code_panel.h"

namespace editor {

class EditorFileDialog : public ui::UICodeScrollPanel {
 public:
  using Done = std::function<void(const std::string& path)>;

  static constexpr int32_t kRows = 10;

  // Opens at once; done runs only for an accepted path, never after Cancel.
  EditorFileDialog(bool save, const std::string& title, const std::string& folder, const std::string& extension,
                   Done done);
  ~EditorFileDialog() override;

  std::string GetPanelName() override { return "editor_file_dialog"; }
  bool HasSlider() override { return false; }
  bool HidesOnSelect() override { return false; }
  void OnRowSelected(const Row& row) override;

  // OK: nothing for an empty name, or (opening) a name that is no file.
  void Accept();
  void Cancel();
  // Answered or cancelled: the owner deletes the dialog.
  bool IsFinished() const { return m_Finished; }
  const std::string& GetFolder() const { return m_Folder; }
  std::string GetName() const;

 private:
  void ListFolder();
  void OnOk(int32_t, ui::UIWidget*) { Accept(); }
  void OnCancel(int32_t, ui::UIWidget*) { Cancel(); }

  bool m_Save;
  std::string m_Extension;
  // Absolute, without a trailing '/' (but "/" itself).
  std::string m_Folder;
  Done m_Done;
  ui::UIWidget* m_Name = nullptr;
  ui::UIWidget* m_Where = nullptr;
  bool m_Finished = false;
};

}  // namespace editor
