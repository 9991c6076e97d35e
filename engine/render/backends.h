#pragma once
// The graphics backends by name. Each backend's folder defines its factory
// below; only the table in backends.cpp names them all, so the abstract layer
// never sees a backend class.

#include <string>

class Graphics;

// engine/render/dx9: Direct3D 9 over the GL device layer.
Graphics* CreateDx9Graphics();
// engine/render/null: records draw calls, needs no display.
Graphics* CreateNullGraphics();

// A new device of the backend of that name; null when no backend has it.
Graphics* CreateGraphicsBackend(const std::string& name);
