/*
 * Keeps developer commands in named groups and lists them on rows of buttons. BuildPanel makes the
 * widgets and empties the registry, which AddCommand then fills. Tick follows the toggle key,
 * brings the panel's visibility in line with m_IsOpen and, while open, has RefreshRows rewrite the
 * rows from the current group or, with none open, from the list of groups. Clicks change the open
 * group, a scroll offset or m_IsOpen, or run a command; the rows catch up at a later refresh.
 */
#include "engine/gameflow/cheat_panel.h"

#include <cstdio>

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/input/keyboard.h"
#include "engine/num/hash.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"

namespace gameflow {

namespace {

constexpr float kButtonWidth = 100.0f;
constexpr float kButtonHeight = 40.0f;
constexpr float kGap = 10.0f;

int32_t GroupHash(const std::string& name) { return static_cast<int32_t>(num::HashString(name, true)); }

}  // namespace

GameCheatManager::GameCheatManager() = default;

GameCheatManager::~GameCheatManager() {
  // Rows point at commands the groups own, so they go first. The panel is destroyed after this
  // body, with the other members.
  m_Rows.clear();
  m_Groups.clear();
  m_CurrentGroup.clear();
}

GameCheatManager& GameCheatManager::Instance() {
  static GameCheatManager manager;
  return manager;
}

bool GameCheatManager::CheatsAllowed() {
  // The host is asked afresh on each call, so a new one counts from the next tick. The default
  // host answers false to both questions.
  GameFlowHost& host = GameFlowManager::Instance().Host();
  return host.HasApp() && host.AllowsCheats();
}

void GameCheatManager::BuildPanel(GameCheatUI* panel) {
  // Ownership is taken before the check, so the early return deletes the panel.
  std::unique_ptr<GameCheatUI> incoming(panel);
  if (!CheatsAllowed()) return;
  // Rows hold bare pointers to the old panel's widgets and to the groups' commands, so all of them
  // are dropped together.
  m_Panel.reset();
  m_Groups.clear();
  m_Rows.clear();
  m_CurrentGroup.clear();
  m_Panel = std::move(incoming);
  m_TopScroll = 0;
  if (!m_Panel) return;
  // A rebuild must not find the old widgets by name, unbound.
  m_Panel->m_RemovePanelOnTeardown = true;

  math::Vec2 area0, area1;
  ui::UIManager::Instance().GetVisibleArea(&area0, &area1);
  const float left = area0.x, top = area0.y;
  const float width = area1.x - area0.x, height = area1.y - area0.y;
  const auto [fw, fh] = m_Panel->GetPanelSize();
  const float blockWidth = width * fw, blockHeight = height * fh;
  const float margin = (width - blockWidth) * 0.5f;
  const math::Vec2 button = ui::UICodePanel::FromPixels(kButtonWidth, kButtonHeight);
  const float gap = ui::UICodePanel::FromPixels(0.0f, kGap).y;
  const float rowWidth = blockWidth - button.x;
  const int32_t rows = m_Panel->GetRowCount();
  // A panel without rows gets a pitch of zero instead of a division by zero. A block 0.8 high with
  // 10 rows gives 0.08 per row, less two pixels that part it from the next.
  const float pitch = rows > 0 ? blockHeight / static_cast<float>(rows) : 0.0f;
  const float twoPixels = ui::UICodePanel::FromPixels(0.0f, 2.0f).y;

  m_Panel->CreatePanel(kPanelName, math::Vec2(0.0f, 0.0f), nullptr);
  const ui::UICodePanel::Handler onRow(this, &GameCheatManager::OnRowClicked);
  for (int32_t i = 0; i < rows; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "_ROW_%i", static_cast<int>(i));
    auto row = std::make_unique<CheatRow>();
    row->m_Widget = m_Panel->AddButton(name, "NOTYET",
                                       math::Vec2(left + margin, top + gap + static_cast<float>(i) * pitch),
                                       math::Vec2(rowWidth, pitch - twoPixels), onRow);
    m_Rows.push_back(std::move(row));
  }
  m_Panel->AddButton("__UP", "UP", math::Vec2(left + blockWidth, top + gap), button,
                     ui::UICodePanel::Handler(this, &GameCheatManager::ScrollUp));
  m_Panel->AddButton("__DOWN", "DOWN", math::Vec2(left + blockWidth, top + blockHeight - gap - button.y), button,
                     ui::UICodePanel::Handler(this, &GameCheatManager::ScrollDown));
  m_Panel->AddButton("__QUIT", "QUIT", math::Vec2(left + blockWidth, top + blockHeight * 0.5f - button.y * 0.5f),
                     button, ui::UICodePanel::Handler(this, &GameCheatManager::Back));
  m_Panel->Fit(false);
}

void GameCheatManager::AddCommand(const std::string& group, CheatLabelFunc labelFunc, void* userData) {
  CheatGroup* target = FindGroup(group);
  if (!target) {
    auto made = std::make_unique<CheatGroup>();
    made->m_Name = group;
    made->m_NameHash = group.empty() ? -1 : GroupHash(group);
    target = made.get();
    m_Groups.push_back(std::move(made));
  }
  // Each command has its own allocation, so the pointers held by the rows stay good when the
  // vector grows. What userData points at must live as long as the command.
  auto command = std::make_unique<CheatCommand>();
  command->m_LabelFunc = labelFunc;
  command->m_UserData = userData;
  target->m_Commands.push_back(std::move(command));
}

