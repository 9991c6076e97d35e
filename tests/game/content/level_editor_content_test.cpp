// The level editor's video list over the packed sample content: the game
// normally runs from the archive alone, with no cutscene files on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "demos/bms/editor/level_editor.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class KL3LevelEditorContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Previous = fs::current_path();
    fs::current_path(m_Dir.Path());
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
  }
  void TearDown() override {
    vfs::VFS::Instance().UnmountAll();
    fs::current_path(m_Previous);
  }

  // The cutscenes the sample content is packed from.
  static std::vector<std::string> SampleCutscenes() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(KL3_SOURCE_DIR) / "demos/bms/data/cutscenes")) {
      if (entry.path().extension() == ".lua") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  testutil::TempDir m_Dir;
  fs::path m_Previous;
};

TEST_F(KL3LevelEditorContentTest, VideoListOffersEveryPackedCutsceneOnceWithALooseCopyBeside) {
  const std::vector<std::string> sample = SampleCutscenes();
  ASSERT_FALSE(sample.empty());
  std::vector<std::string> listed = KL3VideoBrush::ListVideos();
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, sample) << "from the archive alone";

  // A developer's loose copy of a packed cutscene adds no second row; a
  // loose-only one comes after the packed ones.
  fs::create_directories(m_Dir / "cutscenes");
  m_Dir.Write("cutscenes/" + sample.front() + ".lua", "VideoObjects = { }\n");
  m_Dir.Write("cutscenes/zz_loose.lua", "VideoObjects = { }\n");
  listed = KL3VideoBrush::ListVideos();
  ASSERT_EQ(listed.size(), sample.size() + 1);
  EXPECT_EQ(listed.back(), "zz_loose");
  EXPECT_EQ(std::count(listed.begin(), listed.end(), sample.front()), 1);
}

}  // namespace
