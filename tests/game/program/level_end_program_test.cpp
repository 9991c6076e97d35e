// Every level of the road ended in the real executable, by a win and by a
// loss, and left through its result as a player's pointer does it: the reward
// prompt's OK and the result's Continue in both orders, 50 ms apart and 1.5 s
// apart, the out-of-turns offer's End level and then the result's close or
// retry. Each time the map (the retried level, or after the final level its
// scene) must follow, no walker may be logged between the level's end and
// leaving it, and no board may stay up without a popup or a way on. Reaching
// a level's end is set up with the console (PlayLevel, WinLevel,
// SetTurnsLeft); every click goes through the pointer's input (Click).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/program/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using programtest::Outcome;
using programtest::ProgramTest;

// The driver, one chunk a line. R.plays lists the plays: a level, how it
// ends ('win' or 'lose'), for a win the order ('ok' first or 'next' first)
// and the gap between the two clicks; for a loss whether the result is left
// by 'retry' or by 'close'.
const char* const kDriver[] = {
    "function Shot(name) Screenshot(Dir .. '/' .. name) end",
    "function At(name) local x, y = WidgetOnScreen(name) if x then return { x, y } end return nil end",
    "function Press(p, what) if p then LOG('end: click ' .. what) Click(p[1], p[2]) end end",
    "function Cur() return R.plays[R.i] end",
    "function Tag(c) return 'level ' .. c.level .. ' ' .. c.how .. ' ' .. c.order .. ' ' .. c.gap end",
    // The play is over: the way on it led to, then the next play.
    "function Next(way) local c = Cur() LOG('end: ' .. Tag(c) .. ' led to ' .. way) R.i = R.i + 1 R.step = 'start' "
    "R.wait = 0 R.decided = false R.next = nil if R.plays[R.i] == nil then LOG('end: all played') Later(1.0, 'Quit()') R.step = 'done' end end",
    // Clicks the player gives a won level's result, by the play's order.
    "function LeaveWin(c) local gap = c.gap "
    "if c.order == 'ok' then Press(R.ok, 'ok_btn') Later(gap, \"Press(R.next, 'next')\") "
    "else Press(R.next, 'next') Later(gap, \"Press(R.ok, 'ok_btn')\") end end",
    "function InGame(b, p) local c = Cur() "
    "if (b.won or b.lost) and not R.decided then R.decided = true LOG('end: ' .. Tag(c) .. ' decided') end "
    "if R.step == 'start' and b.state == 1 and b.settled and not b.won and not b.lost then "
    "if c.how == 'win' then LOG('end: winning ' .. Tag(c)) WinLevel() else LOG('end: losing ' .. Tag(c)) "
    "SetTurnsLeft(0) end R.step = 'ending' R.wait = 0 return end "
    "if p == 'extend' and R.step == 'ending' then R.step = 'offered' Later(0.6, \"Press(At('EndLevel_btn'), "
    "'EndLevel_btn')\") return end "
    "if p == 'level_win' and R.step == 'ending' then R.step = 'result' R.wait = 0 return end "
    // Read once it has dropped in, before the prompt comes over it.
    "if p == 'level_win' and R.step == 'result' and R.next == nil then R.wait = R.wait + 1 if R.wait < 10 then "
    "return end R.next = At('next') Shot('level' .. c.level .. '_' .. c.order .. c.gap) "
    "if not c.reward then Press(R.next, 'next') R.step = 'leaving' end R.wait = 0 return end "
    "if p == 'powerup_prompt' and R.step == 'result' and R.next then R.step = 'prompt' R.wait = 0 return end "
    "if R.step == 'prompt' then R.wait = R.wait + 1 if R.wait == 8 then R.ok = At('ok_btn') LeaveWin(c) "
    "R.step = 'leaving' end return end "
    "if p == 'level_fail' and (R.step == 'offered' or R.step == 'ending') then R.step = 'leaving' "
    "Later(0.8, \"Press(At('\" .. c.order .. \"button'), '\" .. c.order .. \"button')\") return end "
    // A retried level comes back in play.
    "if R.step == 'leaving' and c.order == 'retry' and b.state == 1 and not b.won and not b.lost and p == '' then "
    "Next('the level again') return end "
    "if R.step == 'leaving' or R.step == 'result' or R.step == 'offered' or R.step == 'ending' then "
    "R.wait = R.wait + 1 if R.wait == 150 then LOG('end: ' .. Tag(c) .. ' left on ' .. StateName() .. ' with popup \"' .. p .. '\"') "
    "Shot('stuck_' .. c.level) Next('nowhere') end end end",
    "function Tick() if R.step == 'done' then return end local st = StateName() local p = PopupName() "
    "local b = BoardInfo() local c = Cur() "
    "if st ~= 'game' and R.step == 'leaving' then Next(st) end "
    "if R.step == 'done' then return end c = Cur() "
    "if R.step == 'start' and (st == 'map' or st == 'menu') and (p == '' or p == 'notification' or p == 'playconfirm') then "
    "R.wait = R.wait + 1 if R.wait % 20 == 1 then LOG('end: playing level ' .. c.level) PlayLevel(c.level) end end "
    "if st == 'game' and b then if R.step == 'start' then R.wait = 0 end InGame(b, p) end "
    "Later(0.1, 'Tick()') end",
};

