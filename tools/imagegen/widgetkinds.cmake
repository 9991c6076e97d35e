# The calendar's cells and highlight, the graph's fill, point, column, level
# and pin pictures, and the polyline's segment in each language's picture folder.
# Drawn by imagegen/widgetkinds.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  english/widget_segment.png
  german/widget_segment.png
  ui_img/cal_weekday.png
  ui_img/cal_even.png
  ui_img/cal_odd.png
  ui_img/cal_today.png
  ui_img/graph_fill.png
  ui_img/graph_point.png
  ui_img/graph_column.png
  ui_img/graph_level.png
  ui_img/graph_pin.png
)
