// The layouts of the game's content run as scripts from the packed archive
// and name the widgets the application binds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content_archive.h"

namespace {

// Mounts the packed archive with nothing else beside it, runs the main menu's layout in a fresh
// Lua state and compares the Name of each child of its global Panel table with the expected list.
// The comparison covers order as well as presence, so moving a button in the layout fails it too.
TEST(SampleLayouts, TheMainMenuNamesEveryButtonTheApplicationBinds) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  ASSERT_NE(state, nullptr);
  {
    // The Lua handles live in this inner block so that they are released before Destroy closes
    // their state.
    ASSERT_TRUE(script::ScriptHelper::DoFile(state, "ui/main_menu.ui"));
    const LuaPlus::LuaObject panel = state->GetGlobal("Panel");
    ASSERT_TRUE(panel.IsTable());
    EXPECT_EQ(script::ScriptHelper::GetTableString(panel, "Name", ""), "main_menu");
    const LuaPlus::LuaObject children = panel.GetByName("Children");
    ASSERT_TRUE(children.IsTable());
    std::vector<std::string> names;
    // Lua arrays start at 1, so the count itself is the last index.
    for (int i = 1; i <= children.GetCount(); ++i) {
      names.push_back(script::ScriptHelper::GetTableString(children.GetByIndex(i), "Name", ""));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"HIGHSCORE", "SETTINGS", "CHANGE_USER", "ACHIEVEMENTS", "MORE_GAMES",
                                               "QUIT_GAME", "Version"}));
  }
  LuaPlus::LuaState::Destroy(state);
  v.UnmountAll();
}

}  // namespace
