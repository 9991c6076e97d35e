#include "demos/bms/kl3_screens.h"

#include "demos/bms/kl3_game_cheats.h"
#include "demos/bms/kl3_utils.h"
#include "demos/bms/kl3_well.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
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
// the centre of another, as a swap does. DoubleClickCell(x, y) clicks twice
// at a cell's centre through the pointer's input, as a double click that
// sends the hero there does. PlayLevel(id) starts the level with
// that record, as the level start's play button does. SetTurnsLeft(n) leaves
// the running level n turns.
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

int ConsoleClick(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot x = state->Stack(1);
  const LuaPlus::LuaStackSlot y = state->Stack(2);
  if (!x.IsNumber() || !y.IsNumber()) return 0;
  const math::Vec2 point(static_cast<float>(x.GetNumber()), static_cast<float>(y.GetNumber()));
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.MouseMove(point, point);
  manager.MouseButtonPressed(point, 0);
  manager.MouseButtonReleased(point, 0);
  return 0;
}

math::Vec2 CellOnScreen(const KL3Well& well, int32_t x, int32_t y) {
  return well.CellToScreen(x, y) + well.CellSpanToScreen(1, 1) * 0.5f;
}

int ConsoleDoubleClickCell(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot x = state->Stack(1);
  const LuaPlus::LuaStackSlot y = state->Stack(2);
  KL3Well* well = KL3Utils::GetWell();
  if (!well || !x.IsNumber() || !y.IsNumber()) return 0;
  const int32_t cellX = static_cast<int32_t>(x.GetNumber());
  const int32_t cellY = static_cast<int32_t>(y.GetNumber());
  KL3_LOG(MSG_COMMENT, "Double click on cell ", cellX, ",", cellY);
  input::Mouse& mouse = input::Mouse::Instance();
  mouse.OnMouseMove(CellOnScreen(*well, cellX, cellY), 0);
  for (int i = 0; i < 2; ++i) {
    mouse.OnMousePress(0, 0);
    mouse.OnMouseRelease(0, 0);
  }
  return 0;
}

int ConsoleDragCells(LuaPlus::LuaState* state) {
  int32_t cells[4] = {};
  for (int i = 0; i < 4; ++i) {
    const LuaPlus::LuaStackSlot slot = state->Stack(i + 1);
    if (!slot.IsNumber()) return 0;
    cells[i] = static_cast<int32_t>(slot.GetNumber());
  }
  KL3Well* well = KL3Utils::GetWell();
  if (!well) return 0;
  const math::Vec2 from = CellOnScreen(*well, cells[0], cells[1]);
  const math::Vec2 to = CellOnScreen(*well, cells[2], cells[3]);
  KL3_LOG(MSG_COMMENT, "Dragging from cell ", cells[0], ",", cells[1], " to ", cells[2], ",", cells[3]);
  well->MouseMoveEx(0, from, from);
  well->MouseButtonPressedEx(0, 0, from);
  well->MouseMoveEx(0, from, to);
  well->MouseButtonReleasedEx(0, 0, to);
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
  if (id.IsNumber()) KL3GameCheats::StartLevel(static_cast<int32_t>(id.GetNumber()));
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

int ConsoleWinLevel(LuaPlus::LuaState* /*state*/) {
  if (KL3Well* board = KL3Utils::GetWell()) board->ForceWin();
  return 0;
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
  globals.Register("Later", &ConsoleLater);
  globals.Register("Type", &ConsoleType);
  globals.Register("WinLevel", &ConsoleWinLevel);
  globals.Register("DragCells", &ConsoleDragCells);
  globals.Register("DoubleClickCell", &ConsoleDoubleClickCell);
  globals.Register("PlayLevel", &ConsolePlayLevel);
  globals.Register("SetTurnsLeft", &ConsoleSetTurnsLeft);
}
