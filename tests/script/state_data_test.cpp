// The state holder and data sets: which entries become records, duplicates,
// reloading, the state's life and the registry of sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/script/script_helper.h"
#include "engine/script/state_data_abstract.h"
#include "tests/script/script_fixture.h"

namespace {

struct Thing {
  std::string m_Name;
  int m_Value = 0;
};

// The shape of every concrete set: key from a field, the refused record deleted.
class ThingData : public script::StateDataAbstract<Thing> {
 public:
  // The state is closed as soon as the records exist. They hold plain copies of the fields and no
  // handles into Lua, so they stay usable.
  void LoadData() override {
    LoadTable("infos/things.lua", "Things", true);
    CloseState();
  }
  // The record is created first and then offered to the set. Add returns false for a key that is
  // already taken, and the record then still belongs to this method, which deletes it. A nameless
  // record is deleted before Add is tried. A value that is not a table would yield no name through
  // the getter's default, so it leaves no record either.
  void LoadObject(const LuaPlus::LuaObject& entry) override {
    auto* thing = new Thing{script::ScriptHelper::GetTableString(entry, "Name", ""),
                            script::ScriptHelper::GetTableInt(entry, "Value", 0)};
    if (thing->m_Name.empty() || !m_Records.Add(thing->m_Name, thing)) delete thing;
  }
  // Record names in the set's order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < m_Records.Count(); ++i) names.push_back(m_Records.ValueAt(i)->m_Name);
    return names;
  }
};

using DataSetTest = kl3test::ScriptFileTest;

// The walk goes over indices from 1 up to the number of pairs in the table, not up to Lua's length
// or the first hole. In the first case four pairs are walked and the 7 among them leaves no
// record. A table with just a named field has one pair but nothing at index 1, so nothing is
// added.
TEST_F(DataSetTest, ArrayEntriesUpToThePairCountBecomeRecords) {
  const struct {
    const char* source;
    std::vector<std::string> names;
    // The expected result of LoadTable, which is whether any record was added. A file that loads
    // well but yields none therefore counts as false.
    bool grew;
  } cases[] = {
      {"Things = { {Name='a'}, 7, {Name='b'}, {Name='c'} }", {"a", "b", "c"}, true},
      // Two pairs, so only indices 1 and 2 are read: c at 3 is lost.
      {"Things = { [1] = {Name='a'}, [3] = {Name='c'} }", {"a"}, true},
      // A named field raises the count, so the walk passes the hole at 2.
      {"Things = { {Name='a'}, [3] = {Name='c'}, label = 'x' }", {"a", "c"}, true},
      {"Things = { Name = 'a' }", {}, false},
      {"Things = {}", {}, false},
      {"Things = 'a string'", {}, false},
      {"Other = { {Name='a'} }", {}, false},
      {"Things = { {Name='a'} ", {}, false},  // syntax error
  };
  for (const auto& c : cases) {
    WriteFile("infos/things.lua", c.source);
    // A new set per case, so neither records nor a state carry over from the previous source.
    ThingData set;
    EXPECT_EQ(set.LoadTable("infos/things.lua", "Things", true), c.grew) << c.source;
    EXPECT_EQ(set.Names(), c.names) << c.source;
  }
}

// Keys are compared without regard to case, so 'FIRE' and 'fire' both collide with 'Fire'. The
// record with Value 1 stays, and the message names the later entry in its own spelling.
TEST_F(DataSetTest, FirstOfDuplicateKeysStaysAndEachLaterOneIsLogged) {
  WriteFile("infos/things.lua",
            "Things = { {Name='Fire', Value=1}, {Name='Ice', Value=2}, {Name='FIRE', Value=3}, {Name='fire', Value=4} }");
  ThingData set;
  EXPECT_TRUE(set.LoadTable("infos/things.lua", "Things", true));
  EXPECT_EQ(set.Names(), (std::vector<std::string>{"Fire", "Ice"}));
  ASSERT_NE(set.Find("fIrE"), nullptr);
  EXPECT_EQ(set.Find("fIrE")->m_Value, 1);
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set entry: FIRE"), 1);
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set entry: fire"), 1);
}

