#pragma once
// Loading the graphics driver (the GL vendor library, the driver and its
// code generator) takes tens of milliseconds of the start, all on the thread
// that makes the first context. Asking the display for its frame-buffer
// configurations over a connection of its own, on a thread of its own, loads
// the same driver while the main thread starts the toolkit and reads the
// game's files; the main thread's context then finds it loaded.

namespace platform {

// Starts the warm-up once; does nothing without an X display. Whoever starts
// it must end it before the process exits: the exit's destructors of the
// libraries it is loading would run under it.
void StartDriverWarmUp();
// Waits for the warm-up and closes its connection. Called once the program's
// own context exists, so that the driver stays loaded, and again (doing
// nothing then) when the program ends.
void EndDriverWarmUp();

}  // namespace platform
