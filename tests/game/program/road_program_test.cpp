// The whole road as a player meets it, in the real executable: a new
// traveller, the opening, then every level of the map in the road's order,
// each won by swaps the script chooses from the board as it stands, the map
// walked from waypoint to waypoint by pointer clicks, each gate passed by
// the map itself with its scene, to the final level, its scene and the
// credits; one level lost on the way through the out-of-turns offer and
// played again. The road is split by map
// region, each region a test of its own that starts from the menu with the
// save the region before it left, so every run after the first is a restart
// that must keep what came before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/program/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using programtest::Outcome;
using programtest::ProgramTest;

// The script that plays: one line per chunk, for the console runs each line
// of the file as it comes. It reads the screen through the console's queries
// (StateName, PopupName, BoardInfo, LegalSwaps, WaypointOnScreen,
// WidgetOnScreen), checks what the player sees through GoalsOnScreen,
// CellsOutOfReach and RawTextsOnScreen, and acts only through the pointer
// (Click, Drag, DragCells, DoubleClickCell), every 0.4 s.
const char* const kDriver[] = {
    // The swap whose clears (the falls after them counted) hurt the most
    // walkers, or that leaves a swap that hurts one next, or whose run lands
    // on a cell an open goal points at, else the one nearest such a cell (a
    // walker's cell as it stands now); then the one
    // that clears the most floor, nearest the hero where there is one (it
    // opens the hero's way), then the longest, then the lowest.
    // The colour a level's goal counts (red, 2, in levels 1 and 11).
    "Favour = { [1] = 2, [11] = 2 }",
    // A swap's name, apart from the console's Key(code, down).
    "function SwapKey(s) return s[1] .. ',' .. s[2] .. ',' .. s[3] .. ',' .. s[4] end",
    "function Dist(x, y, tx, ty) local dx = x - tx local dy = y - ty if dx < 0 then dx = -dx end "
    "if dy < 0 then dy = -dy end return dx + dy end",
    // Where a sibling waits for the hero, it is the one target, and the way
    // to it grows from the hero: nearness to the hero counts the most.
    "function Targets(b) if b.allyX then return { { b.allyX, b.allyY } } end return b.targets end",
    "function ToTarget(s, b) local best = nil local tg = Targets(b) for i = 1, #tg do local t = tg[i] "
    "local d = Dist(s[1], s[2], t[1], t[2]) local e = Dist(s[3], s[4], t[1], t[2]) if e < d then d = e end "
    "if best == nil or d < best then best = d end end return best or 0 end",
    "function Pick(sw, b) local best = nil local bs = -1000000 for i = 1, #sw do local s = sw[i] "
    "local near = 0 if b.heroX then near = Dist(s[1], s[2], b.heroX, b.heroY) end "
    "local toward, nearby = 150, 40 if b.allyX then toward, nearby = 100, 150 end "
    "local hits = s.hits if s.foes > hits then hits = s.foes end "
    "local score = hits * 4000 + s.next * 1500 + s.targeted * 3000 - ToTarget(s, b) * toward "
    "+ s.layered * 1000 - near * nearby + s.run * 100 + s[2] + s[4] "
    "if s.colour == Favour[b.level] then score = score + 1500 end "
    "if R.refused[SwapKey(s)] then score = score - 100000 end "
    "if score > bs then bs = score best = s end end return best end",
    "function Shot(name) Screenshot(Dir .. '/' .. name) end",
    "function ClickWidget(name) local x, y = WidgetOnScreen(name) if x then LOG('road: click ' .. name) Click(x, y) "
    "return true end return false end",
    // Popups that wait for the player, and the button that answers each: the
    // result is shot once, then left by close (won) or retry (lost). Any other
    // (the last turns' countdown) leaves the board or the map to be played.
    "Answer = { level_win = 'closebutton', level_fail = 'retrybutton', extend = 'EndLevel_btn', "
    "playconfirm = 'playbutton', powerup_prompt = 'ok_btn', reward = 'Continue_btn', "
    "achievement = 'achievement_close', Notice = 'closebutton', minimap = 'close_btn' }",
    // A popup is answered once it has shown for a while, then every few ticks.
    "function OnPopup(p, b) local answer = Answer[p] if answer == nil then return false end "
    "if p == 'playconfirm' and R.i == R.stop then Done() return true end "
    // A gate's scene comes before the next level's start popup.
    "if p == 'playconfirm' and R.road[R.i] and R.road[R.i] < 0 then LOG('road: no gate scene') Done() return true end "
    "if p ~= R.popup then R.popup = p R.age = 0 end R.age = R.age + 1 "
    "if (p == 'level_win' or p == 'level_fail') and b and not R.shot[b.level .. p] then "
    "R.shot[b.level .. p] = true Shot('level' .. b.level .. '_' .. p) "
    "LOG('road: result ' .. p .. ' of level ' .. b.level) end "
    "if R.age < 4 or R.age % 4 ~= 0 then return true end "
    "if p == 'extend' then LOG('road: out of turns') end "
    "ClickWidget(answer) return true end",
    // A tutorial step that waits for a look over the board (a drag beside
    // the board moves the view), the minimap, the hero or a spell is given
    // what it shows; any other step without a free swap is a dialog, which a
    // press lets go.
    // Points near the screen's edges, one of which lies beside the board.
    "Edge = { 0.02, 0.98, 0.1, 0.9 }",
    "function Tutorial(b) R.press = R.press + 1 if R.press % 3 ~= 0 then return end "
    "if b.tutorial == 'l2_look_around' then local x = Edge[R.press % 4 + 1] Drag(x, 0.3, x, 0.6) return end "
    "if b.tutorial == 'l5_minimap' then ClickWidget('mini_map') return end "
    "if b.tutorial == 'l4_go_to' then DoubleClickCell(2, 3) return end "
    "if b.tutorial == 'l4_spell' then if R.press % 6 == 0 then Click(0.40, 0.93) else DragCells(3, 4, 3, 4) end "
    "return end "
    "local cx = (b.width - b.width % 2) / 2 local cy = (b.height - b.height % 2) / 2 DragCells(cx, cy, cx, cy) end",
    // What the player meets as a level first rests in play, before a swap:
    // every goal with its picture and its own count from nothing, no counter
    // beside them, and the texts on screen read.
    "function Look(b) if R.looked[b.level] then return end R.looked[b.level] = true "
    "local lv = 'road: level ' .. b.level local g = GoalsOnScreen() "
    "if g == nil then LOG(lv .. ' shows no goals panel') else local ok = #g == g.listed "
    "if not ok then LOG(lv .. ' shows ' .. #g .. ' goals of ' .. g.listed) end "
    "for i = 1, #g do local e = g[i] if not e.drawn then ok = false "
    "LOG(lv .. ' goal ' .. i .. ' shows no picture: ' .. e.picture) end "
    "if not e.counted or e.target < 1 or e.count ~= '0/' .. e.target then ok = false "
    "LOG(lv .. ' goal ' .. i .. ' counts ' .. e.count .. ' for 0/' .. e.target) end end "
    "if g.stray > 0 then ok = false LOG(lv .. ' shows ' .. g.stray .. ' goal widgets of no goal') end "
    "if ok then LOG(lv .. ' goals shown') end end "
    "local raw, read = RawTextsOnScreen() if read > 0 then LOG(lv .. ' texts read') end end",
    // A level that opens close up on its actors has backed out to every
    // cell within its first eight seconds in play.
    "function Reach(b) local lv = 'road: level ' .. b.level local tries = R.reach[b.level] or 0 "
    "if tries < 0 or tries >= 20 then return end R.reach[b.level] = tries + 1 "
    "local n, x, y = CellsOutOfReach() if n == nil then R.reach[b.level] = 20 LOG(lv .. ' has no free area') "
    "elseif n == 0 then R.reach[b.level] = -1 LOG(lv .. ' every cell in reach') "
    "elseif tries == 0 or tries == 19 then "
    "LOG(lv .. ' has ' .. n .. ' cells out of reach, the first ' .. x .. ',' .. y) end end",
    // Each tutorial step and camera flight that ends gives the view back:
    // once the board rests in play with no popup and no flight, every cell is
    // in reach (the view glides back within a few ticks).
    "function Watch(st, b) if st ~= 'game' or not b then R.seen = nil R.flying = nil R.after = {} return end "
    "if R.seen and R.seen ~= '' and b.tutorial ~= R.seen then R.after[#R.after + 1] = R.seen end "
    "if R.flying and not b.flying then R.after[#R.after + 1] = 'a flight' end "
    // A level's opening flight over a board that fits may end before the
    // first look at it: the board in play with no flight is past it.
    "if R.flying == nil and not b.flying and b.state == 1 then R.after[#R.after + 1] = 'a flight' end "
    "R.seen = b.tutorial R.flying = b.flying end",
    "function ReachAfter(b) if #R.after == 0 or b.flying or PopupName() ~= '' then return end "
    "local n, x, y = CellsOutOfReach() if n == nil then return end R.afterTries = R.afterTries + 1 "
    "if n > 0 and R.afterTries < 5 then return end local lv = 'road: level ' .. b.level "
    "for i = 1, #R.after do if n == 0 then LOG(lv .. ' every cell in reach after ' .. R.after[i]) else "
    "LOG(lv .. ' has ' .. n .. ' cells out of reach after ' .. R.after[i] .. ', the first ' .. x .. ',' .. y) end end "
    "R.after = {} R.afterTries = 0 end",
    // Every text the shown screens draw, each tick: a string key or a text
    // in capitals that no table gives is told once.
    "function ReadTexts(st, p) local raw = RawTextsOnScreen() for i = 1, #raw do if not R.raw[raw[i]] then "
    "R.raw[raw[i]] = true LOG('road: raw key on screen: ' .. raw[i] .. ' in ' .. st .. ' ' .. p) end end end",
    "function InGame(b) "
    "if b.state == 1 and not R.started[b.level] then R.started[b.level] = true Shot('level' .. b.level .. '_start') "
    "LOG('road: level ' .. b.level .. ' in play') end "
    // The villain, where one stands: seen, beaten, and whether the level was won before his fall.
    "if b.villain and not R.villain then R.villain = b.villain LOG('road: level ' .. b.level .. ' villain stands') end "
    // His fall may pass between two looks: a villain seen standing who is no
    // longer on the board has fallen too.
    "if R.villain and R.villain ~= 0 and (b.villain == 0 or b.villain == nil) then R.villain = 0 "
    "LOG('road: level ' .. b.level .. ' villain beaten') end "
    "if b.won and b.villain and b.villain > 0 and not R.around then R.around = true "
    "LOG('road: level ' .. b.level .. ' won with its villain standing') end "
    "if b.won then R.won[b.level] = true end "
    "if b.state ~= 1 or not b.settled then return end "
    "Look(b) Reach(b) ReachAfter(b) "
    "if b.level == R.loseIn and not R.lost then R.lost = true LOG('road: one turn left') SetTurnsLeft(1) return end "
    // The next swap follows as soon as the board rests after one that took
    // a turn; one that leaves the turns as they were for a second was
    // refused (a tutorial's lock, a block in flight) and is not tried again
    // until the board has changed.
    "if b.turns ~= R.lastTurns then R.refused = {} R.last = nil end "
    "if R.last then if R.wait > 0 then R.wait = R.wait - 1 return end R.refused[R.last] = true end "
    "local sw = LegalSwaps() if #sw == 0 then R.last = nil Tutorial(b) return end "
    "R.press = 0 local s = Pick(sw, b) R.last = SwapKey(s) R.lastTurns = b.turns R.wait = 2 "
    "DragCells(s[1], s[2], s[3], s[4]) end",
    // Once, in the level R.menuIn, the pause menu as a player leaves it:
    // first for its Settings, whose X closes them, then by Escape, then by
    // its own X. Every
    // third tick, so that each screen has come in, the step presses what the
    // screen on show asks for again until the next screen is there; the road
    // goes on once no menu is left.
    "function MenuTrip(p, b) if b.level ~= R.menuIn or R.menu == 9 then return false end "
    "if R.menu == 0 then if p ~= '' or not R.started[b.level] or b.state ~= 1 or not b.settled then return false end "
    "local x, y = WidgetOnScreen('pause_settings') if not x then return false end R.pause = { x, y } R.step = 0 "
    "LOG('road: pause menu for its settings') Click(x, y) R.menu = 1 return true end "
    "R.step = R.step + 1 if R.step % 3 ~= 0 then return true end "
    "if R.menu == 1 then if p == 'main_menu_settings' then R.menu = 2 elseif p == 'pause_settings' then "
    "ClickWidget('Settings_btn') elseif p == '' then Click(R.pause[1], R.pause[2]) end return true end "
    "if R.menu == 2 then if p == '' then R.menu = 3 elseif p == 'main_menu_settings' then ClickWidget('closebutton') end "
    "return true end "
    "if R.menu == 3 then if p == 'pause_settings' then R.menu = 4 elseif p == '' then LOG('road: pause menu for Escape') "
    "Click(R.pause[1], R.pause[2]) end return true end "
    "if R.menu == 4 then if p == '' then R.menu = 5 elseif p == 'pause_settings' then LOG('road: Escape') "
    "Key(27, true) Later(0.1, 'Key(27, false)') end return true end "
    "if R.menu == 5 then if p == 'pause_settings' then R.menu = 6 elseif p == '' then "
    "LOG('road: pause menu for its X') Click(R.pause[1], R.pause[2]) end return true end "
    "if p == '' then LOG('road: menus closed') R.menu = 9 elseif p == 'pause_settings' then "
    "ClickWidget('closebutton') end return true end",
    // The region ends on the map, or at the start popup of the next
    // region's first level, which the map opens once the gate is passed.
    "function Done() LOG('road: region done') R.stop = -1 Later(1.0, 'Quit()') end",
    // On the map: the next stop of the road, a level until it is won; a gate
    // is passed by the map itself, which plays its scene.
    "function OnMap() if R.i == R.stop then Done() return end "
    "local id = R.road[R.i] if id == nil or id < 0 then return end "
    "local x, y = WaypointOnScreen(id) if not x then return end "
    "LOG('road: tap waypoint ' .. id) Click(x, y) end",
    "function OnScene() if R.road[R.i] and R.road[R.i] < 0 then LOG('road: gate scene ' .. R.road[R.i]) "
    "R.i = R.i + 1 if R.i == R.stop then Done() end end end",
    "function Tick() if R.stop == -1 then return end local st = StateName() local p = PopupName() local b = BoardInfo() "
    "while R.road[R.i] and R.road[R.i] > 0 and R.won[R.road[R.i]] do R.i = R.i + 1 end "
    "if p == '' then R.popup = nil end Watch(st, b) "
    "ReadTexts(st, p) "
    // No menu left open may leave the board held.
    "if st == 'game' and b and b.paused and p == '' and not R.held then R.held = true "
    "LOG('road: the board is paused with no menu open') end "
    "if p ~= '' and OnPopup(p, b) then "
    "elseif st == 'game' and b and MenuTrip(p, b) then "
    "elseif st == 'game' and b then InGame(b) "
    "elseif st == 'map' then OnMap() "
    "elseif st == 'cutscene' then OnScene() "
    "elseif st == 'credits' and not R.credits then R.credits = true LOG('road: credits') "
    "Later(2.0, \"Shot('credits')\") "
    "Later(3.0, 'Quit()') end "
    "Later(0.4, 'Tick()') end",
};