// The third argument clears the set before loading. With it, a second load meets no old records
// and logs no duplicates. Without it, both entries are refused as duplicates, so the two messages
// appear and the result is false although the file itself was read.
TEST_F(DataSetTest, ReloadingWithClearGivesTheSameRecordsWithoutItAddsNothing) {
  WriteFile("infos/things.lua", "Things = { {Name='a', Value=1}, {Name='b', Value=2} }");
  ThingData set;
  ASSERT_TRUE(set.LoadTable("infos/things.lua", "Things", true));
  set.CloseState();
  ASSERT_TRUE(set.LoadTable("infos/things.lua", "Things", true));
  set.CloseState();
  EXPECT_EQ(set.Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set entry"), 0);

  EXPECT_FALSE(set.LoadTable("infos/things.lua", "Things", false));
  EXPECT_EQ(set.Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Logged(util::MSG_BADDATA, "Duplicate named set entry"), 2);

  // A missing file with clear empties the set; without clear it keeps it.
  std::filesystem::remove(m_Dir / "infos/things.lua");
  // Drops the earlier messages so that the two counts below belong to this failed load: one line
  // from the file loader and one from the holder.
  log.Clear();
  EXPECT_FALSE(set.LoadTable("infos/things.lua", "Things", false));
  EXPECT_EQ(set.Names().size(), 2u);
  EXPECT_EQ(Logged(util::MSG_SCRIPT, "Unable to load script file infos/things.lua"), 1);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to load Script from infos/things.lua!"), 1);
  EXPECT_FALSE(set.LoadTable("infos/things.lua", "Things", true));
  EXPECT_TRUE(set.Names().empty());
}

// LoadData closes the state itself, so the record found afterwards lives without it.
TEST_F(DataSetTest, RecordsOutliveTheStateThatMadeThem) {
  WriteFile("infos/things.lua", "Things = { {Name='a', Value=5} }");
  ThingData set;
  set.LoadData();
  EXPECT_EQ(set.GetState(), nullptr);
  ASSERT_NE(set.Find("A"), nullptr);
  EXPECT_EQ(set.Find("A")->m_Value, 5);

  // With no state left, the lookup warns and returns an unbound handle. The getters accept that
  // and give their default, here 9, so callers need no check in between.
  const LuaPlus::LuaObject gone = set.GetTable("Things");
  EXPECT_FALSE(gone.IsBound());
  EXPECT_EQ(Logged(util::MSG_WARNING, "Unable to find Object Things : Invalid script file"), 1);
  EXPECT_EQ(script::ScriptHelper::GetTableInt(gone, "Value", 9), 9);
}

// Reads go by table and field name. 1024.7 is cut to 1024, while a missing field, a missing table
// and a closed state all give the caller's default.
TEST_F(DataSetTest, HolderReadsFieldsOfAGlobalTable) {
  WriteFile("config.ini", "Config = { SaveFile = 'slot.sav', ForceWidth = 1024.7, LogTimestamp = true }");
  script::StateHolder holder;
  ASSERT_TRUE(holder.Load("config.ini"));
  EXPECT_EQ(holder.GetString("Config", "SaveFile", "x"), "slot.sav");
  EXPECT_EQ(holder.GetInt("Config", "ForceWidth", 0), 1024);
  EXPECT_TRUE(holder.GetBool("Config", "LogTimestamp", false));
  EXPECT_EQ(holder.GetInt("Config", "ForceHeight", 768), 768);
  EXPECT_EQ(holder.GetString("Missing", "SaveFile", "x"), "x");
  // Loading again replaces the state rather than leaking the first.
  WriteFile("config.ini", "Config = { SaveFile = 'other.sav' }");
  ASSERT_TRUE(holder.Load("config.ini"));
  EXPECT_EQ(holder.GetString("Config", "SaveFile", "x"), "other.sav");
  holder.CloseState();
  EXPECT_EQ(holder.GetString("Config", "SaveFile", "x"), "x");
}

// The registry is shared by the whole program, so sizes and positions are measured from what was
// there before. Taking b out of the middle must keep the others in order: a stays at before, and c
// moves from before + 2 to before + 1.
TEST(DataSetRegistry, SetsJoinOnConstructionAndLeaveOnDestruction) {
  // Held by reference, so the sizes read below follow the live registry.
  std::vector<script::StateHolder*>& registry = script::StateDataRegistry::Instance();
  const size_t before = registry.size();
  auto a = std::make_unique<ThingData>();
  auto b = std::make_unique<ThingData>();
  auto c = std::make_unique<ThingData>();
  ASSERT_EQ(registry.size(), before + 3);
  b.reset();
  ASSERT_EQ(registry.size(), before + 2);
  EXPECT_EQ(registry[before], a.get());
  EXPECT_EQ(registry[before + 1], c.get());
  a.reset();
  c.reset();
  EXPECT_EQ(registry.size(), before);
}

}  // namespace
