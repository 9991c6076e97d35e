#pragma once
// The credits screen: the lines of a credits file scroll upward through the
// layout's "Credits0", "Credits1", ... text widgets and start again when the
// list ends, with a sting and a music track from the same file. Nothing of
// the content is built in: texts, fonts, colours and sounds come from the
// file, the widgets from "ui/credits.ui".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/ui_state.h"
#include "engine/math/counter.h"

namespace ui {
class UIWidget;
}

struct CreditEntry {
  ui::UIWidget* m_Widget = nullptr;
  math::Counter m_Timer;
};

struct CreditLine {
  std::string m_Text;
  int32_t m_Style = 0;
};

struct CreditStyle {
  std::string m_Font;  // empty: the widget keeps its font
  float m_Scale = 1.0f;
  float m_Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class CreditState : public gameflow::UIState {
 public:
  struct eStyle {
    enum Val : int32_t { Default = 0, SmallHeader = 1, BigHeader = 2, Count = 3 };
  };

  static constexpr const char* kLayout = "ui/credits.ui";

  CreditState(camera::AbstractCamera* camera, const std::string& file);
  ~CreditState() override;

  bool OnEnter() override;
  bool OnExit() override;
  bool Tick(float dt) override;

  virtual void FormatEntry(CreditEntry* entry, int32_t style);
  virtual void OnReturn() {}
  virtual std::string GetReturnWidgetName() { return "ReturnWidget"; }
  virtual std::string GetTimePlayedWidgetName() { return "TimePlayed"; }
  virtual std::string GetTimePlayedText() { return "00:00"; }
  // Seconds a line takes to cross the screen.
  virtual float GetCycleDuration() { return 7.0f; }
  virtual bool ShouldReload() { return true; }
  virtual void InitUI();
  virtual bool LoadData();
  virtual void ResetEntries();
  virtual void OnLastLineShown() {}
  virtual void OnCreditsEnded() {}

  // A CREDITS string as a line: false when its version condition drops it.
  static bool ParseLine(const std::string& text, CreditLine& line);

  const std::vector<std::unique_ptr<CreditEntry>>& GetEntries() const { return m_Entries; }
  const std::vector<CreditLine>& GetLines() const { return m_Lines; }
  const CreditStyle& GetStyle(int32_t style) const { return m_Styles[style]; }
  int32_t GetNextLine() const { return m_NextLine; }
  int32_t GetCycles() const { return m_Cycles; }
  const std::string& GetSting() const { return m_Sting; }
  const std::string& GetMusic() const { return m_Music; }
  float GetEndOffset() const { return m_EndOffset; }

 protected:
  void ShowNextEntry(int32_t index);

  std::vector<std::unique_ptr<CreditEntry>> m_Entries;
  ui::UIWidget* m_ReturnWidget = nullptr;
  ui::UIWidget* m_TimeWidget = nullptr;
  float m_EndOffset = 0.0f;
  float m_StartOffset = 1.0f;
  CreditStyle m_Styles[eStyle::Count];
  std::vector<CreditLine> m_Lines;
  int32_t m_NextLine = 0;
  int32_t m_Cycles = 0;
  bool m_UIPending = true;
  CreditEntry* m_LastEntry = nullptr;
  std::string m_Sting;
  std::string m_Music;
  float m_FontScale = 1.0f;
  std::string m_File;
};