class RoadProgramTest : public ProgramTest {
 protected:
  // Where each region leaves its save for the next one; CTest runs the
  // regions in the road's order.
  static fs::path Progress(const std::string& region) { return fs::path(KL3_BINARY_DIR) / "road_progress" / region; }

  // The user folder the region `from` left, as this run's own.
  ::testing::AssertionResult TakeSave(const std::string& from) {
    const fs::path saved = Progress(from);
    if (!fs::exists(saved / kSave)) return ::testing::AssertionFailure() << "no save left by the region " << from;
    fs::create_directories(Folder());
    fs::copy(saved, Folder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess();
  }
  // Kept only when the region passed, so a later region never starts from
  // a road that went wrong.
  void LeaveSave(const std::string& region) {
    const fs::path to = Progress(region);
    fs::remove_all(to);
    if (HasFailure()) return;
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
      if (entry.path().filename() != "brindlemoor_saga.log")
        fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive);
  }

  // One region's run: the road from stop `first` (1-based, in the driver's
  // road) to `stop`, where the run quits; `opening` starts it as a new
  // traveller, otherwise from the menu's play button.
  Outcome RunRegion(int first, int stop, bool opening, int loseIn, int menuIn = 0) {
    const fs::path lines = m_Home / "lines.txt";
    {
      std::ofstream out(lines);
      out << "Dir = '" << Shots().string() << "'\n";
      out << "R = { road = { 1, 2, 3, -1, 4, 5, 6, 7, -2, 9, 10, 11, -3, 8 }, i = " << first << ", stop = " << stop
          << ", won = {}, started = {}, shot = {}, refused = {}, looked = {}, reach = {}, raw = {}, after = {}, "
          << "afterTries = 0, press = 0, "
          << "wait = 0, loseIn = " << loseIn << ", lost = false, menuIn = " << menuIn << ", menu = 0 }\n";
      for (const char* line : kDriver) out << line << "\n";
      if (opening) {
        NewTravellerIntoLevelOne(out);
        out << "Later(6.0, 'Tick()')\n";
      } else {
        out << "Later(1.0, \"LOG('playing') Click(0.40, 0.30)\")\n";
        out << "Later(2.0, 'Tick()')\n";
      }
      // Only a safety net: a run ends by itself in one to three minutes,
      // or in about twice that when the script loses a level and plays it
      // again, as a player would.
      out << "Later(540.0, \"LOG('road: out of time') Quit()\")\n";
    }
    fs::create_directories(Shots());
    return Start("SDL_AUDIODRIVER=dummy KL3_CONSOLE_LINES='" + lines.string() + "'", 1000000, true);
  }
  fs::path Shots() const { return m_Home / "shots"; }

