/*
 * Draws the UI through ImGui on OpenGL. BeginFrame lays out the enabled canvases once, and that
 * one list serves twice: first the graphics name the font sizes they need, then they draw into
 * ImGui's background list. EndFrame raises Overlay, renders, and either draws at once or hands the
 * draw data to the frame's compositor as a layer. Init must succeed before a frame can open, and
 * _inFrame pairs BeginFrame with EndFrame, so an unmatched call to either returns without effect.
 * PrepareFonts and DrawCanvases run the same two steps without an ImGui frame, each with a layout
 * of its own.
 */
#include "engine/ui/UIRenderer.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FontAtlas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Texture2D.hpp"
#include "engine/ui/UIPainter.hpp"
#include "engine/render/FrameCompositor.hpp"
#include "engine/ui/UIComponents.hpp"
#include "engine/ui/UIDrawDamage.hpp"
#include "engine/ui/UISystem.hpp"

namespace mf {

namespace {
constexpr int PanelFontSize = 18;

// The atlas as one channel read as white with that alpha, as ImGui's RGBA copy would read:
// a quarter of its size in the driver, and the CPU pixels are dropped once uploaded.
void UploadFontTexture(ImFontAtlas& atlas, unsigned& texture) {
  // The name in texture is made on the first call and reused afterwards, so a rebuilt atlas
  // replaces the image under the same GL name.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!texture) glGenTextures(1, &texture);
  // The binding and the unpack alignment are global GL state, so both are read here and put back
  // after the upload.
  GLint bound = 0, alignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Red goes to alpha and the colour channels are fixed at one: a texel of 128 samples as (1, 1,
  // 1, 0.5), which the vertex colour then tints.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // Rows are packed without padding. With the default alignment of 4, a width that is not a
  // multiple of 4 would make GL read each following row from the wrong place.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
  atlas.ClearTexData();
}
}  // namespace

UIRenderer& UIRenderer::Get() {
  static UIRenderer instance;
  return instance;
}

UIRenderer::UIRenderer() = default;
UIRenderer::~UIRenderer() = default;

bool UIRenderer::Init(SDL_Window* window, void* glContext) {
  // A repeated call succeeds without looking at its arguments; a new window needs Shutdown first.
  if (_ready) return true;
  if (!window || !glContext) {
    Log::Warning("ui: no window or GL context; the UI is not drawn");
    return false;
  }
  IMGUI_CHECKVERSION();
  _context = ImGui::CreateContext();
  ImGui::SetCurrentContext(_context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in the working folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    Log::Warning("ui: the ImGui SDL backend did not start; the UI is not drawn");
    ImGui::DestroyContext(_context);
    _context = nullptr;
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Log::Warning("ui: the ImGui OpenGL 3 backend did not start; the UI is not drawn");
    // Each failure undoes just what had started, in reverse order, and leaves _ready false, so
    // Init can be tried again.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_context);
    _context = nullptr;
    return false;
  }
  // Made now, so that the backend's own RGBA font texture (of ImGui's default font) is made
  // once here and dropped, and ours replaces it at the first frame.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  _window = window;
  _fonts = std::make_unique<FontAtlas>(io.Fonts);
  _fonts->SetPanelFont("Body", PanelFontSize);
  Texture2D::SetGlAvailable(true);
  _ready = true;
  return true;
}

void UIRenderer::Shutdown() {
  if (!_ready) return;
  // An open frame is closed while its context still exists. The GL deletions that follow need the
  // GL context to be current as well.
  if (_inFrame) ImGui::EndFrame();
  _inFrame = false;
  Texture2D::SetGlAvailable(false);
  if (_fontTexture) glDeleteTextures(1, &_fontTexture);
  _fontTexture = 0;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(_context);
  _context = nullptr;
  _fonts.reset();
  _damage.reset();
  // After another Init, the first composed frame is then damaged as a whole.
  _texturesChanged = true;
  _window = nullptr;
  _ready = false;
}

void UIRenderer::ProcessEvent(const SDL_Event& event) {
  if (!_ready) return;
  ImGui::SetCurrentContext(_context);
  ImGui_ImplSDL2_ProcessEvent(&event);
}

bool UIRenderer::WantsPointer() const { return _ready && ImGui::GetIO().WantCaptureMouse; }
bool UIRenderer::WantsKeyboard() const { return _ready && ImGui::GetIO().WantTextInput; }

// Before Init, or after Shutdown, this makes an atlas wrapper with no ImGui atlas behind it. Init
// and Shutdown both destroy the current object, so a reference returned here must not be kept
// across them.
FontAtlas& UIRenderer::Fonts() {
  if (!_fonts) _fonts = std::make_unique<FontAtlas>(nullptr);
  return *_fonts;
}

ImFont* UIRenderer::PanelFont() const { return _fonts ? _fonts->PanelFont() : nullptr; }

namespace {
// Every enabled canvas with its elements, laid out once for the whole frame.
struct LayerElements {
  Canvas* Layer = nullptr;
  std::vector<UISystem::Element> Elements;
};
// Kept between frames (the lists keep their capacity), so a steady screen allocates nothing.
const std::vector<LayerElements>& CollectAll() {
  // The list grows but never shrinks. Slots beyond the current canvases get a null Layer, which
  // ends the loops of the readers: after three canvases, a frame with one leaves slots 1 and 2
  // null. The next call overwrites the returned list.
  static std::vector<LayerElements> layers;
  const std::vector<Canvas*>& canvases = UISystem::Get().Canvases();
  if (layers.size() < canvases.size()) layers.resize(canvases.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    layers[i].Elements.clear();
    layers[i].Layer = i < canvases.size() ? canvases[i] : nullptr;
  }
  for (size_t i = 0; i < canvases.size(); ++i) UISystem::Get().CollectElements(*canvases[i], layers[i].Elements);
  return layers;
}

// Calls fn for each active and enabled graphic of an object, in component order.
template <class Fn>
void ForEachGraphic(const GameObject& go, Fn&& fn) {
  for (const auto& c : go.Components()) {
    // The kind is checked first because the static_cast below has no check of its own.
    if (c->IsDestroyed() || !UIComponents::KindOf(*c).Graphic) continue;
    auto* g = static_cast<Graphic*>(c.get());
    if (g->IsActiveAndEnabled()) fn(*g);
  }
}

bool RequestAndRebuild(FontAtlas& fonts, const std::vector<LayerElements>& layers) {
  fonts.BeginFrame();
  for (const auto& layer : layers) {
    if (!layer.Layer) break;
    float scale = layer.Layer->ScaleFactor();
    for (const auto& e : layer.Elements) {
      // Draw skips the same fully transparent elements, so sizes are requested just for text that
      // will be drawn.
      if (e.Groups.Alpha <= 0.f) continue;
      ForEachGraphic(e.Rect->Owner(), [&](Graphic& g) { g.RequestFonts(fonts, scale); });
    }
  }
  if (!fonts.NeedsRebuild()) return false;
  fonts.Rebuild();
  return true;
}

void Draw(ImDrawList& list, FontAtlas& fonts, glm::vec2 pixelsToDraw, const std::vector<LayerElements>& layers,
          std::vector<unsigned>* marks = nullptr) {
  UIPainter painter(&list, &fonts, glm::vec2(UISystem::Get().ScreenSize()), pixelsToDraw);
  for (const auto& layer : layers) {
    if (!layer.Layer) break;
    for (const auto& e : layer.Elements) {
      if (e.Groups.Alpha <= 0.f) continue;
      // The transform is set once per element, at its first enabled graphic. An element without
      // one sets nothing and leaves no mark. The mark is the index count before the element's own
      // triangles.
      bool placed = false;
      ForEachGraphic(e.Rect->Owner(), [&](Graphic& g) {
        if (!placed) {
          painter.SetElement(e.ToCanvas, *layer.Layer);
          if (marks) marks->push_back(static_cast<unsigned>(list.IdxBuffer.Size));
        }
        placed = true;
        g.Draw(painter, e.Local, e.Groups.Alpha);
      });
    }
  }
}
}  // namespace

bool UIRenderer::PrepareFonts(FontAtlas& fonts) { return RequestAndRebuild(fonts, CollectAll()); }

void UIRenderer::DrawCanvases(ImDrawList& list, FontAtlas& fonts, glm::vec2 pixelsToDraw) {
  Draw(list, fonts, pixelsToDraw, CollectAll());
}

void UIRenderer::BeginFrame() {
  if (!_ready || _inFrame) return;
  ImGui::SetCurrentContext(_context);
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(_window, &dw, &dh);
  SDL_GetWindowSize(_window, &ww, &wh);
  // A drawable of zero size is ignored and the last screen size stays. The size is set before the
  // layout below, so that layout already sees it.
  if (dw > 0 && dh > 0) UISystem::Get().SetScreenSize({dw, dh});

  const auto& layers = CollectAll();
  // This comes before NewFrame because ImGui locks the atlas while a frame is open.
  if (RequestAndRebuild(*_fonts, layers)) {
    UploadFontTexture(*ImGui::GetIO().Fonts, _fontTexture);
    _texturesChanged = true;
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  _inFrame = true;

  // ImGui works in window units and the canvases in drawable pixels. A window 800 wide with a
  // drawable 1600 wide gives 0.5, so pixel 1000 lands at 500.
  glm::vec2 pixelsToDraw(1.f);
  if (dw > 0 && dh > 0 && ww > 0 && wh > 0)
    pixelsToDraw =
        glm::vec2(static_cast<float>(ww) / static_cast<float>(dw), static_cast<float>(wh) / static_cast<float>(dh));
  _marks.clear();
  Draw(*ImGui::GetBackgroundDrawList(), *_fonts, pixelsToDraw, layers, &_marks);
}

void UIRenderer::EndFrame() {
  if (!_ready || !_inFrame) return;
  ImGui::SetCurrentContext(_context);
  // Handlers add their windows here, since Render closes the ImGui frame.
  Overlay.Raise();
  ImGui::Render();
  _inFrame = false;
  ImDrawData* data = ImGui::GetDrawData();
  if (!_damage) _damage = std::make_unique<UIDrawDamage>();
  FrameCompositor* compositor = FrameCompositor::Current();
  if (!compositor || !compositor->InFrame()) {
    ImGui_ImplOpenGL3_RenderDrawData(data);
    // This frame was drawn without being compared, so the state kept for comparison no longer
    // matches the screen.
    _damage->Forget();
    return;
  }
  // A texture whose pixels changed (the atlas rebuilt, an image uploaded) redraws it all.
  const uint64_t uploads = Texture2D::Uploads();
  if (_texturesChanged || uploads != _uploadsSeen) compositor->Damage().AddAll();
  _texturesChanged = false;
  _uploadsSeen = uploads;
  _damage->Compare(*data, ImGui::GetBackgroundDrawList(), _marks, compositor->Damage());
  // The callback holds a bare pointer to ImGui's draw data, which is valid until the next
  // NewFrame, so the compositor has to draw this layer before BeginFrame runs again.
  compositor->SetLayer(FrameCompositor::Layer::Interface,
                       [this, data](unsigned target, const std::vector<PixelRect>& rects, bool) {
                         glBindFramebuffer(GL_FRAMEBUFFER, target);
                         _damage->DrawOver(*data, rects);
                       });
}

}  // namespace mf
