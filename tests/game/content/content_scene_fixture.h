#pragma once
// Scenes and screens from the packed content on the recording device, at the
// reference screen size, with no sprite sets left from another test, the
// popup animations read from the content as the game has them, and the log
// lines they write.

#include <gtest/gtest.h>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/log_capture.h"

namespace gametest {

class ContentSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    Graphics::SetScreenSize(1366, 768);
    gameflow::ScreenScale::Instance().SetReferenceSize(1366.0f, 768.0f);
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(ContentArchive()), nullptr);
    ui::SpriteSet::Instance().Clear();
    // Read here, not on the first popup's show, so that no test finds them
    // from another's content or goes without them after another let go.
    gameflow::UIPopupAnimations::Instance().LoadFile("infos/popup_anim.lua");
  }
  void TearDown() override {
    // Cached particle systems, panels left loaded and the sprite sets hold
    // pictures of the resources, so they let go first.
    part2d::Part2DCache::Instance().Clear();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    // The effects the board and the panels gave back go before the device,
    // as in the game: their videos' clips go with it.
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    ui::SpriteSet::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    // The animations go with the content they were read from.
    gameflow::UIPopupAnimations::Instance().LoadFile("infos/none.lua");
    vfs::VFS::Instance().UnmountAll();
  }

  NullGraphics* graphics = nullptr;
  testutil::LogCapture log;
};

}  // namespace gametest
