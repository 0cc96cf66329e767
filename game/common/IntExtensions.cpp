/*
 * Fills a vector with consecutive integers.
 */
#include "game/common/IntExtensions.hpp"

namespace mf {

std::vector<int> IntExtensions::To(int from, int count) {
  std::vector<int> out;
  // Also keeps a negative count from becoming a huge size in reserve.
  if (count <= 0) return out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(from + i);
  return out;
}

}  // namespace mf
