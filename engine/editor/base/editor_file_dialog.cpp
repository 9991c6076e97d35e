/*
 * Lists one folder in a scroll panel and turns a click or a typed name into a path. The
 * constructor builds the widgets before it lists the folder; a click on a row then either changes
 * the folder and lists again, or fills the name field. Accept checks the name and hands the path
 * to the callback, while Cancel only closes. Both set m_Finished and hide the panel, leaving
 * deletion to the owner.
 */
#include "engine/editor/base/editor_file_dialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/ui/ui_manager.h"
#include "engine/util/file_list.h"
#include "engine/util/string_utils.h"

namespace editor {
namespace {

constexpr const char* kUp = "../";

// Resolves "." and ".." by text alone: with "/home" as the current directory, "a/../b/" becomes
// "/home/b". On an error the folder comes back as given, or as "." when empty.
std::string Absolute(const std::string& folder) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(folder.empty() ? "." : folder, error);
  if (error) return folder.empty() ? "." : folder;
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string Join(const std::string& folder, const std::string& name) {
  // The root already ends in '/', so the general form would turn it into "//name".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A dot at either end does not count: ".cfg" and "map." have no extension, "map.lvl" has one.
bool HasExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < name.size();
}

}  // namespace

EditorFileDialog::EditorFileDialog(bool save, const std::string& title, const std::string& folder,
                                   const std::string& extension, Done done)
    : m_Save(save), m_Folder(Absolute(folder)), m_Done(std::move(done)) {
  // Editors give the extension with or without its dot.
  m_Extension = extension;
  while (!m_Extension.empty() && (m_Extension.front() == '.' || m_Extension.front() == '*')) m_Extension.erase(0, 1);
  m_RemovePanelOnTeardown = true;
  BuildRows(kRows);
  const math::Vec2 cell = GetCellSize();
  m_Where = AddLabel("DIALOG_FOLDER", m_Folder, CellPosition(0, kRows + 2), cell);
  AddLabel("DIALOG_TITLE", title, CellPosition(0, kRows + 3), cell);
  m_Name = AddTextInput("DIALOG_NAME", CellPosition(0, kRows + 4), cell, Handler(this, &EditorFileDialog::OnOk));
  AddButton("DIALOG_OK", "OK", CellPosition(0, kRows + 5), cell, Handler(this, &EditorFileDialog::OnOk));
  AddButton("DIALOG_CANCEL", "Cancel", CellPosition(0, kRows + 6), cell, Handler(this, &EditorFileDialog::OnCancel));
  Fit(true);
  ListFolder();
  // Typing goes into the name at once, as in a desktop dialog.
  if (m_Name) ui::UIManager::Instance().SetTextFocus(m_Name);
}

EditorFileDialog::~EditorFileDialog() {
  // The dialog is modal, so a field typing now is its own name field.
  if (ui::UIManager::IsAlive() && ui::UIManager::Instance().GetFocusedText()) {
    ui::UIManager::Instance().SetTextFocus(nullptr);
  }
  DestroyPanel();
}

std::string EditorFileDialog::GetName() const { return m_Name ? m_Name->GetText() : std::string(); }

void EditorFileDialog::ListFolder() {
  std::vector<std::string> folders;
  std::vector<std::string> files;
  util::FileList list;
  list.Find(Join(m_Folder, "*"));
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const util::FileList::Record* record = list.GetRecord(i);
    const std::string name = std::filesystem::path(record->m_Path).filename().string();
    if (name.empty() || name == "." || name == "..") continue;
    if (record->m_Attributes & util::eFileAttributes::Directory) {
      // The trailing '/' is what OnRowSelected tells a folder from a file by.
      folders.push_back(name + "/");
    } else {
      files.push_back(name);
    }
  }
  const auto byName = [](const std::string& a, const std::string& b) { return util::ToLower(a) < util::ToLower(b); };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  m_Entries.clear();
  if (m_Folder != "/") m_Entries.emplace_back(kUp);
  m_Entries.insert(m_Entries.end(), folders.begin(), folders.end());
  m_Entries.insert(m_Entries.end(), files.begin(), files.end());
  if (m_Where) m_Where->SetText(m_Folder);
  ScrollToTop();
}

void EditorFileDialog::OnRowSelected(const Row& row) {
  const std::string entry = row.m_Text;
  if (entry.empty()) return;
  if (entry == kUp) {
    // Relies on m_Folder having no trailing '/': "/a/b" gives "/a", but "/a/b/" would give "/a/b"
    // and never go up.
    m_Folder = Absolute(std::filesystem::path(m_Folder).parent_path().string());
    ListFolder();
  } else if (entry.back() == '/') {
    m_Folder = Join(m_Folder, entry.substr(0, entry.size() - 1));
    ListFolder();
  } else if (m_Name) {
    m_Name->SetText(entry);
  }
}

void EditorFileDialog::Accept() {
  if (m_Finished) return;
  std::string name = GetName();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return;
  // A name that starts with '/' is a whole path and ignores the listed folder.
  std::string path = name.front() == '/' ? name : Join(m_Folder, name);
  // Saving "map" with extension "lvl" writes "map.lvl"; "map.txt" keeps its own ending.
  if (m_Save && !m_Extension.empty() && !HasExtension(name)) path += "." + m_Extension;
  if (!m_Save && !IsFile(path)) return;
  // Set before the callback runs, so an Accept from within it returns at once and the path is
  // answered only once.
  m_Finished = true;
  if (m_Panel) m_Panel->SetVisible(false);
  // The answer may save or load at once; the dialog itself goes at the owner's next tick.
  if (m_Done) m_Done(path);
}

void EditorFileDialog::Cancel() {
  // Also turns any later Accept into a no-op, so the callback cannot follow a cancel.
  m_Finished = true;
  if (m_Panel) m_Panel->SetVisible(false);
}

}  // namespace editor
