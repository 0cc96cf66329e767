#include "engine/platform/Window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <atomic>
#include <cstdlib>

namespace mf {

// [SECTION] A window destroyed from outside
//
// Under X11 a window may be destroyed by another client. Every later request on it then
// fails with BadWindow or BadDrawable, and Xlib's default handler prints the error and
// exits the process. We take errors about our own window as "the window is gone" and let
// the loop end normally; any other error goes to the handler that was there before.
namespace {
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
std::atomic<unsigned long> g_watchedWindow{0};
std::atomic<bool> g_windowLost{false};
XErrorHandlerFn g_previousHandler = nullptr;
int (*g_sync)(Display*, int) = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long watched = g_watchedWindow.load();
  if (watched != 0 && error->resourceid == watched &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    g_windowLost.store(true);
    return 0;
  }
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// SDL loads Xlib itself; we look it up in the process instead of linking it, so other video
// drivers need nothing of X.
void WatchX11Window(unsigned long window) {
  g_watchedWindow.store(window);
  g_windowLost.store(false);
  static bool installed = false;
  if (installed) return;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  using SetHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
  auto setHandler = reinterpret_cast<SetHandlerFn>(dlsym(xlib, "XSetErrorHandler"));
  if (!setHandler) return;
  g_previousHandler = setHandler(OnXError);
  g_sync = reinterpret_cast<int (*)(Display*, int)>(dlsym(xlib, "XSync"));
  installed = true;
}
}  // namespace

bool Window::LostFromOutside() const { return _x11Window != 0 && g_windowLost.load(); }

void Window::Watch(const SDL_Event& event) {
  if (_x11Window == 0 || event.type != SDL_SYSWMEVENT || !event.syswm.msg) return;
  const SDL_SysWMmsg& msg = *event.syswm.msg;
  if (msg.subsystem == SDL_SYSWM_X11 && msg.msg.x11.event.type == DestroyNotify &&
      msg.msg.x11.event.xdestroywindow.window == _x11Window)
    g_windowLost.store(true);
}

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
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window->_window, &info) && info.subsystem == SDL_SYSWM_X11) {
    window->_x11Window = info.info.x11.window;
    window->_x11Display = info.info.x11.display;
    WatchX11Window(window->_x11Window);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to see the window's DestroyNotify
  }
  return window;
}

Window::~Window() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  // Errors about a window destroyed from outside are still on their way: take them in now,
  // while our handler is in place (SDL puts Xlib's default back before it closes the display).
  if (_x11Window != 0 && g_windowLost.load() && g_sync) g_sync(static_cast<Display*>(_x11Display), 0);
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
