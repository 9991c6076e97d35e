#pragma once
// The developer's in-game command board: commands registered under named
// groups, shown on a code-built panel with a fixed number of rows and an
// "UP", "DOWN" and "QUIT" column. The rows first list the groups; a group's
// row opens it and lists its commands; a command's row performs it. Ctrl+C
// shows and hides the board. Labels are asked again every 0.1 s while it is
// open, so they can show live state. Nothing happens unless the game flow's
// host allows cheats.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/counter.h"
#include "engine/ui/ui_code_panel.h"

namespace gameflow {

// Fills the label and returns it; with perform set the command runs first.
using CheatLabelFunc = std::string& (*)(std::string& label, bool perform, void* userData);

// The panel a game derives to choose its row count, its size and the skin.
class GameCheatUI : public ui::UICodePanel {
 public:
  virtual int32_t GetRowCount() = 0;
  // Width and height as fractions of the visible screen.
  virtual std::pair<float, float> GetPanelSize() = 0;
};

class GameCheatManager {
 public:
  static constexpr const char* kPanelName = "__CHEAT_PANEL";
  static constexpr const char* kNothingYet = "nothing yet";
  static constexpr float kRefreshTime = 0.1f;
  // The virtual-key code of C.
  static constexpr int32_t kToggleKey = 0x43;

  struct CheatCommand {
    std::string m_Label = kNothingYet;
    CheatLabelFunc m_LabelFunc = nullptr;
    void* m_UserData = nullptr;
  };
  struct CheatGroup {
    // -1 for an empty name, which nothing can find.
    int32_t m_NameHash = -1;
    std::string m_Name;
    std::vector<std::unique_ptr<CheatCommand>> m_Commands;
    int32_t m_Scroll = 0;
  };
  struct CheatRow {
    CheatCommand* m_Command = nullptr;
    ui::UIWidget* m_Widget = nullptr;
  };

  GameCheatManager();
  // Deletes the panel object with its panel widget, when the UI still exists.
  ~GameCheatManager();
  GameCheatManager(const GameCheatManager&) = delete;
  GameCheatManager& operator=(const GameCheatManager&) = delete;

  // The process-wide manager; nothing builds a panel on it.
  static GameCheatManager& Instance();

  // Takes the panel and builds its widgets; every group and command
  // registered so far is discarded, so commands come after the build.
  // Without cheats the panel is deleted and nothing is kept.
  void BuildPanel(GameCheatUI* panel);
  void AddCommand(const std::string& group, CheatLabelFunc labelFunc, void* userData);
  // Names match without case; an empty name finds nothing.
  CheatGroup* FindGroup(const std::string& name) const;
  void Tick(float dt);
  // The next tick closes the panel.
  void ScheduleClose() { m_CloseScheduled = true; }

  // The buttons' and rows' handlers.
  void ScrollUp(int32_t event, ui::UIWidget* widget);
  void ScrollDown(int32_t event, ui::UIWidget* widget);
  void Back(int32_t event, ui::UIWidget* widget);
  void OnRowClicked(int32_t event, ui::UIWidget* widget);

  // Whether the game flow's host lets cheats run at all.
  static bool CheatsAllowed();

  GameCheatUI* GetPanel() const { return m_Panel.get(); }
  ui::UIWidget* GetPanelWidget() const { return m_Panel ? m_Panel->GetPanel() : nullptr; }
  const std::vector<std::unique_ptr<CheatGroup>>& GetGroups() const { return m_Groups; }
  const std::vector<std::unique_ptr<CheatRow>>& GetRows() const { return m_Rows; }
  const std::string& GetCurrentGroup() const { return m_CurrentGroup; }

  bool m_IsOpen = false;
  int32_t m_TopScroll = 0;
  math::Counter m_RefreshTimer{kRefreshTime};

 private:
  bool IsPanelShown() const;
  void RefreshRows();

  std::string m_CurrentGroup;
  std::vector<std::unique_ptr<CheatGroup>> m_Groups;
  std::vector<std::unique_ptr<CheatRow>> m_Rows;
  std::unique_ptr<GameCheatUI> m_Panel;
  bool m_CloseScheduled = false;
  // The toggle acts on the frame C goes down, once however long it is held.
  bool m_ToggleKeyWasDown = false;
};

}  // namespace gameflow
