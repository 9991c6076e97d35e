// What the stores of content read before the game's archive was mounted give
// once it is: the archive's animations, layouts and colours, not what an
// empty folder held when they were first asked.
#include <gtest/gtest.h>

#include "engine/bones/vanim_cache.h"
#include "engine/render/graphics.h"
#include "engine/script/script_colors.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/script/script_fixture.h"

namespace {

// In a folder of the test's own, nothing mounted, over a null device; the
// panels and the device go after.
class RemountContentTest : public kl3test::ScriptFileTest {
 protected:
  void SetUp() override {
    ScriptFileTest::SetUp();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  }
  void TearDown() override {
    gametest::DropArchivePanels();
    Graphics::Shutdown();
    ScriptFileTest::TearDown();
  }
};

TEST_F(RemountContentTest, StoresAskedBeforeTheArchiveWasMountedReadItOnceItIs) {
  ui::UIManager& ui = ui::UIManager::Instance();
  // Nothing to read in an empty folder.
  EXPECT_EQ(bones::VAnimCache::Instance().GetAnimation("flag"), nullptr);
  EXPECT_EQ(ui.AddPanel("ui/menu.ui"), nullptr);
  EXPECT_TRUE(ui.IsBroken("ui/menu.ui"));
  EXPECT_EQ(script::ScriptColors::Instance().GetARGB("Red", 0u), 0u);

  ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
  EXPECT_NE(bones::VAnimCache::Instance().GetAnimation("flag"), nullptr);
  EXPECT_FALSE(ui.IsBroken("ui/menu.ui"));
  EXPECT_NE(ui.AddPanel("ui/menu.ui"), nullptr);
  EXPECT_NE(script::ScriptColors::Instance().GetARGB("Red", 0u), 0u);

  // And the other way: gone with the archive.
  vfs::VFS::Instance().UnmountAll();
  EXPECT_EQ(bones::VAnimCache::Instance().GetAnimation("glowbug"), nullptr);
  EXPECT_EQ(script::ScriptColors::Instance().GetARGB("Red", 0u), 0u);
}

}  // namespace