  std::string SaveText() const {
    std::ifstream save(Folder() / kSave, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
  }
  // The save's achievements block names every achievement earned.
  ::testing::AssertionResult Earned(const std::vector<std::string>& names) const {
    const std::string data = SaveText();
    const size_t block = data.find("ACHV");
    if (block == std::string::npos) return ::testing::AssertionFailure() << "the save holds no achievements";
    for (const std::string& name : names)
      if (data.find(name, block) == std::string::npos) return ::testing::AssertionFailure() << name << " not earned";
    return ::testing::AssertionSuccess();
  }

  // Every error and bad-data line but those allowed.
  static std::vector<std::string> Faults(const std::string& log, bool firstStart) {
    std::vector<std::string> faults;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
      const bool bad = line.find("[MSG_ERROR]") != std::string::npos ||
                       line.find("[MSG_BADDATA]") != std::string::npos ||
                       line.find("[MSG_FATAL]") != std::string::npos;
      if (!bad) continue;
      if (firstStart && line.find("Savegame doesn't exist. Recreating!") != std::string::npos) continue;
      faults.push_back(line);
    }
    return faults;
  }

  ::testing::AssertionResult BoardIsDrawn(const std::string& name) const {
    return ShowsABoard((Shots() / (name + ".png")).string());
  }

