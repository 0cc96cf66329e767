#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/EdgeSmoothingPass.hpp"
#include "engine/render/PixelRect.hpp"

namespace mf {

class DepthCopy;
class FrameCompositor;
class GlDevice;
class Shader;
class World;

// Draws a world's cameras with the OpenGL 3.3 core context current on this thread. Create
// and render only where a context exists (never in headless runs); GL objects are made at
// the first frame and freed by ReleaseGpuResources or the destructor while the context lives.
//
// Per camera, in increasing depth: opaque meshes (instanced per mesh and material), blended
// meshes back to front, world text (one batch per font atlas), particles (one batch per
// sprite and blending). A camera that asks for a depth texture gets the opaque pass's depth
// copied where its readers (soft particles) draw.
class Renderer {
public:
  struct Stats {
    int DrawCalls = 0;
    int Batches = 0;    // instanced mesh draws
    int Instances = 0;  // mesh renderers drawn
    int TextQuads = 0;
    int Particles = 0;
    int Cameras = 0;
  };

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Renders into `targetFramebuffer` (0: the window) of width x height pixels. Also sets the
  // cameras' screen size. Without a current context: one warning line, nothing drawn.
  void RenderFrame(World& world, int width, int height, unsigned targetFramebuffer = 0);
  // The game's path: draws only what changed since the last frame into a scene buffer of
  // its own (kept between frames), adds what changed to the compositor's damage and
  // becomes its world layer, which resolves the scene (edges smoothed) into the composed
  // frame over the damaged rectangles. Every drawn piece has a signature and a screen
  // rectangle (DrawHistory); a change to what every piece depends on (cameras, light,
  // globals, time read by a shader, screen size, settings) redraws the whole scene.
  void RenderComposited(World& world, int width, int height, FrameCompositor& compositor);
  // Of the last composited frame: the scene's redrawn share of the screen (0..1).
  double LastSceneShare() const { return _sceneShare; }
  const Stats& LastStats() const { return _stats; }
  // Whether the variant of `shader` with keyword bits `mask` is compiled (tests, tools).
  bool HasCompiled(const Shader& shader, uint32_t mask) const;

  // Multisampling of an offscreen scene buffer, resolved into the target. 1 (the default)
  // draws straight into the target, which a software GL driver needs to keep frames cheap.
  void SetMsaaSamples(int samples) { _msaa = samples < 1 ? 1 : samples; }
  int MsaaSamples() const { return _msaa; }
  // Edge smoothing without multisampling: once the scene is in the target, one pass blends
  // across the luminance edges it finds and leaves every other pixel untouched (see
  // EdgeSmoothingPass; what a software driver can afford). Ignored while multisampling.
  void SetEdgeSmoothing(bool on) { _edgeSmoothing = on; }
  bool EdgeSmoothing() const { return _edgeSmoothing; }

  // The last rendered frame, RGBA, top row first. False when nothing was rendered yet.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // Writes the last frame as a PNG; false with one warning line on failure.
  bool SaveScreenshot(const std::string& path);

  void ReleaseGpuResources();

private:
  struct Frame;
  struct SceneTarget {
    unsigned Fbo = 0, Color = 0, Depth = 0;
    int Width = 0, Height = 0;
    bool Ensure(int width, int height);
    void Release();
  };
  void EnsureTargets(int width, int height);
  void ReleaseTargets();
  // Frame start shared by both paths; false when nothing can be drawn.
  bool Begin(World& world, int width, int height);
  // Cameras, pieces, runs and quads of the frame, with each piece's screen rectangle.
  void Gather(World& world, int width, int height);
  // The gathered frame into `fbo` over `rects` (each cleared, then drawn whole).
  void DrawGathered(unsigned fbo, int width, int height, const std::vector<PixelRect>& rects);
  // Signature of what every piece depends on.
  uint64_t GlobalSignature() const;
  void CollectPieces(std::vector<struct DrawPiece>& out);
  void ResolveInto(const SceneTarget& scene, unsigned target, const std::vector<PixelRect>& rects);

  std::unique_ptr<GlDevice> _device;
  std::unique_ptr<Frame> _frame;
  Stats _stats;
  int _msaa = 1;
  int _width = 0, _height = 0, _targetSamples = 0;
  unsigned _target = 0;
  unsigned _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;
  unsigned _sceneTexture = 0;  // the colour target when edges are smoothed
  EdgeSmoothingPass _smoothPass;
  bool _edgeSmoothing = false;
  bool _smoothing = false;  // smoothing this frame
  bool _targetsSmooth = false;  // the targets were made for smoothing
  std::unique_ptr<DepthCopy> _depthCopy;
  uint64_t _stamp = 0;
  uint64_t _variantsChecked = 0;  // global keywords version whose variants are all compiled
  bool _variantsSoft = false;     // ... with soft particles, as the cameras asked then
  bool _rendered = false;
  bool _direct = false;  // drawing straight into the target this frame
  bool _failed = false;
  // The composited path's scene (kept between frames), the self-check's, and what the
  // last composited frame was made of.
  SceneTarget _scene, _checkScene;
  std::unique_ptr<class DrawHistory> _history;
  std::unique_ptr<class DamageRegion> _sceneDamage;
  uint64_t _lastGlobal = 0;
  PixelRect _lastRegion;
  bool _sceneValid = false;
  double _sceneShare = 0;
};

}  // namespace mf
