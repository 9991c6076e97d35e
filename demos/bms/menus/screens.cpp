#include "demos/bms/menus/screens.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/level/goals_panel.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/map/map.h"
#include "demos/bms/map/map_waypoint.h"
#include "demos/bms/tutorial/manager.h"
#include "demos/bms/tutorial/step.h"
#include "demos/bms/walkers/boss.h"
#include "demos/bms/walkers/player.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/lang/strman.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_stack_slot.h"
#include "engine/script/lua_state.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"

namespace {

constexpr const char* kMenuState = "menu";

// The menu's question: yes walks to the backdrop screen behind a circle of cells.
struct MenuQuestion {
  void OnYes(int32_t, ui::UIWidget*) {
    KL3_LOG(MSG_COMMENT, "menu: yes");
    gameflow::GameFlowManager::Instance().GoToState("circle", KL3BackdropState::kName, "", nullptr, nullptr);
  }
  void OnNo(int32_t, ui::UIWidget*) { KL3_LOG(MSG_COMMENT, "menu: no"); }
};
MenuQuestion g_Question;

}  // namespace

void KL3AskMenuQuestion(const std::u16string& text) {
  gameflow::UIPopupManager::YesNoRequest request;
  request.m_Text = text;
  request.m_Heading = u"A question";
  request.m_Yes = gameflow::UIPopupManager::Handler(&g_Question, &MenuQuestion::OnYes);
  request.m_No = gameflow::UIPopupManager::Handler(&g_Question, &MenuQuestion::OnNo);
  gameflow::UIPopupManager::Instance().StartYesNo(request);
}

namespace {

// Console commands: AskYesNo(text) opens the menu's question with that text,
// ShowPopup(name) queues a popup, Click(x, y) presses and releases the left
// button at a point of the screen (0..1), as the pointer would, Type(text)
// enters the text's characters as the keyboard would, and Later(seconds,
// line) runs a console line once that much time has passed. WinLevel()
// completes the running level's goals with a one-star score; the board
// declares the win once it is in play and at rest. DragCells(x1, y1, x2,
// y2) drags the pointer on the current board from the centre of one cell to
// the centre of another, as a swap does, straight to the board (the
// pointer's buttons stay up); Drag(x1, y1, x2, y2) drags the pointer itself
// between two points of the screen (0..1), as a look over the board does. DoubleClickCell(x, y) clicks twice
// at a cell's centre through the pointer's input, as a double click that
// sends the hero there does. PlayLevel(id) starts the level with
// that record, as the level start's play button does. SetTurnsLeft(n) leaves
// the running level n turns. What a script needs to choose its moves:
// LegalSwaps() answers the swaps of the board at rest that make a run, each
// { x1, y1, x2, y2, colour = c, run = n, layered = f, targeted = t, foes = e }
// (n the longer run it makes, and of the cells of its runs: f how many have
// floor layers left, t how many an open goal points at, e how many hold a
// walker the clear hurts), hits = h, next = k (h the foe cells that the
// swap's clears and the falls they set off hit, as far as the board on show
// tells, and k the most foe cells one swap clears on the board it leaves);
// BoardInfo() the running board's { level, width, height, state, settled,
// turns, won, lost, paused, flying, tutorial, heroX, heroY, allyX, allyY, targets } (flying
// while a camera flight runs, tutorial the shown step's name or "", the hero's cell where the level has one, the cell
// of the sibling the hero has to meet where one waits, targets the
// cells { x, y } the open goals point at, nearest the hero first);
// WaypointOnScreen(id) where the map shows a waypoint (x, y in 0..1, or
// nothing when it is not on the map); WidgetOnScreen(name) the middle of a
// shown widget of that name, the top popup's first; PopupName() the top
// popup on screen ("" for none); StateName() the game state's name.
// What a player sees, for a script to check: GoalsOnScreen() the goals
// panel's entries, each { picture = sprite, drawn = shown with its image,
// count = the counter's text, counted = the counter shown, target = the
// goal's own target }, stray = the panel's pictures and counters shown
// without a goal of the level and listed = how many entries the level's
// goals take; CellsOutOfReach() how many of the board's
// cells lie outside the free area or under a widget that takes presses, and
// the first of them (x, y); RawTextsOnScreen() the texts the shown widgets
// draw that are a string key (its translation differs) or all capitals that
// no table gives, and how many texts were read.
int ConsoleAskYesNo(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot text = state->Stack(1);
  KL3AskMenuQuestion(text.IsString() ? util::Utf8ToWide(text.GetString()) : u"");
  return 0;
}

int ConsoleShowPopup(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot name = state->Stack(1);
  if (name.IsString()) gameflow::UIPopupManager::Instance().ShowPopup(name.GetString());
  return 0;
}

// Through the pointer's own input, so that whatever listens to the mouse
// (the widgets, the board, the map) gets the clicks as from the hand.
void PointerClicks(const math::Vec2& point, int clicks) {
  input::Mouse& mouse = input::Mouse::Instance();
  mouse.OnMouseMove(point, 0);
  for (int i = 0; i < clicks; ++i) {
    mouse.OnMousePress(0, 0);
    mouse.OnMouseRelease(0, 0);
  }
}

// Pressed at one point, moved to the other and let go there, so that the
// board reads the button held while the pointer moves, as it does to scroll.
void PointerDrag(const math::Vec2& from, const math::Vec2& to) {
  input::Mouse& mouse = input::Mouse::Instance();
  mouse.OnMouseMove(from, 0);
  mouse.OnMousePress(0, 0);
  mouse.OnMouseMove(to, 0);
  mouse.OnMouseRelease(0, 0);
}

int ConsoleClick(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot x = state->Stack(1);
  const LuaPlus::LuaStackSlot y = state->Stack(2);
  if (!x.IsNumber() || !y.IsNumber()) return 0;
  const math::Vec2 point(static_cast<float>(x.GetNumber()), static_cast<float>(y.GetNumber()));
  PointerClicks(point, 1);
  return 0;
}

// Wheel(x, y, notches): the pointer to the point and the wheel turned there,
// notches up (above 0) or down (below 0), through the pointer's input.
int ConsoleWheel(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot x = state->Stack(1);
  const LuaPlus::LuaStackSlot y = state->Stack(2);
  const LuaPlus::LuaStackSlot notches = state->Stack(3);
  if (!x.IsNumber() || !y.IsNumber() || !notches.IsNumber()) return 0;
  input::Mouse& mouse = input::Mouse::Instance();
  mouse.OnMouseMove(math::Vec2(static_cast<float>(x.GetNumber()), static_cast<float>(y.GetNumber())), 0);
  const int32_t count = std::clamp(static_cast<int32_t>(notches.GetNumber()), -100, 100);
  for (int32_t i = 0; i < std::abs(count); ++i) mouse.OnMouseWheel(count > 0 ? 1 : -1, 0);
  return 0;
}

// Where a player would press the cell: its centre, or where a panel covers
// that or the screen's edge cuts it, the nearest part of it still in sight.
math::Vec2 CellOnScreen(const KL3Well& well, int32_t x, int32_t y) {
  const math::Vec2 corner = well.CellToScreen(x, y);
  const math::Vec2 span = well.CellSpanToScreen(1, 1);
  const math::Vec2 centre = corner + span * 0.5f;
  const ui::UIManager& manager = ui::UIManager::Instance();
  for (const float down : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.1f, 0.9f}) {
    const math::Vec2 at(centre.x, corner.y + span.y * down);
    if (at.y >= 0.0f && at.y <= 1.0f && !manager.IsPointOverUI(at)) return at;
  }
  return centre;
}