  // The run played each level in order, from its start to its win, and
  // reached the gate that closes the region, within its time and cleanly.
  void ExpectRegion(const Outcome& run, bool firstStart, const std::vector<int>& levels, int gate) {
    EXPECT_EQ(run.code, 0) << run.log;
    for (const std::string& fault : Faults(run.log, firstStart)) ADD_FAILURE() << fault;
    std::vector<std::string> steps;
    for (const int id : levels) {
      const std::string level = std::to_string(id);
      for (const std::string& step : LevelSteps(id)) steps.push_back(step);
      EXPECT_TRUE(BoardIsDrawn("level" + level + "_start"));
      EXPECT_TRUE(BoardIsDrawn("level" + level + "_level_win"));
    }
    // The map walks on to the gate by itself and plays its scene.
    if (gate != 0) {
      steps.push_back(std::string(" plays ") + kGateScenes[-gate - 1]);
      steps.push_back("road: gate scene " + std::to_string(gate));
    }
    steps.push_back("road: region done");
    EXPECT_TRUE(InOrder(run.log, steps)) << run.log;
    for (const int id : levels) EXPECT_TRUE(InOrder(run.log, ViewGivenBack(id))) << "level " << id << "\n" << run.log;
    ExpectEveryCellInReachAfterEachStepAndFlight(run.log);
    EXPECT_EQ(run.log.find("road: out of time"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("road: the board is paused with no menu open"), std::string::npos) << run.log;
    ExpectNoRawText(run.log);
  }

  // A level from its start to its win, as the player meets it at its start:
  // its goals shown, its texts read, each cell inside the free area and
  // clear of the bars.
  static std::vector<std::string> LevelSteps(int id) {
    const std::string level = "road: level " + std::to_string(id);
    return {level + " in play", level + " goals shown", level + " texts read", level + " every cell in reach",
            "road: result level_win of level " + std::to_string(id)};
  }
  // A level's tutorial steps that wait for the player, so that the script
  // always sees them end (a walk, a walker's act or a gift may pass between
  // two of its looks; any it sees is checked all the same), each followed by
  // every cell in reach, as is the opening flight.
  static std::vector<std::string> ViewGivenBack(int id) {
    static const std::map<int, std::vector<std::string>> kSteps = {
        {1, {"l1_welcome", "l1_first_match"}},
        {2, {"l2_look_around"}},
        {4, {"l4_go_to", "l4_flyby", "l4_spell"}},
        {5, {"l5_minimap"}},
    };
    const std::string level = "road: level " + std::to_string(id);
    std::vector<std::string> lines = {level + " in play", level + " every cell in reach after a flight"};
    if (const auto found = kSteps.find(id); found != kSteps.end())
      for (const std::string& step : found->second) lines.push_back(level + " every cell in reach after " + step);
    lines.push_back("road: result level_win of level " + std::to_string(id));
    return lines;
  }
  static void ExpectEveryCellInReachAfterEachStepAndFlight(const std::string& log) {
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.find("cells out of reach after") != std::string::npos) ADD_FAILURE() << line;
  }
  // No string key, and no text in capitals that no table gives, was drawn.
  static void ExpectNoRawText(const std::string& log) {
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.find("road: raw key on screen") != std::string::npos) ADD_FAILURE() << line;
  }

  static constexpr const char* kSave = "brindlemoorsaga_vendrel.rms";
  static constexpr const char* kGateScenes[] = {"opening_gate", "gate_ashmire", "gate_thornwood"};
};

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != 0;
}

