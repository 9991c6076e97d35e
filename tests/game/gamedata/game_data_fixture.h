#pragma once
// Game data tests run in a folder of their own holding copies of the fixture
// files under infos/, with nothing mounted, so the sets read those copies.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "tests/script/script_fixture.h"

namespace kl3test {

// One game data set, seen through what every set offers.
struct AnySet {
  std::string file;
  script::StateHolder* set;
  std::function<uint32_t()> count;
};
template <typename Set>
AnySet Of(Set& set) {
  return {set.GetFile(), &set, [&set] { return set.Count(); }};
}
// Every game data set keyed by its records built so far, in the order the
// game reloads them (the scoring set always holds its one record).
inline std::vector<AnySet> AllSets() {
  return {Of(KL3LevelData::Instance()),      Of(KL3GateData::Instance()),   Of(KL3MapRegionData::Instance()),
          Of(KL3GameEffectData::Instance()), Of(KL3WalkerData::Instance()), Of(KL3ProjectileData::Instance()),
          Of(KL3SpawnerData::Instance()),    Of(KL3CutsceneTriggerData::Instance()), Of(KL3SpellData::Instance()),
          Of(KL3IapData::Instance()),        Of(KL3TutorialData::Instance())};
}

class GameDataTest : public ScriptFileTest {
 protected:
  void SetUp() override {
    ScriptFileTest::SetUp();
    std::filesystem::copy(std::string(KL3_TEST_DATA_DIR) + "/infos", m_Dir / "infos",
                          std::filesystem::copy_options::recursive);
  }
};

}  // namespace kl3test
