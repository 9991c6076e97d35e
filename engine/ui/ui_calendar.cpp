/*
 * Draws a grid of days, seven columns wide, under a row of weekday names. SetRange fixes the first
 * day and the scroll offset, and DayAt adds a cell index to them to get the day number that Render
 * turns into a month tint and a day of the month. One sprite per kind of cell is reused across the
 * grid, moved and tinted just before each draw. The constructor calls SetRange itself, so the grid
 * has a range before anything is loaded.
 */
#include "engine/ui/ui_calendar.h"

#include "engine/render/font_manager.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/time_and_date.h"
#include "engine/util/utf8.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

// The order of the columns must agree with the week start that SetRange asks for with the same
// flag.
constexpr const char* kMondayFirst[UICalendar::kWeekDays] = {
    "WEEKDAY_MONDAY", "WEEKDAY_TUESDAY",  "WEEKDAY_WEDNESDAY", "WEEKDAY_THURSDAY",
    "WEEKDAY_FRIDAY", "WEEKDAY_SATURDAY", "WEEKDAY_SUNDAY"};
constexpr const char* kSundayFirst[UICalendar::kWeekDays] = {
    "WEEKDAY_SUNDAY",   "WEEKDAY_MONDAY", "WEEKDAY_TUESDAY", "WEEKDAY_WEDNESDAY",
    "WEEKDAY_THURSDAY", "WEEKDAY_FRIDAY", "WEEKDAY_SATURDAY"};
// The week rows are moved up by this much, over the header's lower edge.
constexpr float kRowShift = 0.05f;

int32_t LocalToday() { return util::TimeAndDate::LocalDayToday(); }

}  // namespace

UICalendar::TodayFunc UICalendar::s_Today = &LocalToday;

UICalendar::UICalendar(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Calendar;
  const int32_t today = Today();
  // Sixty days reach further back than the default four weeks, so the scroll offset stays positive
  // and the grid can end with the current week.
  SetRange(today - 60, today + 30, false);
}

void UICalendar::SetRange(int32_t startDay, int32_t /*endDay*/, bool sundayFirst) {
  m_FirstDay = util::TimeAndDate::WeekStart(startDay, sundayFirst);
  const int32_t thisWeek = util::TimeAndDate::WeekStart(Today(), sundayFirst);
  // Puts the current week in the last row, using the week count held at this call. With a first
  // day of 1000, a current week starting at 1056 and 4 weeks, the scroll is 1056 + 7 - 28 - 1000 =
  // 35, and cell 27 shows day 1062, the last of that week.
  m_Scroll = thisWeek + kWeekDays - m_Weeks * kWeekDays - m_FirstDay;
  // A start too recent to fill the rows would give a negative offset; the grid then begins with
  // the first day and runs past the current week.
  if (m_Scroll < 0) m_Scroll = 0;
  const char* const* keys = sundayFirst ? kSundayFirst : kMondayFirst;
  for (int32_t c = 0; c < kWeekDays; ++c) {
    UIWidgetText& label = m_WeekdayLabels[c];
    // The labels take the text colour and font as they are now; a later change to m_Text reaches
    // them with the next SetRange.
    label.m_Colour = m_Text.m_Colour;
    label.SetFont(m_Text.GetFontName());
    label.m_HJust = 0;
    label.m_VJust = 0;
    label.SetCanEdit(false);
    label.m_Owner = this;
    label.SetText(util::Utf8ToWide(keys[c]));
  }
}

bool UICalendar::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  m_Weeks = helper::GetTableInt(table, "WeeksCount", 4);
  struct Slot {
    const char* m_Key;
    TrSprite* m_Sprite;
  };
  const Slot slots[] = {{"WeekDayCellImage", &m_WeekdayCell},
                        {"EvenMonthCellImage", &m_EvenMonthCell},
                        {"OddMonthCellImage", &m_OddMonthCell},
                        {"CurDayHightlightImage", &m_TodayHighlight}};
  for (const Slot& slot : slots) {
    const std::string image = helper::GetTableString(table, slot.m_Key, "");
    // A missing or empty key leaves the sprite as it was.
    if (!image.empty()) {
      slot.m_Sprite->Setup(image, false, false, true, false, 0xFFFFFFFFu, math::Vec2(0.0f, 0.0f),
                           math::Vec2(1.0f, 1.0f));
    }
  }
  return true;
}

