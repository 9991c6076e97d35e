// The editors' own file dialog, shown when no desktop chooser is installed:
// saving a background scene by typing a name and Return, loading one by
// clicking its row and OK, Escape cancelling, and no brush key reaching the
// editor while it is up.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/editor/base/editor_file_dialog.h"
#include "engine/ui/ui_manager.h"
#include "tests/editor/bg_editor_test_support.h"

namespace {

using bgeditortest::BGEditorTest;
using math::Vec2;

class EditorFileDialogTest : public BGEditorTest {
 protected:
  void SetUp() override {
    BGEditorTest::SetUp();
    // No desktop chooser anywhere on PATH, as on a fresh machine.
    const char* path = std::getenv("PATH");
    m_SavedPath = path ? path : "";
    std::filesystem::create_directories(m_Dir / "bin");
    setenv("PATH", (m_Dir / "bin").c_str(), 1);
    editor::EditorMain::SetFileDialog(nullptr);
  }
  void TearDown() override {
    setenv("PATH", m_SavedPath.c_str(), 1);
    BGEditorTest::TearDown();
  }
  editor::EditorFileDialog* Dialog() const { return Editor() ? Editor()->GetFileDialog() : nullptr; }
  static void Press(ui::UIWidget* widget) {
    ASSERT_NE(widget, nullptr);
    const Vec2 centre = widget->GetPosition() + widget->GetSize() * 0.5f;
    ui::UIManager::Instance().MouseButtonPressed(centre, 0);
    ui::UIManager::Instance().MouseButtonReleased(centre, 0);
  }
  // The dialog's row showing the entry, clicked.
  void PressRow(const std::string& entry) {
    ASSERT_NE(Dialog(), nullptr);
    for (const auto& row : Dialog()->GetRows()) {
      if (row.m_Text == entry) return Press(row.m_Widget);
    }
    FAIL() << "no row " << entry;
  }
  ui::UIWidget* Child(const char* name) const {
    return Dialog() && Dialog()->GetPanel() ? Dialog()->GetPanel()->FindChildByName(name) : nullptr;
  }
  std::string m_SavedPath;
};

TEST_F(EditorFileDialogTest, WithoutADesktopChooserTheEditorsOwnDialogSavesAndLoads) {
  OpenScene("Background = { " + Decal("rock", Vec2(0.1f, 0.1f), Vec2(0.1f, 0.1f)) + " }");
  const std::string folder = std::filesystem::absolute(m_Dir / "user/editor").lexically_normal().string();
  std::filesystem::create_directories(folder + "/older");
  m_Dir.Write("user/editor/other.lua", "BGScene = { Background = { " +
                                           Decal("a", Vec2(0.1f, 0.1f), Vec2(0.1f, 0.1f)) +
                                           Decal("b", Vec2(0.5f, 0.5f), Vec2(0.1f, 0.1f)) + " } }\n");

  // Escape closes the dialog without an answer; while it is up no brush key reaches the editor.
  Tap(SDLK_F9);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->GetFolder(), folder);
  EXPECT_EQ(Dialog()->m_Entries, (std::vector<std::string>{"../", "autosave/", "older/", "other.lua"}))
      << "folders first, then files, each sorted";
  ui::UIManager::Instance().SetTextFocus(nullptr);
  Tap(SDLK_1);
  EXPECT_EQ(Brush(), nullptr);
  Tap(SDLK_ESCAPE);
  Frame();
  EXPECT_EQ(Dialog(), nullptr);

  // Save: the name typed into the focused field, Return; the extension is added.
  Tap(SDLK_F9);
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_NE(ui::UIManager::Instance().GetFocusedText(), nullptr) << "the name field types at once";
  testutil::PushText("edited");
  Pump();
  Tap(SDLK_RETURN);
  Frame();
  EXPECT_EQ(Dialog(), nullptr);
  ASSERT_TRUE(std::filesystem::exists(folder + "/edited.lua"));
  EXPECT_EQ(Count(*Reload(folder + "/edited.lua")), 1u);

  // Load: into a folder and back out, the file's row, OK.
  Tap(SDLK_F10);
  ASSERT_NE(Dialog(), nullptr);
  PressRow("older/");
  EXPECT_EQ(Dialog()->GetFolder(), folder + "/older");
  EXPECT_EQ(Dialog()->m_Entries, (std::vector<std::string>{"../"}));
  PressRow("../");
  PressRow("other.lua");
  EXPECT_EQ(Dialog()->GetName(), "other.lua");
  EXPECT_EQ(Count(*scene), 1u) << "nothing loaded before OK";
  Press(Child("DIALOG_OK"));
  Frame();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Count(*scene), 2u);
}

}  // namespace
