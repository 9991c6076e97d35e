// The game's named colours and constants as it reads them: from the packed
// archive, giving what the source files give when read from disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/script/script_colors.h"
#include "engine/script/script_constants.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/script/script_fixture.h"

namespace {

using script::ScriptColors;
using script::ScriptConstants;

class GameContentTest : public kl3test::ScriptFileTest {
 protected:
  // With no archive mounted, relative script names such as infos/colors.lua resolve against the
  // working directory, so this must run before the disk copies are constructed.
  static void ReadSources() {
    std::filesystem::current_path(std::string(KL3_SOURCE_DIR) + "/demos/bms/data");
  }
};

TEST_F(GameContentTest, ColoursAndConstantsLoadFromTheArchive) {
  // Constructing either table reads its script, so the archive has to be mounted before the
  // instances are first asked for.
  ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
  ScriptColors& colors = ScriptColors::Instance();
  ScriptConstants& constants = ScriptConstants::Instance();
  EXPECT_EQ(Logged(util::MSG_INIT, "LUA Script loaded from infos/colors.lua"), 1);
  EXPECT_EQ(Logged(util::MSG_INIT, "LUA Script loaded from infos/constants.lua"), 1);
  for (const char* token : {"Blue", "Green", "Red", "Yellow", "Purple"}) {
    for (const char* variant : {"Dark", "Light"}) {
      const std::string text = std::string(token) + "[" + variant + "]";
      // For Blue[Dark], a variant that merely gave Blue's value fails here, and so does a pair of
      // lookups that both return 0.
      EXPECT_NE(colors.GetARGB(text, 0), colors.GetARGB(token, 0)) << text;
    }
  }

  // The two instances keep what they read from the archive; unmounting now makes the tables built
  // below come from the source folder.
  vfs::VFS::Instance().UnmountAll();
  ReadSources();
  const ScriptColors fromDisk;
  ASSERT_GT(fromDisk.GetColors().Count(), 5u);
  // Equal counts, plus finding each disk hash in the archive's table, rule out extra entries as
  // well as lost ones. Matching goes by hash, so the two tables may be ordered differently.
  ASSERT_EQ(colors.GetColors().Count(), fromDisk.GetColors().Count());
  for (uint32_t i = 0; i < fromDisk.GetColors().Count(); ++i) {
    const uint32_t hash = fromDisk.GetColors().HashAt(i);
    const ScriptColors::ColorSet* mine = colors.GetColors().Find(hash);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->m_ARGB, fromDisk.GetColors().ValueAt(i)->m_ARGB);
    EXPECT_EQ(mine->m_Variants.Count(), fromDisk.GetColors().ValueAt(i)->m_Variants.Count());
  }

  ScriptConstants constantsFromDisk;
  ASSERT_GT(constantsFromDisk.GetValues().Count(), 0u);
  ASSERT_EQ(constants.GetValues().Count(), constantsFromDisk.GetValues().Count());
  for (uint32_t i = 0; i < constantsFromDisk.GetValues().Count(); ++i) {
    const ScriptConstants::ValueSet* disk = constantsFromDisk.GetValues().ValueAt(i);
    const ScriptConstants::ValueSet* mine = constants.GetValues().Find(constantsFromDisk.GetValues().HashAt(i));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->m_ValueStr, disk->m_ValueStr);
    EXPECT_EQ(mine->m_Data, disk->m_Data);
  }
  const ScriptConstants::ValueSet* lives = constantsFromDisk.Find("MAX_LIVES");
  ASSERT_NE(lives, nullptr);
  // The lower-case spelling must reach the constant stored as MAX_LIVES; a miss would return the
  // -1 passed as default, just as the unknown name below returns its 3.
  EXPECT_EQ(ScriptConstants::GetFloat("max_lives", -1.0f), lives->m_Data);
  EXPECT_EQ(ScriptConstants::GetFloat("NO_SUCH_CONSTANT", 3.0f), 3.0f);
}

}  // namespace
