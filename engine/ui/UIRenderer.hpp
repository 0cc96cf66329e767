#pragma once
#include <glm/glm.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;
struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace mf {

class FontAtlas;
class UIDrawDamage;

// The one 2D backend: Dear ImGui draw lists on OpenGL 3.3. Each frame it collects the
// font sizes the canvases need (rebuilding the atlas between frames), starts the ImGui
// frame, draws every canvas from the bottom layer up into the background draw list, lets
// the overlays (the cheats panel) add ImGui windows through the same context, and renders.
// Without a GL context (headless runs) it is never initialised and nothing is drawn.
class UIRenderer {
public:
  static UIRenderer& Get();

  // Creates the ImGui context and its SDL2 and OpenGL3 backends; false, after one log
  // line, when the backends cannot start (the UI then works undrawn).
  bool Init(SDL_Window* window, void* glContext);
  void Shutdown();
  bool IsReady() const { return _ready; }
  ImGuiContext* Context() const { return _context; }

  // Every SDL event, for ImGui's own windows.
  void ProcessEvent(const SDL_Event& event);
  // ImGui's windows have the mouse or the keyboard (the UI below keeps out).
  bool WantsPointer() const;
  bool WantsKeyboard() const;

  // RenderUI: atlas rebuild if needed, new ImGui frame, canvases drawn.
  void BeginFrame();
  // Raised inside the ImGui frame after the canvases: draw ImGui windows here (or in a
  // RenderOverlay hook ordered before the frame's end).
  Event<> Overlay;
  // End of RenderOverlay: raises Overlay, then renders the frame's draw data. While a
  // FrameCompositor composes the frame, it only reports what changed and becomes the
  // compositor's interface layer, drawn over the damaged rectangles.
  void EndFrame();
  bool InFrame() const { return _inFrame; }

  FontAtlas& Fonts();
  // The font ImGui windows use by default.
  ImFont* PanelFont() const;

  // Draws every canvas into a draw list (the frame does this; tests call it directly).
  // `pixelsToDraw` maps screen pixels to the list's units.
  void DrawCanvases(ImDrawList& list, FontAtlas& fonts, glm::vec2 pixelsToDraw);
  // Lets the canvases' labels name the sizes they need, then rebuilds the atlas if a new
  // one appeared. True when the atlas changed.
  static bool PrepareFonts(FontAtlas& fonts);

private:
  UIRenderer();
  ~UIRenderer();
  ImGuiContext* _context = nullptr;
  SDL_Window* _window = nullptr;
  std::unique_ptr<FontAtlas> _fonts;
  unsigned _fontTexture = 0;  // GL name of the atlas, one channel
  std::unique_ptr<UIDrawDamage> _damage;
  std::vector<unsigned> _marks;  // where each element starts in the background list
  bool _texturesChanged = true;
  uint64_t _uploadsSeen = 0;  // the next composed frame redraws the whole interface
  bool _ready = false;
  bool _inFrame = false;
};

}  // namespace mf