class LevelEndPlays : public ProgramTest {
 protected:
  struct Play {
    int level;
    const char* how;    // win or lose
    const char* order;  // ok or next for a win, retry or close for a loss
    double gap;
  };

  Outcome RunPlays(const std::vector<Play>& plays) {
    const fs::path lines = m_Home / "lines.txt";
    {
      std::ofstream out(lines);
      out << "Dir = '" << Shots().string() << "'\n";
      out << "R = { i = 1, step = 'start', wait = 0, plays = {";
      for (const Play& p : plays)
        out << " { level = " << p.level << ", how = '" << p.how << "', order = '" << p.order << "', gap = " << p.gap
            << ", reward = " << (p.level >= 3 ? "true" : "false") << " },";
      out << " } }\n";
      for (const char* line : kDriver) out << line << "\n";
      NewTraveller(out);
      out << "Later(4.0, 'Tick()')\n";
      out << "Later(280.0, \"LOG('end: out of time') Quit()\")\n";
    }
    fs::create_directories(Shots());
    return Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 1000000, true);
  }
  fs::path Shots() const { return m_Home / "shots"; }

  // Each level lost once out of turns, left by retry or by close in turn,
  // then won twice: without a reward prompt once, with one by two of the four
  // ways through the prompt and the result (Continue or OK first, 50 ms or
  // 1.5 s apart) in turn along the road, level 5 by all four. The final
  // level, won, goes on to its scene and the credits, so it is won once, last.
  static std::vector<Play> PlaysOf(int level) {
    static constexpr struct {
      const char* order;
      double gap;
    } kWays[] = {{"next", 0.05}, {"ok", 0.05}, {"ok", 1.5}, {"next", 1.5}};
    std::vector<Play> plays;
    plays.push_back({level, "lose", level % 2 == 0 ? "retry" : "close", 0.05});
    if (level < 3) {
      plays.push_back({level, "win", "next", 0.05});
      return plays;
    }
    const int ways = level == 5 ? 4 : level == kFinalLevel ? 1 : 2;
    for (int k = 0; k < ways; ++k) {
      const auto& way = kWays[(level + k) % 4];
      plays.push_back({level, "win", way.order, way.gap});
    }
    return plays;
  }

  static constexpr int kFinalLevel = 8;

  static std::string Tag(const Play& p) {
    std::ostringstream tag;
    tag << "level " << p.level << " " << p.how << " " << p.order << " " << p.gap;
    return tag.str();
  }

  void Expect(const Outcome& run, const std::vector<Play>& plays) {
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.log.find("end: out of time"), std::string::npos) << run.log;
    for (const Play& p : plays) {
      const std::string tag = Tag(p);
      std::string way = "map";
      if (std::string(p.order) == "retry") way = "the level again";
      if (p.level == kFinalLevel && std::string(p.how) == "win") way = "cutscene";
      EXPECT_NE(run.log.find("end: " + tag + " led to " + way), std::string::npos) << tag << "\n" << run.log;
      // Nothing on the board moves or logs between its end and leaving it.
      const size_t decided = run.log.find("end: " + tag + " decided");
      // A retry puts a new board up at once: the old one ends with the click.
      const bool retry = std::string(p.order) == "retry";
      const size_t left = retry ? run.log.find("end: click retrybutton", decided) : run.log.find("end: " + tag + " led to ");
      ASSERT_NE(decided, std::string::npos) << tag;
      ASSERT_NE(left, std::string::npos) << tag;
      const std::string after = run.log.substr(decided, left - decided);
      EXPECT_EQ(after.find("OnWalkerArrive"), std::string::npos) << tag << " logged a walker after its end";
    }
    EXPECT_NE(run.log.find("end: all played"), std::string::npos) << run.log;
  }
};

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != 0;
}

// The road's levels as the map has them, one to a run so that each run
// stays well within its time.
struct Stretch {
  const char* name;
  int level;
};
// Named in the test listing by its level, not by its bytes.
void PrintTo(const Stretch& stretch, std::ostream* out) { *out << stretch.name; }

class LevelEndProgramTest : public LevelEndPlays, public ::testing::WithParamInterface<Stretch> {};

TEST_P(LevelEndProgramTest, EveryEndLeadsOnThroughItsResult) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  const std::vector<Play> plays = PlaysOf(GetParam().level);
  Expect(RunPlays(plays), plays);
}

INSTANTIATE_TEST_SUITE_P(Road, LevelEndProgramTest,
                         ::testing::Values(Stretch{"Level1", 1}, Stretch{"Level2", 2}, Stretch{"Level3", 3},
                                           Stretch{"Level4", 4}, Stretch{"Level5", 5}, Stretch{"Level6", 6},
                                           Stretch{"Level7", 7}, Stretch{"Level9", 9}, Stretch{"Level10", 10},
                                           Stretch{"Level11", 11}, Stretch{"TheFinalLevel", 8}),
                         [](const ::testing::TestParamInfo<Stretch>& info) { return std::string(info.param.name); });

}  // namespace