// Fernhollow: the opening, levels 1 to 3 (level 2 lost once out of turns
// and played again, level 3's pause menu left each way), then the first gate.
TEST_F(RoadProgramTest, Fernhollow) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  const Outcome fern = RunRegion(1, 5, true, 2, 3);
  ExpectRegion(fern, true, {1, 2, 3}, -1);
  // Level 3's pause menu, left for its settings, by Escape and by its X, let the board go each time.
  EXPECT_TRUE(InOrder(fern.log, {"road: level 3 in play", "road: pause menu for its settings", "road: click Settings_btn",
                                 "road: click closebutton", "road: pause menu for Escape", "road: Escape",
                                 "road: pause menu for its X", "road: click closebutton", "road: menus closed",
                                 "road: result level_win of level 3"}))
      << fern.log;
  EXPECT_TRUE(InOrder(fern.log, {"road: level 2 in play", "road: one turn left", "road: out of turns",
                                 "road: result level_fail of level 2", "road: click retrybutton",
                                 "road: result level_win of level 2"}))
      << fern.log;
  EXPECT_TRUE(BoardIsDrawn("level2_level_fail"));
  // Playing earned the first steps; the gate out of Fernhollow, the Ashmire's.
  EXPECT_TRUE(Earned({"first_steps", "first_victory", "ashmire_reached"}));
  LeaveSave("fernhollow");
}