// A block the player may take in a swap: movable and not held by a web.
KL3Block* SwappableAt(KL3Well& well, int32_t x, int32_t y) {
  auto* block = static_cast<KL3Block*>(well.GetBlock(x, y));
  if (block == nullptr || !block->CanMove() || !well.IsMatchable(block)) return nullptr;
  const KL3Tile* tile = well.m_Tiles.GetTile(x, y);
  return tile != nullptr && tile->HasWeb() ? nullptr : block;
}

// The run of the colour through (x, y) along one axis once the block from
// (fromX, fromY) stands there (the cell it leaves holds the other block), and
// how many of the run's cells still have floor layers to clear.
struct Run {
  int32_t m_Length = 1;
  int32_t m_Layered = 0;
  // Cells the open goals point at, and cells where a walker other than the
  // hero stands (a clear there hurts it).
  int32_t m_Targeted = 0;
  int32_t m_Foes = 0;
};

bool IsTargeted(const KL3Well& well, int32_t x, int32_t y) {
  for (const KL3Well::GoalTarget& target : well.GetGoalTargets())
    if (target.m_Tile != nullptr && target.m_Tile->m_X == x && target.m_Tile->m_Y == y) return true;
  return false;
}

bool HasFoe(const KL3Well& well, int32_t x, int32_t y) {
  const wx::WXVisBase* hero = well.m_Player;
  const wx::WXVisBase* standing = well.FindObjectAt(x, y);
  return hero != nullptr && standing != nullptr && standing != hero && !standing->IsSameKind(*hero);
}

