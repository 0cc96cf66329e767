#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace mf {

// Where the world around the levels (loading, bending, the road, the camera) reports what
// it did, for the program's trace; silent until the program connects a sink.
struct WorldTrace {
  static inline std::function<void(std::string_view kind, const nlohmann::json& fields)> Sink;
  static void Event(std::string_view kind, const nlohmann::json& fields = nullptr) {
    if (Sink) Sink(kind, fields);
  }
};

}  // namespace mf
