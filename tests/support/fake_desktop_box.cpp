// A stand-in for the desktop's message-box program, put first on PATH under
// its name by a test: it opens a window titled as asked (--title) on the
// display and waits until the window is closed, as a person would close it;
// then it answers as a box closed by its button does. The test finds the
// window on the display, so it sees a box that waits for a click.
#include <X11/Xlib.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  std::string title = "box";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--title") == 0) title = argv[i + 1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 80, 0, 0, 0);
  XStoreName(display, window, title.c_str());
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XMapWindow(display, window);
  XFlush(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) break;
  }
  XCloseDisplay(display);
  return 0;
}