// Ashmire, after a restart: level 4 with its tutorial, then after another
// restart 5, 6, 7 and the second gate (two entries, so that each stays well
// within its time).
TEST_F(RoadProgramTest, AshmireSteps) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(TakeSave("fernhollow"));
  const Outcome ash = RunRegion(5, 6, false, 0);
  ExpectRegion(ash, false, {4}, 0);
  LeaveSave("ashmire_steps");
}

// Level 5's boss alone, so that a lost attempt and its retry fit in one entry.
TEST_F(RoadProgramTest, AshmireBoss) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(TakeSave("ashmire_steps"));
  const Outcome ash = RunRegion(6, 7, false, 0);
  ExpectRegion(ash, false, {5}, 0);
  LeaveSave("ashmire_boss");
}

TEST_F(RoadProgramTest, AshmireCages) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(TakeSave("ashmire_boss"));
  const Outcome ash = RunRegion(7, 10, false, 0);
  ExpectRegion(ash, false, {6, 7}, -2);
  LeaveSave("ashmire");
}

// The Thornwood, after another restart: level 9, then 10, 11 and the third
// gate (two entries, for the same reason).
TEST_F(RoadProgramTest, ThornwoodCages) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(TakeSave("ashmire"));
  const Outcome thorn = RunRegion(10, 11, false, 0);
  ExpectRegion(thorn, false, {9}, 0);
  LeaveSave("thornwood_cages");
}