void Count(const KL3Well& well, int32_t x, int32_t y, Run& run) {
  const KL3Tile* tile = well.m_Tiles.GetTile(x, y);
  if (tile != nullptr && tile->HasLayers()) ++run.m_Layered;
  if (IsTargeted(well, x, y)) ++run.m_Targeted;
  if (HasFoe(well, x, y)) ++run.m_Foes;
}

Run RunAfterSwap(KL3Well& well, int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t colour, int32_t fromX,
                 int32_t fromY) {
  Run run;
  Count(well, x, y, run);
  for (const int32_t sign : {-1, 1}) {
    for (int32_t cx = x + sign * dx, cy = y + sign * dy;; cx += sign * dx, cy += sign * dy) {
      if (cx == fromX && cy == fromY) break;
      const auto* block = static_cast<const KL3Block*>(well.GetBlock(cx, cy));
      if (block == nullptr || block->m_Color != colour || !well.IsMatchable(block)) break;
      ++run.m_Length;
      Count(well, cx, cy, run);
    }
  }
  return run;
}

// The longer of the two runs the block makes at (x, y); none (length 1) below three.
Run LongestRunAfterSwap(KL3Well& well, const KL3Block& block, int32_t x, int32_t y, int32_t fromX, int32_t fromY) {
  const Run across = RunAfterSwap(well, x, y, 1, 0, block.m_Color, fromX, fromY);
  const Run down = RunAfterSwap(well, x, y, 0, 1, block.m_Color, fromX, fromY);
  const Run& longer = across.m_Length >= down.m_Length ? across : down;
  return longer.m_Length >= 3 ? longer : Run();
}

// A copy of the board at rest as far as the eye can tell what comes next: the
// colours of the tokens, what falls and what stands, and the cells a walker
// the clears hurt stands on. Blocks that fall in from above are unknown, so
// they match nothing.
class BoardGuess {
 public:
  explicit BoardGuess(KL3Well& well) : m_Width(well.GetWidth()), m_Height(well.GetHeight()) {
    m_Cells.resize(static_cast<size_t>(m_Width * m_Height));
    for (int32_t y = 0; y < m_Height; ++y)
      for (int32_t x = 0; x < m_Width; ++x) {
        Cell& cell = At(x, y);
        cell.m_Foe = HasFoe(well, x, y);
        const auto* block = static_cast<const KL3Block*>(well.GetBlock(x, y));
        if (well.m_Tiles.GetTile(x, y) == nullptr) {
          cell.m_Kind = kStands;
        } else if (block == nullptr) {
          cell.m_Kind = kEmpty;
        } else if (block->m_IsStatic || block->m_CellWidth != 1 || block->m_CellHeight != 1) {
          cell.m_Kind = kStands;
        } else if (well.IsMatchable(block)) {
          cell.m_Kind = kToken;
          cell.m_Colour = block->m_Color;
          cell.m_Swappable = SwappableAt(well, x, y) != nullptr;
        } else {
          cell.m_Kind = kFalls;
        }
      }
  }

  bool CanSwap(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    const Cell& a = At(x1, y1);
    const Cell& b = At(x2, y2);
    return a.m_Kind == kToken && b.m_Kind == kToken && a.m_Swappable && b.m_Swappable && a.m_Colour != b.m_Colour;
  }
  void Swap(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    std::swap(At(x1, y1).m_Colour, At(x2, y2).m_Colour);
    std::swap(At(x1, y1).m_Swappable, At(x2, y2).m_Swappable);
  }

  // Clears every run of three or more, lets the rest fall and clears again
  // until the board rests; answers the foe cells the clears hit.
  int32_t Settle() {
    int32_t hits = 0;
    for (int32_t cleared = ClearRuns(hits); cleared > 0; cleared = ClearRuns(hits)) Fall();
    return hits;
  }

  // The most foe cells one swap clears at once on this board.
  int32_t BestNextHits() const {
    int32_t best = 0;
    for (int32_t y = 0; y < m_Height; ++y)
      for (int32_t x = 0; x < m_Width; ++x)
        for (const auto& [nx, ny] : {std::pair<int32_t, int32_t>{x + 1, y}, {x, y + 1}}) {
          if (nx >= m_Width || ny >= m_Height || !CanSwap(x, y, nx, ny)) continue;
          BoardGuess after = *this;
          after.Swap(x, y, nx, ny);
          int32_t hits = 0;
          after.ClearRuns(hits);
          best = std::max(best, hits);
        }
    return best;
  }

