#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DrawHistory.hpp"

struct ImDrawData;
struct ImDrawList;
struct ImVec4;

namespace mf {

// What the interface draws, as damage: each canvas element's share of the background draw
// list (its vertices, uvs, colours, triangles, texture and clip) and each draw command of
// the ImGui windows is a piece with its screen rectangle, compared with the last frame's
// (DrawHistory). And the drawing of a frame's draw data over a few rectangles only.
class UIDrawDamage {
public:
  // Adds what changed since the last frame to `damage`. `marks` are the index-buffer
  // positions of `background` where each element starts.
  void Compare(const ImDrawData& data, const ImDrawList* background, const std::vector<unsigned>& marks,
               DamageRegion& damage);
  void Forget() { _history.Forget(); }

  // Renders `data` into the bound framebuffer, only inside `rects` (pixels, bottom-left
  // origin): each command's clip is narrowed to the rectangle, exactly as the backend
  // turns a clip into its scissor, so every pixel gets what a full draw gives it.
  static void DrawOver(ImDrawData& data, const std::vector<PixelRect>& rects);

private:
  DrawHistory _history;
  std::vector<DrawPiece> _pieces;
  std::vector<uint32_t> _relative;
};

}  // namespace mf
