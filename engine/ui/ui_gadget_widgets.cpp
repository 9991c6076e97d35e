/*
 * Turns a widget kind number into a newly allocated widget under the given parent, handed back as
 * a raw pointer.
 */
#include "engine/ui/ui_gadget_widgets.h"

namespace ui {

UIWidget* MakeGadgetWidget(int32_t kind, UIWidget* parent) {
  switch (kind) {
    case eWidgetKind::AutoArrange: return new UIAutoarrangeWidget(parent);
    case eWidgetKind::Dial: return new UIDialWidget(parent);
    case eWidgetKind::Roller: return new UIRollerWidget(parent);
    case eWidgetKind::Drag: return new UIDragWidget(parent);
    default: return nullptr;
  }
}

}  // namespace ui