 private:
  enum Kind : uint8_t { kEmpty, kToken, kFalls, kStands };
  struct Cell {
    Kind m_Kind = kStands;
    uint32_t m_Colour = 0;
    bool m_Swappable = false;
    bool m_Foe = false;
  };
  Cell& At(int32_t x, int32_t y) { return m_Cells[static_cast<size_t>(y * m_Width + x)]; }
  const Cell& At(int32_t x, int32_t y) const { return m_Cells[static_cast<size_t>(y * m_Width + x)]; }
  bool Matches(int32_t x, int32_t y, uint32_t colour) const {
    return x >= 0 && y >= 0 && x < m_Width && y < m_Height && At(x, y).m_Kind == kToken && At(x, y).m_Colour == colour;
  }

  int32_t ClearRuns(int32_t& hits) {
    std::vector<bool> marked(m_Cells.size(), false);
    for (int32_t y = 0; y < m_Height; ++y)
      for (int32_t x = 0; x < m_Width; ++x) {
        if (At(x, y).m_Kind != kToken) continue;
        const uint32_t colour = At(x, y).m_Colour;
        for (const auto& [dx, dy] : {std::pair<int32_t, int32_t>{1, 0}, {0, 1}}) {
          if (Matches(x - dx, y - dy, colour)) continue;
          int32_t length = 1;
          while (Matches(x + dx * length, y + dy * length, colour)) ++length;
          if (length < 3) continue;
          for (int32_t i = 0; i < length; ++i) marked[static_cast<size_t>((y + dy * i) * m_Width + x + dx * i)] = true;
        }
      }
    int32_t cleared = 0;
    for (size_t i = 0; i < m_Cells.size(); ++i) {
      if (!marked[i]) continue;
      ++cleared;
      if (m_Cells[i].m_Foe) ++hits;
      m_Cells[i] = Cell{kEmpty, 0, false, m_Cells[i].m_Foe};
    }
    return cleared;
  }

  // Each column's loose blocks drop onto what stands below them; the cells
  // left open beneath the top or a standing block take blocks not yet seen.
  void Fall() {
    for (int32_t x = 0; x < m_Width; ++x)
      for (int32_t y = m_Height - 1; y >= 0; --y) {
        if (At(x, y).m_Kind != kEmpty) continue;
        int32_t above = y - 1;
        while (above >= 0 && At(x, above).m_Kind == kEmpty) --above;
        Cell& to = At(x, y);
        if (above >= 0 && At(x, above).m_Kind != kStands) {
          Cell& from = At(x, above);
          to = Cell{from.m_Kind, from.m_Colour, from.m_Swappable, to.m_Foe};
          from = Cell{kEmpty, 0, false, from.m_Foe};
        } else if (above < 0) {
          to.m_Kind = kFalls;
        }
      }
  }

  int32_t m_Width;
  int32_t m_Height;
  std::vector<Cell> m_Cells;
};

// Fields of the table on top of the stack.
void SetField(lua_State* L, const char* name, int32_t value) {
  lua_pushinteger(L, value);
  lua_setfield(L, -2, name);
}
void SetField(lua_State* L, const char* name, bool value) {
  lua_pushboolean(L, value ? 1 : 0);
  lua_setfield(L, -2, name);
}

int ConsoleLegalSwaps(LuaPlus::LuaState* state) {
  lua_State* L = state->GetCState();
  lua_newtable(L);
  KL3Well* well = KL3Utils::GetWell();
  int32_t count = 0;
  if (well != nullptr && well->GetGameState() == eWellState::Play && well->IsSettled()) {
    const BoardGuess board(*well);
    for (int32_t y = 0; y < well->GetHeight(); ++y)
      for (int32_t x = 0; x < well->GetWidth(); ++x) {
        KL3Block* a = SwappableAt(*well, x, y);
        if (a == nullptr) continue;
        for (const auto& [nx, ny] : {std::pair<int32_t, int32_t>{x + 1, y}, {x, y + 1}}) {
          KL3Block* b = SwappableAt(*well, nx, ny);
          if (b == nullptr || b->m_Color == a->m_Color) continue;
          const Run runA = LongestRunAfterSwap(*well, *a, nx, ny, x, y);
          const Run runB = LongestRunAfterSwap(*well, *b, x, y, nx, ny);
          if (std::max(runA.m_Length, runB.m_Length) < 3) continue;
          lua_newtable(L);
          const int32_t cells[4] = {x, y, nx, ny};
          for (int i = 0; i < 4; ++i) {
            lua_pushinteger(L, cells[i]);
            lua_rawseti(L, -2, i + 1);
          }
          SetField(L, "colour", static_cast<int32_t>(runA.m_Length >= runB.m_Length ? a->m_Color : b->m_Color));
          SetField(L, "run", std::max(runA.m_Length, runB.m_Length));
          SetField(L, "layered", runA.m_Layered + runB.m_Layered);
          SetField(L, "targeted", runA.m_Targeted + runB.m_Targeted);
          SetField(L, "foes", runA.m_Foes + runB.m_Foes);
          BoardGuess after = board;
          after.Swap(x, y, nx, ny);
          SetField(L, "hits", after.Settle());
          SetField(L, "next", after.BestNextHits());
          lua_rawseti(L, -2, ++count);
        }
      }
  }
  KL3_LOG(MSG_COMMENT, "Legal swaps on the board: ", count);
  return 1;
}

