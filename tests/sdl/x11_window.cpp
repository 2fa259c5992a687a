#include "sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velka::test {

unsigned long X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

bool GrabWindow(const std::string& display, unsigned long window, int width, int height, std::vector<uint32_t>* pixels) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image != nullptr) {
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
  const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}

}  // namespace velka::test
