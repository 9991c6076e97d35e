// The game's packed archive gives back the sample content's files as written.
#include <gtest/gtest.h>

#include <string>

#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/temp_dir.h"
#include "tests/vfs/archive_fixture.h"

namespace {

TEST(GameContent, SampleNoteReadsBackFromThePackedArchive) {
  vfs::VFS& v = vfs::VFS::Instance();
  // The VFS is one shared instance, so mounts left by an earlier test go first; otherwise another
  // archive could answer the lookup.
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  util::MemoryReader r;
  ASSERT_TRUE(v.GetFile("infos/about.txt", r));
  const std::string source = testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/infos/about.txt");
  // Two empty strings would compare equal, so the source must hold text for the next check to
  // count.
  EXPECT_FALSE(source.empty());
  EXPECT_EQ(testutil::AsString(r.m_Data, r.m_Size), source);
  v.UnmountAll();
}

}  // namespace
