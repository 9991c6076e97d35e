#pragma once
// The collector's-edition tests take the packed content's layouts and
// pictures out into their own folder, where their own catalogues sit beside
// them (a mounted archive would answer for the catalogues too).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"

namespace kl3test {

// Popups show and hide at once, none left by another test.
inline void ShowPopupsAtOnce(const std::string& folder) {
  gameflow::UIPopupManager::Instance().Clear();
  ui::UIManager::Instance().RemoveAllPanels();
  std::ofstream(folder + "/infos/no_animations.lua") << "";
  gameflow::UIPopupAnimations::Instance().LoadFile("infos/no_animations.lua");
  gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
}

inline void TakeOutOfContent(const std::vector<std::string>& files, const std::string& folder) {
  vfs::VFS& vfs = vfs::VFS::Instance();
  ASSERT_NE(vfs.AddArchive(gametest::ContentArchive()), nullptr);
  for (const std::string& file : files) {
    const std::string target = folder + "/" + file;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    EXPECT_TRUE(vfs.CopyToDisk(file, target, true)) << file;
  }
  vfs.UnmountAll();
}

}  // namespace kl3test
