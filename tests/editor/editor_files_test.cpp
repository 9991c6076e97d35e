// Saving and loading through the file dialogs, and the snapshots that undo
// and redo step through.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/key_codes.h"
#include "engine/util/logger.h"
#include "tests/editor/editor_test_support.h"

namespace {

using editortest::EditorTest;
using editortest::ScriptedDialog;

// Counts on the function keys having consecutive codes: F1 plus 8 is F9.
constexpr int32_t kF9 = input::kKeyF1 + 8;

// An editor whose hooks write down their calls. BeforeSave returns allow, so setting that to false
// refuses the save after the path has been recorded. The folder and extension set in the
// constructor are what the dialog must be asked with.
struct VetoEditor : editor::EditorMain {
  explicit VetoEditor(editor::GameBase* game) : EditorMain(game) {
    m_FileFolder = "levels";
    m_FileExtension = "lvl";
  }
  bool BeforeSave(const std::string& path) override {
    asked.push_back(path);
    return allow;
  }
  void AfterSave() override { ++saved; }
  void AfterLoad() override { ++loaded; }
  std::vector<std::string> asked;
  bool allow = true;
  int saved = 0, loaded = 0;
};

TEST_F(EditorTest, F9WritesTheObjectToTheChosenFile) {
  VetoEditor& e = Open<VetoEditor>();
  game.value = 42;
  // The percent sign has to survive being written, since ValueIn gives 42 below only if the whole
  // file still parses as Lua.
  game.name = "50% off";
  // One answer is taken off the queue per dialog opening; an empty queue answers with an empty
  // string, the same as a cancel.
  ScriptedDialog::Get().answers = {m_Dir / "level.lua"};
  EXPECT_TRUE(e.OnKeyDown(kF9));
  ASSERT_EQ(ScriptedDialog::Get().calls.size(), 1u);
  const ScriptedDialog::Call& call = ScriptedDialog::Get().calls[0];
  EXPECT_TRUE(call.save);
  EXPECT_EQ(call.extension, "lvl");
  EXPECT_EQ(call.title, "Save level File");
  EXPECT_EQ(call.folder, "levels");
  // Read back through a fresh object that gives -999 when loading fails, so 42 can only come from
  // the file.
  EXPECT_EQ(ValueIn(m_Dir / "level.lua"), 42);
  EXPECT_EQ(e.saved, 1);
}

TEST_F(EditorTest, ACancelledShortOrVetoedSaveWritesNothing) {
  VetoEditor& e = Open<VetoEditor>();
  // Opening the editor has already saved a snapshot through SaveFile, so the count is compared
  // with this baseline and not with zero.
  const int before = game.saves;
  // One answer for each of the two key presses: a cancel, then a path of exactly three characters,
  // the longest that is still ignored.
  ScriptedDialog::Get().answers = {"", "a.l"};
  e.OnKeyDown(kF9);
  e.OnKeyDown(kF9);
  EXPECT_TRUE(e.asked.empty()) << "three characters or fewer never reach BeforeSave";
  e.allow = false;
  ScriptedDialog::Get().answers = {m_Dir / "vetoed.lua"};
  e.OnKeyDown(kF9);
  EXPECT_EQ(e.asked, (std::vector<std::string>{m_Dir / "vetoed.lua"}));
  EXPECT_FALSE(std::filesystem::exists(m_Dir / "vetoed.lua"));
  EXPECT_EQ(game.saves, before);
  EXPECT_EQ(e.saved, 0);
}

TEST_F(EditorTest, AFailedSaveIsLoggedAndShownInTheHelpLine) {
  editor::EditorMain& e = Open();
  // SaveFile now counts the call and returns false without touching the disk.
  game.refuseSave = true;
  ScriptedDialog::Get().answers = {m_Dir / "locked.lua"};
  e.OnKeyDown(kF9);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "could not save"), 1);
  EXPECT_NE(e.GetHelpLine().find("locked.lua"), std::string::npos) << e.GetHelpLine();
  game.refuseSave = false;
  ScriptedDialog::Get().answers = {m_Dir / "open.lua"};
  e.OnKeyDown(kF9);
  EXPECT_TRUE(e.GetHelpLine().empty()) << "a good save clears it";
  // No such file was written, so Load fails; the error has its own wording and is counted apart
  // from the save error.
  ScriptedDialog::Get().answers = {m_Dir / "missing.lua"};
  e.OnKeyDown(input::kKeyF10);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "could not load"), 1);
}

