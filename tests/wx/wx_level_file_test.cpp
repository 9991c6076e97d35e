// The board's part of the level file: written, read back, and what a damaged
// file loses; and where the editor's backup goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <lua.hpp>

#include "engine/editor/base/editor_main.h"
#include "tests/util/log_capture.h"
#include "tests/wx/wx_fixture.h"

namespace {

using wxtest::WXTest;

// Boards are saved, loaded into a second board and compared, and hand-written Lua files show what
// Load refuses. Load runs the file as a Lua script and takes tokens and objects from its tables,
// so a script that fails gives false, while a bad entry is logged or skipped and the rest still
// loads. A board needs its size before Load, since Config does not resize it. The last test sends
// keys to a board with a do-nothing editor to see where the backup is written.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A concrete object with nothing of its own: the cell, ID and data that the file stores come from
// WXVisBase.
class Post : public wx::WXVisBase {
 public:
  using WXVisBase::WXVisBase;
  void PlayWalkAnimation() override {}
};

TEST_F(WXTest, ALevelFileKeepsItsBlocksAndObjects) {
  // Registered before the load below, because Load makes objects from the type name in the file.
  wx::WXVisBase::RegisterType("post", [](wx::WXWell* w) -> wx::WXVisBase* { return new Post(w); });
  MakeWell(6, 6);
  Put("big", 2, 2, "big");
  Put("token_green", 0, 5, "green");
  // A random token is filler: it is not saved, so (5, 5) is empty in the copy.
  well->SpawnRandomToken(5, 5, 0.0f);
  wx::WXVisBase* post = wx::WXVisBase::CreateFromName("post", well.get());
  post->SetCell(4, 1);
  post->m_ID = 3;
  post->SetData("tall \"oak\"");
  well->m_Objects.Add(post);
  const std::string path = m_Dir / "level.lua";
  ASSERT_TRUE(well->SaveToFile(path));

  const std::string text = ReadText(path);
  // Searching backwards from position 0 is a starts-with check, so the Config block must come
  // first, exact to its tabs.
  EXPECT_EQ(text.rfind("wx =\n{\n\tConfig =\n\t{\n\t\tWidth = 6,\n\t\tHeight = 6,\n\t},\n", 0), 0u) << text;
  EXPECT_NE(text.find("\t\t\tData = \"tall \\\"oak\\\"\",\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n}\nBG =\n{\n"), std::string::npos);
  size_t names = 0;
  for (size_t at = text.find("Name = "); at != std::string::npos; at = text.find("Name = ", at + 1)) ++names;
  EXPECT_EQ(names, 2u) << "the 2x2 once; the filler not at all";

  wxtest::TestWell copy;
  copy.CreateEmpty(6, 6, 0, wx::WXWell::DefaultCellSize());
  ASSERT_TRUE(copy.Load(path));
  EXPECT_EQ(copy.m_FileName, path);
  ASSERT_NE(copy.GetBlock(3, 3), nullptr);
  EXPECT_EQ(copy.GetBlock(3, 3)->GetInfo()->m_Name.m_Name, "big");
  // The 2x2 block covers (2, 2) to (3, 3) and its cells share one pointer, which is why the file
  // must name it once and not per cell.
  EXPECT_EQ(copy.GetBlock(2, 2), copy.GetBlock(3, 3));
  EXPECT_EQ(copy.GetBlock(0, 5)->GetInfo()->m_Name.m_Name, "token_green");
  EXPECT_EQ(copy.GetBlock(5, 5), nullptr);
  ASSERT_EQ(copy.m_Objects.Items().size(), 1u);
  const wx::WXVisBase* loaded = copy.m_Objects.Items()[0];
  EXPECT_EQ(loaded->m_ID, 3);
  EXPECT_EQ(loaded->m_X, 4);
  EXPECT_EQ(loaded->m_Data, "tall \"oak\"");
  copy.Clear();
}

TEST_F(WXTest, ADamagedLevelFileLosesOnlyItsBadEntries) {
  MakeWell(4, 4);
  m_Dir.Write("bad.lua", R"(wx = {
  Config = { Width = 12, Height = 12 },
  ObjSet = { { Type = "ghost", x = 1, y = 1 }, 7 },
  Tokens = {
    { Name = "token_red", X = 1, Y = 1 },
    { Name = "token_blue", X = 1, Y = 1 },
    { Name = "token_blue", X = 999, Y = 0 },
    { Name = "nothing", X = 2, Y = 2 },
    { Name = "big", X = 3, Y = 3 },
    { Name = "TOKEN_yellow", X = 0, Y = 3 },
  },
}
)");
  testutil::LogCapture log;
  ASSERT_TRUE(well->Load(m_Dir / "bad.lua"));
  EXPECT_EQ(well->GetWidth(), 4) << "Config does not resize";
  EXPECT_EQ(well->GetBlock(1, 1)->GetInfo()->m_Name.m_Name, "token_red") << "the first of two on a cell stays";
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Refusing a block outside the 4x4 board at 999, 0"), 1);
  // The corner (3, 3) is on the board, but a 2x2 block reaches to (4, 4), so the whole block is
  // refused.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Refusing a block outside the 4x4 board at 3, 3"), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No valid block type nothing"), 1);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "unable to create Visual object object ghost"), 1);
  EXPECT_NE(well->GetBlock(0, 3), nullptr);
  EXPECT_TRUE(well->m_Objects.Empty());

