/*
 * Holds the one active window link as a plain, unowned pointer.
 */
#include "engine/input/window_link.h"

namespace input {
namespace {

WindowLink* g_Link = nullptr;

}  // namespace

void SetWindowLink(WindowLink* link) { g_Link = link; }

WindowLink* GetWindowLink() { return g_Link; }

}  // namespace input
