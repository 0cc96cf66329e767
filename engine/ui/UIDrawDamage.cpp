/*
 * Finds which parts of the interface changed since the last frame and redraws just those. Compare
 * cuts the draw data into pieces, each a content hash with the pixels it covers, and hands them to
 * the history, which adds the damage. For the background list it also records index spans, from
 * which DrawOver picks the elements that meet each rectangle. DrawOver depends on those spans and
 * on the remembered list, so it must get the draw data Compare last saw, with its commands
 * unaltered.
 */
#include "engine/ui/UIDrawDamage.hpp"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/DrawHash.hpp"

namespace mf {

namespace {
// The scissor the OpenGL 3 backend makes of a command's clip (pixels, bottom-left origin).
PixelRect BackendScissor(const ImVec4& clip, const ImDrawData& data, int fbHeight) {
  const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  const ImVec2 lo((clip.x - off.x) * scale.x, (clip.y - off.y) * scale.y);
  const ImVec2 hi((clip.z - off.x) * scale.x, (clip.w - off.y) * scale.y);
  if (hi.x <= lo.x || hi.y <= lo.y) return {};
  // Origin and size are cut to integers separately, as the backend does, so the right edge is not
  // just the truncated clip edge: x from 10.75 to 20.5 gives origin 10 and width 9, hence 19.
  const int x = static_cast<int>(lo.x), y = static_cast<int>(static_cast<float>(fbHeight) - hi.y);
  return {x, y, x + static_cast<int>(hi.x - lo.x), y + static_cast<int>(hi.y - lo.y)};
}

// A clip that the backend turns into exactly the scissor `r` (quarter pixels of slack
// against rounding on the way back).
ImVec4 ClipFor(const PixelRect& r, const ImDrawData& data, int fbHeight) {
  const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  // For X0 = 10 and X1 = 20 the clip runs from 10.25 to 20.5; the way back gives origin 10 and
  // width 10.25, cut to 10. Both sit a quarter above a whole number, so a small float error
  // changes neither.
  const float x0 = static_cast<float>(r.X0) + 0.25f, x1 = static_cast<float>(r.X1) + 0.5f;
  const float yTop = static_cast<float>(fbHeight - r.Y1) - 0.5f, yBottom = static_cast<float>(fbHeight - r.Y0) - 0.25f;
  return {x0 / scale.x + off.x, yTop / scale.y + off.y, x1 / scale.x + off.x, yBottom / scale.y + off.y};
}
}  // namespace

void UIDrawDamage::Compare(const ImDrawData& data, const ImDrawList* background, const std::vector<unsigned>& marks,
                           DamageRegion& damage) {
  _pieces.clear();
  _spans.clear();
  _background = background;
  const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  const int fbHeight = static_cast<int>(data.DisplaySize.y * scale.y);
  const PixelRect screen{0, 0, static_cast<int>(data.DisplaySize.x * scale.x), fbHeight};
  for (int l = 0; l < data.CmdListsCount; ++l) {
    const ImDrawList& list = *data.CmdLists[l];
    const bool split = &list == background;
    for (int ci = 0; ci < list.CmdBuffer.Size; ++ci) {
      const ImDrawCmd& cmd = list.CmdBuffer[ci];
      if (cmd.UserCallback) {
        // Drawing we cannot see into: the whole screen, every frame.
        damage.AddAll();
        continue;
      }
      const PixelRect scissor = BackendScissor(cmd.ClipRect, data, fbHeight).Intersect(screen);
      const unsigned begin = cmd.IdxOffset, end = cmd.IdxOffset + cmd.ElemCount;
      // `marks` must be in ascending order. Marks up to and including the command's start are
      // skipped, since no cut is needed there.
      auto mark = std::upper_bound(marks.begin(), marks.end(), begin);
      for (unsigned a = begin; a < end;) {
        unsigned b = end;
        if (split && mark != marks.end() && *mark < end) b = *mark++;
        // Two equal marks belong to an element that drew nothing. With marks 0, 6, 6, 18 and a
        // command over 0 to 30 the pieces are 0-6, 6-18 and 18-30; the second 6 only moves `mark`
        // on.
        if (b <= a) continue;
        // The vertices the triangles use, their bounds and everything that shows them.
        unsigned lo = ~0u, hi = 0;
        for (unsigned i = a; i < b; ++i) {
          const unsigned v = list.IdxBuffer[static_cast<int>(i)] + cmd.VtxOffset;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        _relative.resize(b - a);
        // Counting from the lowest vertex keeps the hash of a piece that merely moved within the
        // buffers: 40, 41, 42 and 52, 53, 54 both become 0, 1, 2.
        for (unsigned i = a; i < b; ++i) _relative[i - a] = list.IdxBuffer[static_cast<int>(i)] + cmd.VtxOffset - lo;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (unsigned v = lo; v <= hi; ++v) {
          const ImVec2 p = list.VtxBuffer[static_cast<int>(v)].pos;
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        DrawHash h(reinterpret_cast<uintptr_t>(cmd.TextureId));
        h.Value(cmd.ClipRect.x).Value(cmd.ClipRect.y).Value(cmd.ClipRect.z).Value(cmd.ClipRect.w);
        h.Bytes(&list.VtxBuffer[static_cast<int>(lo)], (hi - lo + 1) * sizeof(ImDrawVert));
        h.Bytes(_relative.data(), _relative.size() * sizeof(uint32_t));
        // Bottom-left pixels, a pixel wider for rounding, inside the scissor.
        const PixelRect box{static_cast<int>(std::floor((x0 - off.x) * scale.x)) - 1,
                            fbHeight - static_cast<int>(std::ceil((y1 - off.y) * scale.y)) - 1,
                            static_cast<int>(std::ceil((x1 - off.x) * scale.x)) + 1,
                            fbHeight - static_cast<int>(std::floor((y0 - off.y) * scale.y)) + 1};
        const PixelRect rect = box.Intersect(scissor);
        // Something clipped away entirely covers no pixels, so it leaves neither a piece nor a
        // span.
        if (!rect.Empty()) _pieces.push_back({h.Get(), rect});
        if (split && !rect.Empty()) _spans.push_back({ci, a, b - a, rect});
        a = b;
      }
    }
  }
  _history.Compare(_pieces, damage);
}

void UIDrawDamage::DrawOver(ImDrawData& data, const std::vector<PixelRect>& rects) {
  const int fbHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  // The original clips of all lists in one row. `at` walks them in the same order below, and the
  // last loop restores them.
  _clips.clear();
  for (int l = 0; l < data.CmdListsCount; ++l)
    for (const ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer) _clips.push_back(cmd.ClipRect);
  // Kept between frames: ImVector's copy and clear free and reallocate.
  ImVector<ImDrawCmd>& whole = _whole;
  ImVector<ImDrawCmd>& part = _part;
  ImDrawList* background = nullptr;
  // If the remembered list is not in this data, every list takes the path that only narrows clips.
  for (int l = 0; l < data.CmdListsCount; ++l)
    if (data.CmdLists[l] == _background) background = data.CmdLists[l];
  if (background) {
    whole.resize(background->CmdBuffer.Size);
    if (whole.Size > 0) std::memcpy(whole.Data, background->CmdBuffer.Data, sizeof(ImDrawCmd) * static_cast<size_t>(whole.Size));
  }
  // Each rectangle is a render of its own, so the rectangles should not overlap: translucent
  // pixels in two of them would be blended twice.
  for (const PixelRect& r : rects) {
    size_t at = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
      ImDrawList& list = *data.CmdLists[l];
      if (&list == background) {
        // Only the elements that meet the rectangle, neighbours in one command.
        part.resize(0);
        for (const Span& span : _spans) {
          if (!span.Rect.Meets(r)) continue;
          const ImDrawCmd& from = whole[span.Command];
          const PixelRect s = BackendScissor(from.ClipRect, data, fbHeight).Intersect(r);
          if (s.Empty()) continue;
          ImDrawCmd* last = part.Size > 0 ? &part.back() : nullptr;
          // Extends the previous command when this span follows it directly with the same state:
          // spans at 0 and 6 with 6 indices each become one command of 12. A skipped span leaves a
          // gap in the indices and so starts a new command.
          if (last && last->IdxOffset + last->ElemCount == span.FirstIndex && last->TextureId == from.TextureId &&
              last->VtxOffset == from.VtxOffset && last->UserCallback == nullptr &&
              std::memcmp(&last->ClipRect, &from.ClipRect, sizeof(ImVec4)) == 0) {
            last->ElemCount += span.Indices;
            continue;
          }
          ImDrawCmd cmd = from;
          cmd.IdxOffset = span.FirstIndex;
          cmd.ElemCount = span.Indices;
          part.push_back(cmd);
        }
        // Clips are narrowed below, after merging (which compares the original clips).
        for (ImDrawCmd& cmd : part)
          cmd.ClipRect = ClipFor(BackendScissor(cmd.ClipRect, data, fbHeight).Intersect(r), data, fbHeight);
        // From here until the swap after rendering, the list holds the partial commands and `part`
        // the full ones.
        list.CmdBuffer.swap(part);
        // Steps over the background's own clips, so the next list reads the right ones.
        at += static_cast<size_t>(whole.Size);
        continue;
      }
      for (ImDrawCmd& cmd : list.CmdBuffer) {
        const PixelRect s = BackendScissor(_clips[at++], data, fbHeight).Intersect(r);
        // A command outside the rectangle stays in the list, which keeps `at` in step, but its
        // clip has no area and the backend skips it.
        cmd.ClipRect = s.Empty() ? ImVec4(0.f, 0.f, 0.f, 0.f) : ClipFor(s, data, fbHeight);
      }
    }
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    // The full commands must be back before the next rectangle and before the final loop, which
    // matches clips to commands by position.
    if (background) background->CmdBuffer.swap(part);
  }
  size_t at = 0;
  for (int l = 0; l < data.CmdListsCount; ++l)
    for (ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer) cmd.ClipRect = _clips[at++];
}

}  // namespace mf