GameCheatManager::CheatGroup* GameCheatManager::FindGroup(const std::string& name) const {
  // Only hashes are compared. Callers also read a null result as "the group list is showing".
  const int32_t hash = GroupHash(name);
  for (const auto& group : m_Groups) {
    if (group->m_NameHash == hash) return group.get();
  }
  return nullptr;
}

bool GameCheatManager::IsPanelShown() const { return m_Panel && m_Panel->IsShown(); }

void GameCheatManager::Tick(float dt) {
  if (!CheatsAllowed()) return;
  ui::UIWidget* widget = GetPanelWidget();
  if (!widget) return;
  if (m_CloseScheduled) {
    m_IsOpen = false;
    m_CloseScheduled = false;
  }
  // Visibility trails m_IsOpen by a tick: the toggle below flips the flag and returns, and the
  // next tick shows or hides the widget.
  if (!m_IsOpen && IsPanelShown()) {
    widget->SetVisible(false);
    return;
  }
  ui::UIManager& manager = ui::UIManager::Instance();
  if (m_IsOpen && !IsPanelShown()) {
    widget->SetVisible(true);
    manager.BringPanelToFront(widget);
    m_CurrentGroup.clear();
  }
  // The key's edge is followed even while a field has the focus, so C typed
  // there never toggles the board on a later frame.
  const bool keyDown = input::Keyboard::Instance().IsKeyDown(kToggleKey);
  const bool wentDown = keyDown && !m_ToggleKeyWasDown;
  m_ToggleKeyWasDown = keyDown;
  if (manager.GetFocusedText()) return;
  if (wentDown && input::IsCtrlDown()) {
    m_IsOpen = !m_IsOpen;
    return;
  }
  if (!m_IsOpen) return;
  m_RefreshTimer.Tick(dt);
  if (!m_RefreshTimer.HasElapsed()) return;
  RefreshRows();
  m_RefreshTimer.m_Remaining = m_RefreshTimer.m_Duration;
}

void GameCheatManager::RefreshRows() {
  const CheatGroup* group = FindGroup(m_CurrentGroup);
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    CheatRow& row = *m_Rows[i];
    std::string text;
    if (group) {
      // With a scroll of 3, row 2 shows command 5. Rows past the end lose their command and get an
      // empty text.
      const size_t k = i + static_cast<size_t>(group->m_Scroll);
      if (k < group->m_Commands.size()) {
        CheatCommand& command = *group->m_Commands[k];
        row.m_Command = &command;
        if (command.m_LabelFunc) command.m_Label = command.m_LabelFunc(command.m_Label, false, command.m_UserData);
        text = command.m_Label;
      } else {
        row.m_Command = nullptr;
      }
    } else {
      row.m_Command = nullptr;
      const size_t k = i + static_cast<size_t>(m_TopScroll);
      if (k < m_Groups.size()) text = m_Groups[k]->m_Name;
    }
    if (row.m_Widget) row.m_Widget->SetText(text);
  }
}

void GameCheatManager::ScrollUp(int32_t, ui::UIWidget*) {
  if (!m_Panel) return;
  CheatGroup* group = FindGroup(m_CurrentGroup);
  // Bound to the open group's own offset or to that of the group list, so each list keeps its
  // place.
  int32_t& offset = group ? group->m_Scroll : m_TopScroll;
  if (offset > 0) --offset;
  m_RefreshTimer.m_Remaining = -1.0f;
}

void GameCheatManager::ScrollDown(int32_t, ui::UIWidget*) {
  if (!m_Panel) return;
  CheatGroup* group = FindGroup(m_CurrentGroup);
  int32_t& offset = group ? group->m_Scroll : m_TopScroll;
  const int32_t count = static_cast<int32_t>(group ? group->m_Commands.size() : m_Groups.size());
  // Stops once the last entry is on the last row: 12 entries on 8 rows scroll to 4 at most. With 5
  // entries the limit is -3, so the offset stays 0.
  if (offset < count - m_Panel->GetRowCount()) ++offset;
  m_RefreshTimer.m_Remaining = -1.0f;
}

void GameCheatManager::Back(int32_t, ui::UIWidget*) {
  // The first press leaves an open group; from the group list it closes the board, which the next
  // tick hides.
  if (FindGroup(m_CurrentGroup)) {
    m_CurrentGroup.clear();
  } else {
    m_IsOpen = false;
  }
}

void GameCheatManager::OnRowClicked(int32_t, ui::UIWidget* widget) {
  if (!widget) return;
  const std::string text = widget->GetText();
  if (FindGroup(text)) {
    m_CurrentGroup = text;
    return;
  }
  for (const auto& row : m_Rows) {
    if (row->m_Widget != widget) continue;
    CheatCommand* command = row->m_Command;
    // Passing true performs the command. The label it returns reaches the button at the next
    // refresh.
    if (command && command->m_LabelFunc) command->m_Label = command->m_LabelFunc(command->m_Label, true, command->m_UserData);
    return;
  }
}

}  // namespace gameflow
