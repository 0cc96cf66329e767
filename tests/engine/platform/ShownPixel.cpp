/*
 * Reads one pixel of a window back from the X server and splits it into red, green and blue. Each
 * check that fails, from a null window to a null image, returns an empty vector.
 */
#include "tests/engine/platform/ShownPixel.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

std::vector<int> ShownPixel(SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  // SDL needs the caller's version filled in before it fills the struct.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  // SDL has loaded Xlib; look it up rather than link it, as the window code does.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return {};
  using GetImageFn = XImage* (*)(Display*, ::Window, int, int, unsigned, unsigned, unsigned long, int);
  auto getImage = reinterpret_cast<GetImageFn>(dlsym(xlib, "XGetImage"));
  if (!getImage) return {};
  XImage* image = getImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return {};
  const unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // Takes red from bits 16 to 23: 0xFF8000 gives {255, 128, 0}.
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}
