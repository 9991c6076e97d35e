#pragma once
// The ports the application object reaches the subsystems through, one per
// area. The program runs on Defaults(), which reach the real owners; a test
// puts recorders in their place to see what was called and in what order.
// Where an owner has not joined the program yet, its default says so at that
// operation and does nothing (or answers "no", "none" or "failed").

namespace app {

class AudioPort;
class GameFlowPort;
class RenderPort;
class SystemPort;
class TextPort;
class UIPort;

struct AppPorts {
  RenderPort* render = nullptr;
  TextPort* text = nullptr;
  UIPort* ui = nullptr;
  GameFlowPort* gameFlow = nullptr;
  AudioPort* audio = nullptr;
  SystemPort* system = nullptr;

  // One default per area, the same objects on every call.
  static AppPorts Defaults();
  // The given ports, each null one (all, for a null bundle) the default.
  static AppPorts Resolve(const AppPorts* ports);
};

}  // namespace app