int ConsoleBoardInfo(LuaPlus::LuaState* state) {
  KL3Well* well = KL3Utils::GetWell();
  if (well == nullptr) return 0;
  lua_State* L = state->GetCState();
  lua_newtable(L);
  SetField(L, "level", well->GetLevelID());
  SetField(L, "width", well->GetWidth());
  SetField(L, "height", well->GetHeight());
  SetField(L, "state", static_cast<int32_t>(well->GetGameState()));
  SetField(L, "settled", well->IsSettled());
  SetField(L, "turns", well->HasTurnLimit() ? well->GetTurnsLeft() : -1);
  SetField(L, "won", well->GetGameState() == eWellState::Won);
  SetField(L, "lost", well->GetGameState() == eWellState::Lost);
  SetField(L, "paused", well->m_Paused);
  SetField(L, "flying", well->m_CameraCutscene != nullptr);
  if (const KL3WalkerPlayer* hero = well->GetPlayer()) {
    SetField(L, "heroX", hero->m_X);
    SetField(L, "heroY", hero->m_Y);
    // The sibling the hero has to meet, where one waits.
    for (const wx::WXVisBase* object : well->m_Objects.Items()) {
      const auto* ally = dynamic_cast<const KL3WalkerSibling*>(object);
      if (ally == nullptr) continue;
      SetField(L, "allyX", ally->m_X);
      SetField(L, "allyY", ally->m_Y);
      break;
    }
  }
  // The villain's health while he is on the board: 0 once beaten.
  for (const wx::WXVisBase* object : well->m_Objects.Items()) {
    const auto* villain = dynamic_cast<const KL3WalkerBigBad*>(object);
    if (villain == nullptr) continue;
    SetField(L, "villain", static_cast<int32_t>(std::ceil(villain->m_Health)));
    break;
  }
  // The cells the open goals point at, nearest the hero first.
  lua_newtable(L);
  int32_t count = 0;
  for (const KL3Well::GoalTarget& target : well->GetGoalTargets()) {
    if (target.m_Tile == nullptr) continue;
    lua_newtable(L);
    lua_pushinteger(L, target.m_Tile->m_X);
    lua_rawseti(L, -2, 1);
    lua_pushinteger(L, target.m_Tile->m_Y);
    lua_rawseti(L, -2, 2);
    lua_rawseti(L, -2, ++count);
  }
  lua_setfield(L, -2, "targets");
  const KL3Tutorial* step = KL3TutorialManager::Instance().GetCurrent();
  lua_pushstring(L, step != nullptr ? step->GetInfo().m_Name.m_Name.c_str() : "");
  lua_setfield(L, -2, "tutorial");
  return 1;
}

int ConsoleWaypointOnScreen(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot id = state->Stack(1);
  KL3Map* map = KL3Utils::GetMap();
  if (map == nullptr || !id.IsNumber()) return 0;
  const KL3MapWaypoint* waypoint = map->FindWaypoint(static_cast<int32_t>(id.GetNumber()));
  if (waypoint == nullptr) return 0;
  const math::Vec2 point = (waypoint->GetPosition() - map->GetScrollOffset()) * map->GetZoom();
  state->PushNumber(point.x);
  state->PushNumber(point.y);
  return 2;
}

gameflow::UIPopup* TopPopupOnScreen() {
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().GetTopPopup();
  return popup != nullptr && popup->IsOnScreen() ? popup : nullptr;
}

int ConsoleWidgetOnScreen(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot name = state->Stack(1);
  if (!name.IsString()) return 0;
  ui::UIWidget* widget = nullptr;
  if (gameflow::UIPopup* popup = TopPopupOnScreen()) widget = popup->GetWidget(name.GetString());
  if (widget == nullptr || !widget->IsShownInTree()) widget = ui::UIManager::Instance().FindWidget(name.GetString());
  if (widget == nullptr || !widget->IsShownInTree()) return 0;
  const math::Vec2 middle = widget->GetPosition() + widget->GetSize() * 0.5f;
  state->PushNumber(middle.x);
  state->PushNumber(middle.y);
  return 2;
}

int ConsolePopupName(LuaPlus::LuaState* state) {
  const gameflow::UIPopup* popup = TopPopupOnScreen();
  state->PushString(popup != nullptr ? popup->m_Name.c_str() : "");
  return 1;
}

