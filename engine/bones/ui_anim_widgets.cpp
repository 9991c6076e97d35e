/*
 * Registers one maker for each of the two animation widget kinds with the UI manager; a maker
 * returns a new widget under the given parent, with the default name.
 */
#include "engine/bones/ui_anim_widgets.h"

#include "engine/bones/ui_biped_widget.h"
#include "engine/bones/ui_vanim_widget.h"
#include "engine/ui/ui_manager.h"

namespace bones {

void InstallAnimationWidgets() {
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.SetWidgetMaker(ui::eWidgetKind::VAnim,
                         [](ui::UIWidget* parent) -> ui::UIWidget* { return new ui::UIVAnimWidget(parent); });
  manager.SetWidgetMaker(ui::eWidgetKind::Biped,
                         [](ui::UIWidget* parent) -> ui::UIWidget* { return new ui::UIBipedWidget(parent); });
}

}  // namespace bones
