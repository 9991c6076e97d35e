#pragma once
// A month-style grid of days: a header row with the seven weekday names and a
// number of week rows below it, each day cell tinted by whether its month is
// even or odd, today highlighted and the day of the month written in each
// cell. The shown weeks end with the current week.

#include <cstdint>
#include <string>

#include "engine/ui/tr_sprite.h"
#include "engine/ui/ui_widget.h"
#include "engine/ui/ui_widget_text.h"

namespace ui {

class UICalendar : public UIWidget {
 public:
  // Today as a day number (days since 1970-01-01); tests put a fixed day in.
  using TodayFunc = int32_t (*)();
  static TodayFunc s_Today;
  static constexpr int32_t kWeekDays = 7;

  explicit UICalendar(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void ReloadFont() override;
  bool SaveExtra(script::WriteLua& writer) override;

  // The range starts with the week holding the start day; the end day does
  // not limit the display.
  void SetRange(int32_t startDay, int32_t endDay, bool sundayFirst);
  // The day shown in cell i of the grid.
  int32_t DayAt(int32_t cell) const { return m_FirstDay + m_Scroll + cell; }
  static int32_t Today() { return s_Today(); }

  int32_t m_Weeks = 4;
  int32_t m_FirstDay = 0;
  int32_t m_Scroll = 0;
  UIWidgetText m_WeekdayLabels[kWeekDays];
  TrSprite m_WeekdayCell;
  TrSprite m_EvenMonthCell;
  TrSprite m_OddMonthCell;
  TrSprite m_TodayHighlight;

 private:
  // Centred on the cell whose top-left is given, tinted with the widget's colour.
  void DrawCell(TrSprite& sprite, const math::Vec2& topLeft, const math::Vec2& cell);
};

}  // namespace ui
