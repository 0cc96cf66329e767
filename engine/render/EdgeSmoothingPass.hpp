#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelRect.hpp"

namespace mf {

class Mesh;

// Fast approximate anti-aliasing: where the luminance around a pixel changes sharply, it
// blends a few samples along the edge's direction, up to eight pixels away.
//
// The pass covers only the screen rectangle of the pieces drawn this frame (Region), so a
// field on a plain ground shades a third of the screen, not all of it; the rest of the
// frame is copied as it is. A software rasteriser pays for every pixel a pass touches,
// and a copy costs it about as much as this pass does.
//
// Needs the OpenGL 3.3 core context it was first used with to be current.
class EdgeSmoothingPass {
public:
  // Pixels, origin bottom-left, X1/Y1 exclusive.
  using PixelRect = mf::PixelRect;
  // Starts a frame's region for a target of width x height pixels: nothing to smooth yet.
  void BeginRegion(int width, int height);
  // Grows the region by the screen bounds of `mesh`'s box drawn with `clipFromLocal`
  // (projection x view x model). A box that reaches behind the camera or
  // covers more than half the screen (a ground, a backdrop) adds nothing: its own edges are
  // the screen's, and the pieces on it bring their rectangles.
  void AddPiece(const glm::mat4& clipFromLocal, const Mesh& mesh);
  void AddBox(const glm::mat4& clipFromLocal, const glm::vec3& boundsMin, const glm::vec3& boundsMax);
  // The region so far, widened by the pixels the pass reads around an edge and clipped to
  // the target.
  PixelRect Region() const;

  EdgeSmoothingPass() = default;
  ~EdgeSmoothingPass();
  EdgeSmoothingPass(const EdgeSmoothingPass&) = delete;
  EdgeSmoothingPass& operator=(const EdgeSmoothingPass&) = delete;

  // Resolves a frame drawn into `sceneFbo`, whose colour is the texture `scene`, into
  // `target` (both width x height): the region through the pass, the rest copied. False
  // when the frame was only copied (nothing to smooth, or no pass).
  bool ResolveFromTexture(unsigned sceneFbo, unsigned scene, unsigned target, int width, int height);
  // Resolves the rectangles `rects` of a frame drawn into `sceneFbo` (colour texture
  // `scene`) into `target`: their part inside the region through the pass, the rest copied.
  // False when there was no pass to run (then they are only copied).
  bool ResolveRects(unsigned sceneFbo, unsigned scene, unsigned target, int width, int height,
                    const std::vector<PixelRect>& rects);
  // How far from a pixel the pass reads (its samples along an edge and their filtering).
  static constexpr int ReadReach = 9;
  // Gives `texture` (0: a new one) width x height RGBA8 storage the pass can sample,
  // filtered and clamped, and attaches it as the colour of the bound framebuffer.
  static unsigned AttachSampledColor(unsigned texture, int width, int height);
  // Smooths a frame drawn straight into `target` over the region: those pixels (and the
  // few around them the pass reads) are copied out first.
  bool SmoothInPlace(unsigned target, int width, int height);
  // False once the pass has failed to compile; the frame then stays as drawn.
  bool Available() const { return !_failed; }

  void Release();

private:
  bool EnsureProgram();
  // The region through the pass and, with `copyAround`, the rest of the frame copied, all
  // drawn into `target` from `scene`.
  void Draw(unsigned scene, unsigned target, int width, int height, const PixelRect& region, bool copyAround);
  void BindFor(unsigned scene, unsigned target, int width, int height);
  void Quad(unsigned program, int width, int height, const PixelRect& r);

  unsigned _program = 0, _copyProgram = 0, _vao = 0;
  unsigned _copy = 0, _copyFbo = 0;  // the frame's copy for SmoothInPlace
  int _copyWidth = 0, _copyHeight = 0;
  bool _failed = false;
  int _width = 0, _height = 0;
  struct Box {
    uint64_t Version = ~uint64_t{0};
    glm::vec3 Min{0.f}, Max{0.f};
  };
  std::unordered_map<uint64_t, Box> _boxes;  // by mesh id
  float _minX = 0.f, _minY = 0.f, _maxX = -1.f, _maxY = -1.f;  // pixels, of the region's pieces
};

}  // namespace mf
