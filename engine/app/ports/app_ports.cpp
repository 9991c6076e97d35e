/*
 * Builds the bundle of pointers through which the application calls its subsystems. Resolve fills
 * the gaps of a partial bundle from Defaults, so what it returns has no null port and callers need
 * not test for one.
 */
#include "engine/app/ports/app_ports.h"

#include "engine/app/ports/audio_port.h"
#include "engine/app/ports/game_flow_port.h"
#include "engine/app/ports/render_port.h"
#include "engine/app/ports/system_port.h"
#include "engine/app/ports/text_port.h"
#include "engine/app/ports/ui_port.h"

namespace app {

AppPorts AppPorts::Defaults() {
  // Function statics are built on the first call and outlive the returned bundles, which carry
  // plain pointers and own nothing.
  static DefaultRenderPort s_Render;
  static DefaultTextPort s_Text;
  static DefaultUIPort s_UI;
  static DefaultGameFlowPort s_GameFlow;
  static DefaultAudioPort s_Audio;
  static DefaultSystemPort s_System;
  return {&s_Render, &s_Text, &s_UI, &s_GameFlow, &s_Audio, &s_System};
}

AppPorts AppPorts::Resolve(const AppPorts* ports) {
  const AppPorts defaults = Defaults();
  if (ports == nullptr) return defaults;
  // Filled by position, so the order has to match the members of AppPorts.
  return {ports->render ? ports->render : defaults.render,
          ports->text ? ports->text : defaults.text,
          ports->ui ? ports->ui : defaults.ui,
          ports->gameFlow ? ports->gameFlow : defaults.gameFlow,
          ports->audio ? ports->audio : defaults.audio,
          ports->system ? ports->system : defaults.system};
}

}  // namespace app
