#include "engine/platform/Window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstdlib>

namespace mf {

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
  // Left to itself, SDL falls back to an invisible offscreen window when there is no display,
  // and probing Wayland without a socket prints libwayland's own error line. Try only real
  // displays unless the user named a driver (SDL_VIDEODRIVER=offscreen is fine on purpose).
  bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverChosen)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "wayland,x11,kmsdrm" : "x11,kmsdrm");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = driverChosen ? fmt::format("no display available ({})", SDL_GetError())
                         : "no display available (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)";
    return nullptr;
  }
  // Mesa offers newer contexts; asking for 3.3 core keeps us honest about what we use.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
  if (settings.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Window> window(new Window());
  window->_window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.Width, settings.Height, flags);
  if (!window->_window) {
    error = fmt::format("cannot open a {}x{} window ({})", settings.Width, settings.Height, SDL_GetError());
    return nullptr;
  }
  window->_context = SDL_GL_CreateContext(window->_window);
  if (!window->_context) {
    error = fmt::format("no OpenGL 3.3 core context ({})", SDL_GetError());
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    error = fmt::format("OpenGL 3.3 needed, the driver offers {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.Vsync ? 1 : 0);  // a driver without vsync just runs free
  return window;
}

Window::~Window() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace mf