int ConsoleStateName(LuaPlus::LuaState* state) {
  const gameflow::GameState* current = gameflow::GameFlowManager::Instance().m_CurrentState;
  state->PushString(current != nullptr ? current->GetName().c_str() : "");
  return 1;
}

// Where a player would press a board cell, for scripts that press it through
// the desktop's own pointer.
int ConsoleCellOnScreen(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot x = state->Stack(1);
  const LuaPlus::LuaStackSlot y = state->Stack(2);
  const KL3Well* well = KL3Utils::GetWell();
  if (!well || !x.IsNumber() || !y.IsNumber()) return 0;
  const math::Vec2 point =
      CellOnScreen(*well, static_cast<int32_t>(x.GetNumber()), static_cast<int32_t>(y.GetNumber()));
  state->PushNumber(point.x);
  state->PushNumber(point.y);
  return 2;
}

int ConsoleDoubleClickCell(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot x = state->Stack(1);
  const LuaPlus::LuaStackSlot y = state->Stack(2);
  KL3Well* well = KL3Utils::GetWell();
  if (!well || !x.IsNumber() || !y.IsNumber()) return 0;
  const int32_t cellX = static_cast<int32_t>(x.GetNumber());
  const int32_t cellY = static_cast<int32_t>(y.GetNumber());
  KL3_LOG(MSG_COMMENT, "Double click on cell ", cellX, ",", cellY);
  PointerClicks(CellOnScreen(*well, cellX, cellY), 2);
  return 0;
}

// The command's four number arguments, or false where one is missing.
bool FourNumbers(LuaPlus::LuaState* state, double (&numbers)[4]) {
  for (int i = 0; i < 4; ++i) {
    const LuaPlus::LuaStackSlot slot = state->Stack(i + 1);
    if (!slot.IsNumber()) return false;
    numbers[i] = slot.GetNumber();
  }
  return true;
}

int ConsoleDragCells(LuaPlus::LuaState* state) {
  double numbers[4] = {};
  if (!FourNumbers(state, numbers)) return 0;
  int32_t cells[4] = {};
  for (int i = 0; i < 4; ++i) cells[i] = static_cast<int32_t>(numbers[i]);
  KL3Well* well = KL3Utils::GetWell();
  if (!well) return 0;
  const math::Vec2 from = CellOnScreen(*well, cells[0], cells[1]);
  const math::Vec2 to = CellOnScreen(*well, cells[2], cells[3]);
  KL3_LOG(MSG_COMMENT, "Dragging from cell ", cells[0], ",", cells[1], " to ", cells[2], ",", cells[3]);
  // Straight to the board: through the pointer, presses repeated on one
  // cell within the double-click time would turn into double clicks.
  well->MouseMoveEx(0, from, from);
  well->MouseButtonPressedEx(0, 0, from);
  well->MouseMoveEx(0, from, to);
  well->MouseButtonReleasedEx(0, 0, to);
  return 0;
}

int ConsoleDrag(LuaPlus::LuaState* state) {
  double p[4] = {};
  if (!FourNumbers(state, p)) return 0;
  PointerDrag(math::Vec2(static_cast<float>(p[0]), static_cast<float>(p[1])),
              math::Vec2(static_cast<float>(p[2]), static_cast<float>(p[3])));
  return 0;
}

int ConsoleType(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot text = state->Stack(1);
  if (!text.IsString()) return 0;
  ui::UIManager& manager = ui::UIManager::Instance();
  for (const char16_t c : util::Utf8ToWide(text.GetString())) manager.CharEntered(static_cast<int32_t>(c));
  return 0;
}

int ConsoleLater(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot delay = state->Stack(1);
  const LuaPlus::LuaStackSlot line = state->Stack(2);
  if (delay.IsNumber() && line.IsString()) {
    gameflow::GameFlowManager::Instance().AddDelayedCommand(static_cast<float>(delay.GetNumber()), line.GetString());
  }
  return 0;
}

int ConsolePlayLevel(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot id = state->Stack(1);
  if (id.IsNumber()) KL3Utils::StartLevel(static_cast<int32_t>(id.GetNumber()));
  return 0;
}

int ConsoleSetTurnsLeft(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot turns = state->Stack(1);
  KL3Well* board = KL3Utils::GetWell();
  if (!board || !turns.IsNumber()) return 0;
  KL3_LOG(MSG_COMMENT, "Setting turns left to ", static_cast<int32_t>(turns.GetNumber()));
  board->SetTurnsLeft(static_cast<int32_t>(turns.GetNumber()));
  return 0;
}