bool UICalendar::Tick(float dt) {
  UIWidget::Tick(dt);
  return true;
}

void UICalendar::ReloadFont() {
  UIWidget::ReloadFont();
  for (UIWidgetText& label : m_WeekdayLabels) {
    label.SetFont(label.GetFontName());
    label.RefreshText();
  }
}

bool UICalendar::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  // The week count is written so that a saved calendar reloads as it was; an
  // empty "MouseOff" would take away its normal image.
  w.WriteInt("WeeksCount", m_Weeks);
  w.WriteString("WeekDayCellImage", m_WeekdayCell.GetImageName());
  w.WriteString("EvenMonthCellImage", m_EvenMonthCell.GetImageName());
  w.WriteString("OddMonthCellImage", m_OddMonthCell.GetImageName());
  w.WriteString("CurDayHightlightImage", m_TodayHighlight.GetImageName());
  return true;
}

void UICalendar::DrawCell(TrSprite& sprite, const math::Vec2& topLeft, const math::Vec2& cell) {
  // Render hides the sprite of the other parity, and a hidden TrSprite draws nothing, so it is
  // shown again before each use.
  sprite.m_Visible = true;
  sprite.SetCentered(topLeft + cell * 0.5f, cell * 0.5f);
  sprite.SetColor(m_Color);
  sprite.Render();
}

bool UICalendar::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  const float x = m_Position.x, y = m_Position.y;
  // The header counts as one row, but the height is divided by the weeks plus 0.8. With 4 weeks
  // and a height of 0.48 a cell is 0.1 high.
  const math::Vec2 cell(m_Size.x / static_cast<float>(kWeekDays), m_Size.y / (static_cast<float>(m_Weeks) + 0.8f));
  FontManager& fonts = FontManager::Instance();
  auto cellTopLeft = [&](int32_t i) {
    // Row 0 is the header, so the days start in row 1: cell 9 is in column 2 of row 2.
    const int32_t column = i % kWeekDays, row = i / kWeekDays + 1;
    return math::Vec2(x + static_cast<float>(column) * cell.x, y + static_cast<float>(row) * cell.y - kRowShift);
  };
  const int32_t cells = m_Weeks * kWeekDays;
  for (int32_t i = 0; i < cells; ++i) {
    const int32_t day = DayAt(i);
    const math::Vec2 topLeft = cellTopLeft(i);
    // Parity changes at each month boundary, December to January included, so adjoining months
    // differ in tint.
    const bool even = util::TimeAndDate::MonthOfDay(day) % 2 == 0;
    TrSprite& shown = even ? m_EvenMonthCell : m_OddMonthCell;
    (even ? m_OddMonthCell : m_EvenMonthCell).m_Visible = false;
    DrawCell(shown, topLeft, cell);
    fonts.SetDebugColor(0xFFFFFFFFu);
    fonts.PrintCenteredFont(m_Text.GetFont(), topLeft + math::Vec2(0.225f * cell.x, 0.15f * cell.y), "%d",
                            static_cast<int>(util::TimeAndDate::DayOfMonth(day)));
  }
  // Today's cell index: with the grid starting at day 1035 and today 1058 it is 23, in column 2 of
  // row 4. Outside the grid there is no highlight.
  const int32_t t = Today() - (m_FirstDay + m_Scroll);
  if (t >= 0 && t < cells) {
    DrawCell(m_TodayHighlight, cellTopLeft(t), cell);
  } else {
    m_TodayHighlight.m_Visible = false;
  }
  fonts.RenderCache();
  // The header is drawn after the days because the week rows are shifted up over its lower edge.
  for (int32_t c = 0; c < kWeekDays; ++c) {
    const math::Vec2 topLeft(x + static_cast<float>(c) * cell.x, y);
    DrawCell(m_WeekdayCell, topLeft, cell);
    m_WeekdayLabels[c].SetRect(math::Vec2(topLeft.x, y + 0.01f), cell);
    m_WeekdayLabels[c].Render(math::Vec2(0.0f, 0.0f), 1.0f);
  }
  fonts.RenderCache();
  return true;
}

}  // namespace ui
