#include "engine/render/RenderLog.hpp"

#include <mutex>
#include <set>

#include "engine/platform/Log.hpp"

namespace mf {

void RenderWarning(const std::string& message) {
  // A fault that repeats every frame (a broken shader, a missing glyph) is told once.
  static std::mutex lock;
  static std::set<std::string> seen;
  {
    std::lock_guard guard(lock);
    if (!seen.insert(message).second) return;
  }
  Log::Warning("render: {}", message);
}

}  // namespace mf