TEST_F(EditorTest, F10ClearsAndLoadsAndTheNextEditWritesSnapshotZeroAgain) {
  VetoEditor& e = Open<VetoEditor>();
  e.m_Autosave = true;
  game.value = 3;
  e.OnKeyDown(input::kKeySpace);  // an edit ends: snapshot 1
  // The index is the next slot to write: the opening state took 0 and this edit took 1.
  ASSERT_EQ(editor::EditorMain::GetSnapshotIndex(), 2);

  {
    // A second object writes the file to load, so the game still holds 3 and the 99 seen later
    // must come from the file.
    editortest::TestGame other;
    other.value = 99;
    ASSERT_TRUE(other.SaveFile(m_Dir / "other.lua"));
  }
  ScriptedDialog::Get().answers = {m_Dir / "other.lua"};
  e.OnKeyDown(input::kKeyF10);
  EXPECT_EQ(ScriptedDialog::Get().calls.back().title, "Load level File");
  EXPECT_FALSE(ScriptedDialog::Get().calls.back().save);
  EXPECT_EQ(game.clears, 1);
  EXPECT_EQ(game.value, 99);
  EXPECT_EQ(e.loaded, 1);
  // Loading starts the numbering again, so the next edit replaces auto_000, which held the opening
  // state until then.
  EXPECT_EQ(editor::EditorMain::GetSnapshotIndex(), 0);

  game.value = 100;
  e.OnKeyDown(input::kKeySpace);
  EXPECT_EQ(ValueIn(SnapshotDir() + "/auto_000"), 100);
  EXPECT_EQ(editor::EditorMain::GetSnapshotIndex(), 1);
}

TEST_F(EditorTest, UndoGoesBackOneEditAtATimeAndRedoReachesTheNewest) {
  editor::EditorMain& e = Open();
  e.m_Autosave = true;
  // Space ends an edit and writes the current value. With the opening state in auto_000, the
  // values 1, 2 and 3 land in auto_001 to auto_003.
  for (int32_t v : {1, 2, 3}) {
    game.value = v;
    e.OnKeyDown(input::kKeySpace);
  }
  ASSERT_EQ(Snapshots(), (std::vector<std::string>{"auto_000", "auto_001", "auto_002", "auto_003"}));
  e.Undo();
  EXPECT_EQ(game.value, 2) << "the state before the last edit";
  e.Undo();
  EXPECT_EQ(game.value, 1);
  e.Undo();
  EXPECT_EQ(game.value, 0) << "as the editor opened";
  // Counting loads tells an undo that does nothing from one that reloads the same state, which the
  // value alone could not show.
  const int loads = game.loads;
  e.Undo();
  EXPECT_EQ(game.loads, loads) << "nothing before the first snapshot";
  e.Redo();
  e.Redo();
  EXPECT_EQ(game.value, 2);
  e.Redo();
  EXPECT_EQ(game.value, 3) << "redo reaches the newest";
  e.Redo();
  // Three redos loaded a snapshot, giving 1, 2 and 3; the fourth found nothing newer and loaded
  // nothing.
  EXPECT_EQ(game.loads, loads + 3);
  EXPECT_EQ(game.clears, 0) << "snapshot loads do not clear first";

  // An edit after an undo drops the redo steps past it.
  e.Undo();
  // The undo stepped from 3 back to 2, so this edit takes the place of the 3. The snapshots are
  // then 0, 1, 2 and 20, still four.
  game.value = 20;
  e.OnKeyDown(input::kKeySpace);
  EXPECT_EQ(editor::EditorMain::GetSnapshotCount(), 4);
  e.Undo();
  EXPECT_EQ(game.value, 2);
  e.Redo();
  EXPECT_EQ(game.value, 20);
}

// The prefix is set in the constructor, so it is in place before Open calls Activate.
struct LevelEditor : editor::EditorMain {
  explicit LevelEditor(editor::GameBase* game) : EditorMain(game) {
    m_Autosave = true;
    SetSnapshotPrefix("level");
  }
};

TEST_F(EditorTest, AnEditorsOwnSnapshotNameStillLetsUndoReachTheOpeningState) {
  game.value = 5;
  LevelEditor& e = Open<LevelEditor>();
  game.value = 6;
  e.OnKeyDown(input::kKeySpace);
  EXPECT_EQ(Snapshots(), (std::vector<std::string>{"auto_000", "level_000", "level_001"}));
  e.Undo();
  EXPECT_EQ(game.value, 5);
  e.Redo();
  EXPECT_EQ(game.value, 6);
}

TEST_F(EditorTest, WithoutASnapshotFolderNothingIsWritten) {
  // Must come before Open, because opening an editor already writes a snapshot when a folder is
  // set.
  editor::EditorMain::SetSnapshotFolder("");
  editor::EditorMain& e = Open();
  e.m_Autosave = true;
  e.OnKeyDown(input::kKeySpace);
  EXPECT_EQ(game.saves, 0);
  EXPECT_FALSE(std::filesystem::exists(SnapshotDir()));
  e.Undo();
  EXPECT_EQ(game.loads, 0);
}

}  // namespace