  EXPECT_FALSE(well->Load(m_Dir / "missing.lua"));
  // One log spans both loads, so a count of 1 also shows that the damaged file did not raise this
  // error.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "\t Error loading WX well from "), 1);
  EXPECT_EQ(well->GetBlock(1, 1)->GetInfo()->m_Name.m_Name, "token_red") << "the board keeps what it had";
}

TEST_F(WXTest, ALevelFileReachesNoProgramsFilesOrLoadersAndRunsAsTextOnly) {
  MakeWell(4, 4);
  const std::string marker = m_Dir / "ran";
  const std::string calls[] = {
      "os.execute('touch " + marker + "')",
      "io.open('" + marker + "', 'w'):close()",
      "package.loadlib('libc.so.6', 'system')",
      "loadlib('libc.so.6', 'system')",
      "require('os')",
      "loadstring('x = 1')()",
      "debug.getinfo(1)",
  };
  for (const std::string& call : calls) {
    // The wx table ahead of the call is valid, so only the call can make Load fail.
    m_Dir.Write("hostile.lua", "wx = { Config = { Width = 4, Height = 4 } }\n" + call + "\n");
    testutil::LogCapture log;
    EXPECT_FALSE(well->Load(m_Dir / "hostile.lua")) << call;
    EXPECT_EQ(log.Count(util::MSG_ERROR, "\t Error loading WX well from "), 1) << call;
    EXPECT_FALSE(std::filesystem::exists(marker)) << call;
  }
  // What a level needs still works: its own tables, and dofile through the file system.
  m_Dir.Write("part.lua", "Part = { Width = 4 }\n");
  // Indexing a nil Part would raise an error, so a successful load proves that dofile ran
  // part.lua.
  m_Dir.Write("whole.lua", "dofile('" + (m_Dir / "part.lua") + "')\nwx = { Config = { Width = Part.Width } }\n");
  EXPECT_TRUE(well->Load(m_Dir / "whole.lua"));
  // Precompiled levels are refused whatever their source.
  std::string chunk;
  {
    // The chunk is compiled in a separate Lua state from source that is valid as text, so its
    // binary form is the reason for the refusal.
    lua_State* L = luaL_newstate();
    ASSERT_EQ(luaL_loadstring(L, "wx = { Config = { Width = 4, Height = 4 } }"), 0);
    lua_dump(L, [](lua_State*, const void* p, size_t n, void* out) {
      // lua_dump may hand over the chunk in pieces, so each is appended; returning 0 tells it to
      // go on.
      static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
      return 0;
    }, &chunk);
    lua_close(L);
  }
  m_Dir.Write("compiled.lua", chunk);
  testutil::LogCapture log;
  EXPECT_FALSE(well->Load(m_Dir / "compiled.lua"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "precompiled chunk"), 1);
}

// An editor that takes everything and does nothing.
class QuietEditor : public editor::EditorMain {
 public:
  // The counter belongs to the test, since the board lets go of the editor on closing.
  QuietEditor(editor::GameBase* game, int* closed) : EditorMain(game), m_Closed(closed) {}
  void Tick(float) override {}
  void Render(const math::Vec2&, float) override {}
  bool OnKeyDown(int32_t) override { return true; }
  void OnKeyHeld(int32_t) override {}
  void OnMouseHeld(int32_t, const math::Vec2&) override {}
  void OnMouseMove(const math::Vec2&, const math::Vec2&) override {}
  bool OnMouseRelease(int32_t, const math::Vec2&) override { return true; }
  void OnMousePress(int32_t, const math::Vec2&) override {}
  void OnMouseWheel(int32_t, const math::Vec2&) override {}
  void OnClose() override { ++*m_Closed; }
  int* m_Closed;
};

TEST_F(WXTest, ClosingTheEditorWithPWritesTheBackupOnlyIntoTheGivenFolder) {
  MakeWell(3, 3);
  Put("token_red", 1, 2);
  int closed = 0;
  const std::string backup = wx::WXWell::kEditorBackupFile;
  well->m_Editor = new QuietEditor(well.get(), &closed);
  // This key closes the editor even though QuietEditor's OnKeyDown claims whatever key it gets.
  well->KeyPressed(112);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(well->m_Editor, nullptr);
  EXPECT_FALSE(std::filesystem::exists(m_Dir / backup)) << "no folder given: a player's build writes nothing";

  const std::filesystem::path user = m_Dir / "user";
  std::filesystem::create_directories(user);
  wx::WXWell::SetEditorBackupFolder(user.string());
  well->m_Editor = new QuietEditor(well.get(), &closed);
  well->KeyPressed(65);
  EXPECT_NE(well->m_Editor, nullptr) << "other keys go to the editor";
  well->KeyPressed(112);
  // The folder is static and outlives the board, so it is reset here for the tests that follow.
  wx::WXWell::SetEditorBackupFolder("");
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(std::filesystem::exists(user / backup));
  EXPECT_FALSE(std::filesystem::exists(m_Dir / backup));
  EXPECT_NE(ReadText((user / backup).string()).find("Name = \"token_red\""), std::string::npos);
}

}  // namespace