TEST_F(RoadProgramTest, Thornwood) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(TakeSave("thornwood_cages"));
  const Outcome thorn = RunRegion(11, 14, false, 0);
  ExpectRegion(thorn, false, {10, 11}, -3);
  LeaveSave("thornwood");
}

// Morvane's Hall, the final level, after another restart: its scene and the
// credits follow the win.
TEST_F(RoadProgramTest, TheFinalLevelItsSceneAndTheCredits) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(TakeSave("thornwood"));
  const Outcome end = RunRegion(14, 0, false, 0);
  EXPECT_EQ(end.code, 0) << end.log;
  for (const std::string& fault : Faults(end.log, false)) ADD_FAILURE() << fault;
  EXPECT_TRUE(BoardIsDrawn("level8_start"));
  EXPECT_TRUE(BoardIsDrawn("level8_level_win"));
  std::vector<std::string> steps = LevelSteps(8);
  for (const char* step : {"Entering game state cutscene", "Entering game state credits", "road: credits"})
    steps.push_back(step);
  EXPECT_TRUE(InOrder(end.log, steps)) << end.log;
  // The level is won by the fight: the villain stood, fell, and only then came the win.
  EXPECT_TRUE(InOrder(end.log, {"road: level 8 in play", "road: level 8 villain stands", "road: level 8 villain beaten",
                                "road: result level_win of level 8"}))
      << end.log;
  EXPECT_EQ(end.log.find("road: level 8 won with its villain standing"), std::string::npos) << end.log;
  ExpectNoRawText(end.log);
  EXPECT_TRUE(Earned({"wizard_bane"}));
  EXPECT_EQ(end.log.find("road: out of time"), std::string::npos) << end.log;
  LeaveSave("morvane");
}

