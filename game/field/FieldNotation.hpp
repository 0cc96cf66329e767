#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/field/FieldPicture.hpp"

namespace mf {

// A compact text form of a small field, so that tests and scenario files read like
// pictures. One line per row, the top row first and row 0 last; cells are separated by
// spaces or '|' ('/' also ends a row, for one-line pictures). A cell is one of:
//   #            a void slot
//   I2 L5 B      ice with 2 stages, a lock with 5 health, a barrel; joined with '+'
//                when a slot carries several (L3+I2)
//   _            an open slot with an empty stack
//   .            an open slot without a stack
//   4,4,8        a stack of coin kinds by id, bottom first (any ids but the obstacle forms)
// Odd rows may be indented to show the offset; indentation carries no meaning.
class FieldNotation {
public:
  // Parses a picture. On bad text returns nothing and says where in `error`.
  static std::optional<FieldPicture> Parse(std::string_view text, std::string* error = nullptr);
  // Writes a picture back in a normalised, aligned form.
  static std::string Write(const FieldPicture& picture);
  // Parse then write: lets a test compare fields whatever the spacing of its literal.
  static std::string Normalize(std::string_view text);
};

}  // namespace mf