// A named state behind a named transition (an empty name picks one), as the
// game's own screens switch; an unknown state is refused with a line.
int ConsoleGoToState(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot name = state->Stack(1);
  const LuaPlus::LuaStackSlot transition = state->Stack(2);
  if (!name.IsString()) return 0;
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  if (!flow.FindState(name.GetString())) {
    KL3_LOG(MSG_WARNING, "No game state ", name.GetString(), " to go to");
    return 0;
  }
  const std::string through = transition.IsString() ? transition.GetString() : "";
  KL3_LOG(MSG_COMMENT, "Going to game state ", name.GetString(), " through '", through, "'");
  flow.GoToState(through, name.GetString(), "", nullptr, nullptr);
  return 0;
}

int ConsoleWinLevel(LuaPlus::LuaState* /*state*/) {
  if (KL3Well* board = KL3Utils::GetWell()) board->ForceWin();
  return 0;
}


int ConsoleGoalsOnScreen(LuaPlus::LuaState* state) {
  const KL3WellUIFX* display = KL3Utils::GetWellUIFX();
  const KL3GoalsPanel* panel = display != nullptr ? display->GetGoalsPanel() : nullptr;
  if (panel == nullptr) return 0;
  lua_State* L = state->GetCState();
  lua_newtable(L);
  for (int32_t i = 0; i < panel->GetEntryCount(); ++i) {
    const KL3GoalsPanel::Entry& entry = panel->GetEntry(i);
    lua_newtable(L);
    const ui::UIWidget* icon = entry.m_Icon;
    const int32_t slot = icon != nullptr ? icon->GetShownSlot() : -1;
    const ui::UISprite* image = slot >= 0 && slot < ui::UIWidget::kStateImages ? &icon->m_StateImages[slot] : nullptr;
    lua_pushstring(L, image != nullptr ? image->GetName().c_str() : "");
    lua_setfield(L, -2, "picture");
    SetField(L, "drawn", icon != nullptr && icon->IsShownInTree() && image != nullptr && image->HoldsImage());
    lua_pushstring(L, entry.m_Counter != nullptr ? entry.m_Counter->GetText().c_str() : "");
    lua_setfield(L, -2, "count");
    SetField(L, "counted", entry.m_Counter != nullptr && entry.m_Counter->IsShownInTree());
    SetField(L, "target", entry.m_Condition != nullptr ? entry.m_Condition->m_Target : -1);
    lua_rawseti(L, -2, i + 1);
  }
  // The entries' widgets past the level's goals stay hidden.
  int32_t stray = 0;
  for (int32_t i = panel->GetEntryCount(); i < KL3GoalsPanel::kEntries; ++i) {
    const KL3GoalsPanel::Entry& entry = panel->GetEntry(i);
    for (const ui::UIWidget* widget : {entry.m_Icon, entry.m_Counter})
      if (widget != nullptr && widget->IsShownInTree()) ++stray;
  }
  SetField(L, "stray", stray);
  // The level's goals the panel lists (the hero's own way to the exit is not
  // among them), as many as it has room for.
  int32_t listed = 0;
  if (const KL3Well* well = KL3Utils::GetWell())
    for (const auto& goal : well->GetGoals()) listed += goal->MatchesPlayer() ? 1 : 0;
  SetField(L, "listed", std::min(listed, KL3GoalsPanel::kEntries));
  return 1;
}

int ConsoleCellsOutOfReach(LuaPlus::LuaState* state) {
  KL3Well* well = KL3Utils::GetWell();
  const KL3WellUIFX* display = KL3Utils::GetWellUIFX();
  math::Vec2 freeMin, freeMax;
  if (well == nullptr || display == nullptr || !display->GetFreeArea(&freeMin, &freeMax)) return 0;
  const ui::UIManager& manager = ui::UIManager::Instance();
  // A hair inside the cell, so that a bar that only meets its edge leaves it be.
  const math::Vec2 span = well->CellSpanToScreen(1, 1);
  const math::Vec2 inset = span * 0.05f;
  constexpr float kSlack = 0.001f;
  int32_t count = 0;
  int32_t firstX = -1, firstY = -1;
  for (int32_t y = 0; y < well->GetHeight(); ++y)
    for (int32_t x = 0; x < well->GetWidth(); ++x) {
      if (well->m_Tiles.GetTile(x, y) == nullptr) continue;
      const math::Vec2 low = well->CellToScreen(x, y) + inset;
      const math::Vec2 high = well->CellToScreen(x, y) + span - inset;
      const bool inside = low.x >= freeMin.x - kSlack && low.y >= freeMin.y - kSlack && high.x <= freeMax.x + kSlack &&
                          high.y <= freeMax.y + kSlack;
      if (inside && !manager.IsRectOverUI(low, high, true)) continue;
      if (count++ == 0) firstX = x, firstY = y;
    }
  state->PushInteger(count);
  state->PushInteger(firstX);
  state->PushInteger(firstY);
  return 3;
}

