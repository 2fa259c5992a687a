/*
 * Talks to the X server directly, so a test can find a program's window, read its pixels and
 * title, and ask it to close. The functions that take a display name each open a connection of
 * their own and close it before they return, so nothing is kept between calls but the window id,
 * where 0 means none.
 */
#include "sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velka::test {

unsigned long X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, and the query fails if it is not
  // filled in first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

namespace {

// Xlib's default handler ends the process. Returning instead lets the failed request report zero
// or null to its caller.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Tests a child before its subtree, and the first match ends the loops at every level. A window
// that vanishes during the walk has no name and no children to give, so the search goes on with
// its sibling.
unsigned long FindBelow(Display* x, Window parent, const std::string& title) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x, parent, &root, &up, &children, &count) == 0) return 0;
  unsigned long found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(x, children[i], &name) != 0 && name != nullptr) {
      // Searching backwards from position 0 can match only there, which makes this a prefix test:
      // "ab" finds "abc" but not "cab".
      if (std::string(name).rfind(title, 0) == 0) found = children[i];
      XFree(name);
    }
    if (found == 0) found = FindBelow(x, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

unsigned long FindWindowByTitle(const std::string& display, const std::string& title) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return 0;
  // The handler belongs to the whole process, not to this connection, so the previous one is put
  // back below.
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  const unsigned long found = FindBelow(x, DefaultRootWindow(x), title);
  XSetErrorHandler(previous);
  XCloseDisplay(x);
  return found;
}

bool GrabWindow(const std::string& display, unsigned long window, int width, int height, std::vector<uint32_t>* pixels) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  // A window not (or no longer) on the screen is no picture, not an end of
  // the test process through Xlib's default error handler.
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  // XGetImage fails on a window that is not viewable, hence the check first.
  if (XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable)
    image = XGetImage(x, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  XSetErrorHandler(previous);
  if (image != nullptr) {
    // Row by row without padding: at width 10, the pixel at x 3, y 2 goes to index 23. Without an
    // image the vector stays as it was.
    pixels->resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int px = 0; px < width; ++px)
        (*pixels)[static_cast<size_t>(y) * width + px] = static_cast<uint32_t>(XGetPixel(image, px, y) & 0xFFFFFF);
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return image != nullptr;
}

bool WindowTitle(const std::string& display, unsigned long window, std::string* title) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  char* name = nullptr;
  const bool ok = XFetchName(x, window, &name) != 0 && name != nullptr;
  if (ok) {
    *title = name;
    XFree(name);
  }
  XCloseDisplay(x);
  return ok;
}

bool SendCloseRequest(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the server delivers the event to the client that created the window,
  // whatever that client selected. Success means the request went out, not that the window closed.
  const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}

}  // namespace velka::test
