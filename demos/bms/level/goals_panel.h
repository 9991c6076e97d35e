#pragma once
// The goals panel of the in-level display: up to three of the level's
// objectives, each with its icon, a "done/target" counter, a tick video once
// complete and an arrow the notifications switch on to point at it. A click
// on an open goal's icon brings the board's nearest cell to work on it to the
// middle of the screen.

#include <array>
#include <cstdint>
#include <string>

#include "demos/bms/base/delegate_list.h"

class KL3Condition;
struct KL3NotificationDesc;
namespace ui {
class UIWidget;
}

class KL3GoalsPanel {
 public:
  static constexpr int32_t kEntries = 3;

  struct Entry {
    KL3Condition* m_Condition = nullptr;  // not owned
    ui::UIWidget* m_Icon = nullptr;
    ui::UIWidget* m_Arrow = nullptr;
    ui::UIWidget* m_Counter = nullptr;
    ui::UIWidget* m_DoneVideo = nullptr;
  };

  // The root is the display's panel, or null for a display without one.
  explicit KL3GoalsPanel(ui::UIWidget* root) : m_Root(root) {}
  KL3GoalsPanel(const KL3GoalsPanel&) = delete;
  KL3GoalsPanel& operator=(const KL3GoalsPanel&) = delete;
  ~KL3GoalsPanel();

  // The objective's own icon; a score goal, which has none, shows the score
  // star, and a colour goal the token of its colour ("match[red|15]").
  static std::string PictureOf(const KL3Condition& condition);

  // Finds the entries' widgets, hides them and listens to the notifications.
  void Init();
  // The next entry takes an objective the player works on; false when it is
  // null, the turn limit or one too many, or the display has no panel.
  bool AddCondition(KL3Condition* condition);
  void RefreshCondition(KL3Condition* condition);
  void RefreshAll();
  void Tick(float /*dt*/) {}
  // The entry's index, -1 when it holds none of them.
  int32_t IndexOf(const KL3Condition* condition) const;
  // The icon of the objective's entry; null without one.
  ui::UIWidget* FindGoalWidget(const KL3Condition* condition) const;
  int32_t GetEntryCount() const { return m_EntryCount; }
  const Entry& GetEntry(int32_t index) const { return m_Entries[static_cast<size_t>(index)]; }

  // A click on an entry's icon: the board scrolls to the open goal's target
  // cell nearest the hero; nothing for a complete goal or one without targets.
  void OnGoalClicked(int32_t event, ui::UIWidget* sender);
  // The arrows of the goals whose notification kind is the note's.
  void OnShowArrows(KL3NotificationDesc* note);
  void OnHideArrows(KL3NotificationDesc* note);

 private:
  void RefreshEntry(int32_t index);
  void ShowArrows(const KL3NotificationDesc* note, bool on);

  ui::UIWidget* m_Root;
  std::array<Entry, kEntries> m_Entries{};
  int32_t m_EntryCount = 0;
  util::RefPtr<KL3DelegateConnection> m_ShowArrows;
  util::RefPtr<KL3DelegateConnection> m_HideArrows;
};