// Capitals, digits and underscores with two letters at least, as keys are written.
bool LooksLikeKey(const std::string& text) {
  int32_t letters = 0;
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') {
      ++letters;
    } else if (!(c == '_' || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return letters >= 2;
}

// The visible panels and every widget in them, panels first.
std::vector<ui::UIWidget*> WidgetsOfVisiblePanels() {
  std::vector<ui::UIWidget*> widgets;
  ui::UIManager::Instance().CollectVisiblePanels(widgets);
  for (size_t i = 0, panels = widgets.size(); i < panels; ++i) widgets[i]->CollectChildren(widgets, true);
  return widgets;
}

int ConsoleRawTextsOnScreen(LuaPlus::LuaState* state) {
  const lang::StrMan& strings = lang::StrMan::Instance();
  std::unordered_set<std::string> keys, texts;
  for (uint32_t i = 0; i < strings.Count(); ++i) {
    const lang::StrEntry* entry = strings.ValueAt(i);
    if (entry == nullptr) continue;
    keys.insert(entry->m_Key);
    texts.insert(util::WideToUtf8(entry->m_Text));
  }
  lua_State* L = state->GetCState();
  lua_newtable(L);
  int32_t raw = 0, read = 0;
  std::unordered_set<std::string> told;
  for (const ui::UIWidget* widget : WidgetsOfVisiblePanels()) {
    if (!widget->IsShownInTree()) continue;
    const std::string text = widget->GetText();
    if (text.empty()) continue;
    ++read;
    const bool key = keys.count(text) != 0 && texts.count(text) == 0;
    const bool untranslated = LooksLikeKey(text) && texts.count(text) == 0;
    if ((!key && !untranslated) || !told.insert(text).second) continue;
    lua_pushstring(L, text.c_str());
    lua_rawseti(L, -2, ++raw);
  }
  state->PushInteger(read);
  return 2;
}

// The texts the shown widgets draw, as the player reads them.
int ConsoleTextsOnScreen(LuaPlus::LuaState* state) {
  lua_State* L = state->GetCState();
  lua_newtable(L);
  int32_t count = 0;
  for (const ui::UIWidget* widget : WidgetsOfVisiblePanels()) {
    const std::u16string& shown = widget->m_Text.GetShownText();
    if (shown.empty() || !widget->IsShownInTree()) continue;
    lua_pushstring(L, util::WideToUtf8(shown).c_str());
    lua_rawseti(L, -2, ++count);
  }
  return 1;
}

}  // namespace

KL3BackdropState::KL3BackdropState(camera::AbstractCamera* camera) : UIState(camera, "ui/bgtest.ui") {
  m_BackStateName = kMenuState;
  SetWidgetCallback("BACK", [this](int32_t, int32_t) { GoBack(); });
}

void KL3RegisterScreenCommands(LuaPlus::LuaState* state) {
  if (!state) return;
  LuaPlus::LuaObject globals = state->GetGlobals();
  globals.Register("AskYesNo", &ConsoleAskYesNo);
  globals.Register("ShowPopup", &ConsoleShowPopup);
  globals.Register("Click", &ConsoleClick);
  globals.Register("Wheel", &ConsoleWheel);
  globals.Register("Later", &ConsoleLater);
  globals.Register("Type", &ConsoleType);
  globals.Register("WinLevel", &ConsoleWinLevel);
  globals.Register("DragCells", &ConsoleDragCells);
  globals.Register("Drag", &ConsoleDrag);
  globals.Register("DoubleClickCell", &ConsoleDoubleClickCell);
  globals.Register("PlayLevel", &ConsolePlayLevel);
  globals.Register("SetTurnsLeft", &ConsoleSetTurnsLeft);
  globals.Register("LegalSwaps", &ConsoleLegalSwaps);
  globals.Register("BoardInfo", &ConsoleBoardInfo);
  globals.Register("WaypointOnScreen", &ConsoleWaypointOnScreen);
  globals.Register("CellOnScreen", &ConsoleCellOnScreen);
  globals.Register("WidgetOnScreen", &ConsoleWidgetOnScreen);
  globals.Register("PopupName", &ConsolePopupName);
  globals.Register("StateName", &ConsoleStateName);
  globals.Register("GoToState", &ConsoleGoToState);
  globals.Register("GoalsOnScreen", &ConsoleGoalsOnScreen);
  globals.Register("CellsOutOfReach", &ConsoleCellsOutOfReach);
  globals.Register("RawTextsOnScreen", &ConsoleRawTextsOnScreen);
  globals.Register("TextsOnScreen", &ConsoleTextsOnScreen);
}
