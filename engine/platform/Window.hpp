#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;
typedef void* SDL_GLContext;

namespace mf {

// The SDL2 window with its OpenGL 3.3 core context (loaded through libepoxy).
class Window {
public:
  struct Settings {
    std::string Title = "Mintfall";
    int Width = 540;
    int Height = 960;
    bool Fullscreen = false;
    bool Vsync = true;
  };

  // Null with `error` set when there is no display or no GL 3.3 core context.
  static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 DrawableSize() const;  // pixels: viewport and screenshots
  glm::ivec2 Size() const;          // window units: mouse coordinates
  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);  // desktop fullscreen
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  void Swap();
  // True once the window was destroyed by someone else (a window manager or another X
  // client). Every later request on it fails; the loop should end as if it were closed.
  bool LostFromOutside() const;
  // Looks at one raw event for the window's destruction.
  void Watch(const SDL_Event& event);
  SDL_Window* Handle() const { return _window; }
  SDL_GLContext GlContext() const { return _context; }

private:
  Window() = default;
  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  unsigned long _x11Window = 0;  // the X window id, 0 on other video drivers
  void* _x11Display = nullptr;
};

}  // namespace mf
