/*
 * Joins file, pointer and expectation into the exception's message and keeps each part for the
 * getters.
 */
#include "engine/platform/ContentError.hpp"

namespace mf {

// The base is initialised first, so Format reads the strings before they are moved from.
ContentError::ContentError(std::string file, std::string pointer, std::string expected)
    : std::runtime_error(Format(file, pointer, expected)),
      _file(std::move(file)),
      _pointer(std::move(pointer)),
      _expected(std::move(expected)) {}

std::string ContentError::Format(const std::string& file, const std::string& pointer, const std::string& expected) {
  return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + expected;
}

}  // namespace mf
