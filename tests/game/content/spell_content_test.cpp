// The sample spells from the packed archive: every spell kind is in the
// file, each record makes its kind, and the pictures the spells draw are in
// the effects' sprite set.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/walkers/spell.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"
#include "tests/game/gamedata/game_data_fixture.h"

namespace {

// Takes the sample spell records from the mounted archive through the same steps one by one:
// create the spell by its kind, load the record into it, check the target shape. The kinds met on
// the way are gathered and compared as a whole at the end. The archive is mounted before the
// records are loaded.
class SpellContentTest : public kl3test::ScriptFileTest {};

TEST_F(SpellContentTest, TheSampleHasEverySpellKindAndEachRecordMakesItsKind) {
  ASSERT_NE(vfs::VFS::Instance().AddArchive(std::string(KL3_BINARY_DIR) + "/demos/bms/content/kl3.arc"), nullptr);
  KL3SpellData& spells = KL3SpellData::Instance();
  spells.LoadData();
  std::set<std::string> kinds;
  const std::set<std::string> shapes = {"cross", "tile", "block", "aura", "cone_right"};
  for (uint32_t i = 0; i < spells.Count(); ++i) {
    const KL3SpellInfo* info = spells.At(i);
    // The kind's name picks the class, while LoadInfo below takes the record's own name, so
    // several records may share one kind.
    std::unique_ptr<KL3Spell> spell(KL3Spell::CreateFromName(info->m_Logic.m_Name, nullptr));
    ASSERT_NE(spell, nullptr) << info->m_Name.m_Name;
    EXPECT_TRUE(spell->LoadInfo(info->m_Name.m_Name)) << info->m_Name.m_Name << " has a trigger sprite";
    EXPECT_EQ(shapes.count(util::ToLower(info->m_Target.m_Name)), 1u) << info->m_Name.m_Name;
    kinds.insert(info->m_Logic.m_Name);
  }
  // Equality fails on a missing kind and on an unlisted one alike, and also when no record was
  // loaded and the loop checked nothing.
  EXPECT_EQ(kinds, (std::set<std::string>{"ClearTile", "FortifyTile", "Damage", "Teleport", "SwapBlocks", "Summon"}));

  util::MemoryReader file;
  ASSERT_TRUE(vfs::VFS::Instance().GetFile("effects/sprites.lua", file));
  const std::string sprites(reinterpret_cast<const char*>(file.m_Data), file.m_Size);
  // The quotes are part of the search, so a longer name that merely contains "circle" does not
  // count.
  for (const char* name : {"\"cyclone\"", "\"circle\"", "\"firefx\""})
    EXPECT_NE(sprites.find(name), std::string::npos) << name;
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
}

}  // namespace
