#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;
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
  SDL_Window* Handle() const { return _window; }
  SDL_GLContext GlContext() const { return _context; }

private:
  Window() = default;
  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
};

}  // namespace mf