// A last restart keeps it all: play leads to the map, where every level
// played so far is won in the save.
TEST_F(RoadProgramTest, ARestartKeepsTheWholeRoad) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(TakeSave("morvane"));
  const Outcome again = RunRegion(15, 15, false, 0);
  EXPECT_EQ(again.code, 0) << again.log;
  for (const std::string& fault : Faults(again.log, false)) ADD_FAILURE() << fault;
  EXPECT_TRUE(InOrder(again.log, {"playing", "Entering game state map", "road: region done"})) << again.log;
  const std::string data = SaveText();
  for (const int id : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8}) {
    const size_t at = data.find("LevelID = " + std::to_string(id) + ",", data.find("Levels ="));
    const size_t state = at == std::string::npos ? at : data.rfind("State = ", at);
    EXPECT_GE(state == std::string::npos ? -1 : std::atoi(data.c_str() + state + 8), 2) << "level " << id;
  }
  // The road's achievements: the first level played and the first won, the
  // Ashmire reached, the critters caught on the way (foes defeated, caged
  // ones set free), the matches made and the wizard's fall.
  EXPECT_TRUE(Earned({"first_steps", "first_victory", "ashmire_reached", "critter_catcher", "match_maker",
                      "wizard_bane"}));
}

// Damaged content on the first stretch of the road: a sound-bank entry whose
// file name is a table (the map's level-complete sound, which the map waits
// on before it walks on) and a window width no window system makes. Each is
// told in one line naming its file, and the road goes on to level 3.
class DamagedContentProgramTest : public RoadProgramTest {};

TEST_F(DamagedContentProgramTest, ABrokenSoundEntryAndAnOutOfRangeWindowWidthAreToldAndTheRoadGoesOn) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  const fs::path staged = fs::path(KL3_BINARY_DIR) / "demos" / "bms" / "staged";
  std::string bank = ReadText(staged / "sounds" / "soundbank.lua");
  const std::string entry = "Filename = \"sounds/map_level_complete.wav\"";
  const size_t at = bank.find(entry);
  ASSERT_NE(at, std::string::npos);
  bank.replace(at, entry.size(), "Filename = { \"sounds/map_level_complete.wav\" }");
  ASSERT_TRUE(RepackWith({{"sounds/soundbank.lua", bank}}));
  fs::remove(m_GameDir / "config.ini");
  std::ofstream(m_GameDir / "config.ini") << "Config = { ForceWidth = 100000, ForceHeight = 768 }\n";

  const Outcome run = RunRegion(1, 3, true, 0);
  EXPECT_EQ(run.code, 0) << run.log;
  EXPECT_TRUE(InOrder(run.log, {"config.ini: ForceWidth 100000 is not from 1 to 16384; the default 0 is used",
                                "Entering game state menu", "road: level 1 in play",
                                "road: result level_win of level 1", "road: level 2 in play",
                                "road: result level_win of level 2", "road: region done"}))
      << run.log;
  const auto count = [&run](const std::string& text) {
    int n = 0;
    for (size_t i = run.log.find(text); i != std::string::npos; i = run.log.find(text, i + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("sounds/soundbank.lua: Filename is a table"), 1) << run.log;
  EXPECT_EQ(count("config.ini: ForceWidth"), 1) << run.log;
  for (const char* never : {"Unable to init graphics", "Message box", "road: out of time", "[MSG_FATAL]"}) {
    EXPECT_EQ(run.log.find(never), std::string::npos) << never << "\n" << run.log;
  }
}

}  // namespace
