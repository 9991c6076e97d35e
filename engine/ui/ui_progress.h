#pragma once
// A progress bar widget.

#include <algorithm>
#include <string>

#include "engine/ui/ui_widget.h"

namespace ui {

class UIProgress : public UIWidget {
 public:
  explicit UIProgress(UIWidget* parent = nullptr, const std::string& name = std::string()) : UIWidget(parent, name) {
    m_Kind = eWidgetKind::Progress;
  }

  // Clamped to 0..1. The bar's animation towards a value comes with the widget
  // kinds; for now the value is taken at once either way.
  void SetProgress(float value, bool /*immediately*/) { m_Progress = std::clamp(value, 0.0f, 1.0f); }
  float GetProgress() const { return m_Progress; }

 private:
  float m_Progress = 0.0f;
};

}  // namespace ui
