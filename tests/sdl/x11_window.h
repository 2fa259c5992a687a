// The X server's view of an SDL window, for tests. Kept apart from the test
// files because the X11 headers define macros that clash with GoogleTest.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velka::test {

// The X11 window id of an SDL window; 0 when it is not an X11 window.
unsigned long X11WindowOf(SDL_Window* window);

// The first window below the root (depth first) whose title (WM_NAME) begins
// with `title`: the window of a program started on that display; 0 when
// there is none (yet).
unsigned long FindWindowByTitle(const std::string& display, const std::string& title);

// The window's pixels as 0xRRGGBB, rows top to bottom; false when the X
// server cannot give them.
bool GrabWindow(const std::string& display, unsigned long window, int width, int height, std::vector<uint32_t>* pixels);

// The title (WM_NAME) the X server holds for the window.
bool WindowTitle(const std::string& display, unsigned long window, std::string* title);

// Sends the window the close request a window manager sends when the user
// closes it (WM_PROTOCOLS / WM_DELETE_WINDOW).
bool SendCloseRequest(const std::string& display, unsigned long window);

}  // namespace velka::test
