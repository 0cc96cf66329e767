#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace mf {

class Transform;

// The world matrices of one rendered frame, each transform composed once: the coins of a
// stack share their slot's matrix and the numbers their coin's, instead of every object
// walking its whole parent chain. Valid until Clear(), which the renderer calls per frame.
class WorldMatrices {
public:
  void Clear();
  glm::mat4 Of(const Transform& t);

  // T * R * S of the transform's local pose, built directly as an affine matrix.
  static glm::mat4 Local(const Transform& t);
  // a * b for affine matrices (last row 0, 0, 0, 1).
  static glm::mat4 Multiply(const glm::mat4& a, const glm::mat4& b);

private:
  struct Slot {
    const Transform* Key = nullptr;
    uint32_t Stamp = 0;
    uint32_t Index = 0;
  };
  Slot& Find(const Transform* key);
  void Grow();

  std::vector<Slot> _slots;  // open addressing, a power of two long
  std::vector<glm::mat4> _matrices;
  uint32_t _stamp = 1;
  size_t _used = 0;
};

}  // namespace mf
