/*
 * Builds the what() text in the constructor, where an empty pointer shows as "/".
 */
#include "engine/tween/JsonReadError.hpp"

namespace mf {

JsonReadError::JsonReadError(std::string pointer, std::string expected)
    : std::runtime_error((pointer.empty() ? std::string("/") : pointer) + ": " + expected),
      _pointer(std::move(pointer)),
      _expected(std::move(expected)) {}

}  // namespace mf
