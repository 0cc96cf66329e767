#pragma once
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "engine/render/DrawHistory.hpp"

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

  // Renders `data` (the one last compared) into the bound framebuffer, only inside `rects`
  // (pixels, bottom-left origin): per rectangle only the background list's elements that
  // meet it, and each command's clip narrowed to it exactly as the backend turns a clip
  // into its scissor, so every pixel gets what a full draw gives it.
  void DrawOver(ImDrawData& data, const std::vector<PixelRect>& rects);

private:
  // An element's triangles inside one command of the background list.
  struct Span {
    int Command = 0;
    unsigned FirstIndex = 0, Indices = 0;
    PixelRect Rect;
  };
  DrawHistory _history;
  std::vector<DrawPiece> _pieces;
  std::vector<Span> _spans;
  const ImDrawList* _background = nullptr;
  std::vector<uint32_t> _relative;
  std::vector<ImVec4> _clips;
  ImVector<ImDrawCmd> _whole, _part;  // the background list's commands, whole and in part
};

}  // namespace mf
