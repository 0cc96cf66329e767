/*
 * Converts enumeration values to and from the names used in content files. Each enum with a table
 * here uses it in both directions, so a name that reads as a value is also the one printed for it.
 * Easing names have no table here and go through ParseEase instead.
 */
#include "game/content/EnumReaders.hpp"

#include <array>
#include <string>
#include <utility>

#include "engine/platform/JsonReader.hpp"

namespace mf {

namespace {

template <class E, size_t N>
E ReadNamed(const JsonReader& r, const std::array<std::pair<std::string_view, E>, N>& names) {
  return r.Enum<E>(names);
}

// Returns a view of a string literal in the table, so it stays valid for the whole run. A value
// without a row gives "?" and not an error.
template <class E, size_t N>
std::string_view NameOf(E value, const std::array<std::pair<std::string_view, E>, N>& names) {
  for (auto& [name, v] : names)
    if (v == value) return name;
  return "?";
}

// The array size has to match the rows in each of these tables. One row too many does not compile,
// but one too few leaves an entry with an empty name and the enum's zero value. A new enumerator
// needs a row here to be readable and to print as something other than "?".
constexpr std::array<std::pair<std::string_view, CoinType>, 3> CoinTypes{{
    {"Mergeable", CoinType::Mergeable},
    {"Breakable", CoinType::Breakable},
    {"Escapable", CoinType::Escapable},
}};
constexpr std::array<std::pair<std::string_view, ObstacleType>, 5> ObstacleTypes{{
    {"Ice", ObstacleType::Ice},
    {"Lock", ObstacleType::Lock},
    {"Barrel", ObstacleType::Barrel},
    {"Wood", ObstacleType::Wood},
    {"Crystal", ObstacleType::Crystal},
}};
constexpr std::array<std::pair<std::string_view, GoalType>, 5> GoalTypes{{
    {"Evolution", GoalType::Evolution},
    {"IceDestruction", GoalType::IceDestruction},
    {"UniqueCoinDestruction", GoalType::UniqueCoinDestruction},
    {"LockDestruction", GoalType::LockDestruction},
    {"BarrelDestruction", GoalType::BarrelDestruction},
}};
constexpr std::array<std::pair<std::string_view, LevelType>, 5> LevelTypes{{
    {"None", LevelType::None},
    {"Tutorial", LevelType::Tutorial},
    {"Common", LevelType::Common},
    {"Bonus", LevelType::Bonus},
    {"Boss", LevelType::Boss},
}};
constexpr std::array<std::pair<std::string_view, BoosterType>, 4> BoosterTypes{{
    {"None", BoosterType::None},
    {"Booster_1", BoosterType::Booster_1},
    {"Booster_2", BoosterType::Booster_2},
    {"Booster_3", BoosterType::Booster_3},
}};

}  // namespace

void ReadJson(const JsonReader& r, CoinType& out) { out = ReadNamed(r, CoinTypes); }
void ReadJson(const JsonReader& r, ObstacleType& out) { out = ReadNamed(r, ObstacleTypes); }
void ReadJson(const JsonReader& r, GoalType& out) { out = ReadNamed(r, GoalTypes); }
void ReadJson(const JsonReader& r, LevelType& out) { out = ReadNamed(r, LevelTypes); }
void ReadJson(const JsonReader& r, BoosterType& out) { out = ReadNamed(r, BoosterTypes); }

void ReadJson(const JsonReader& r, Ease& out) {
  // The string test comes first because get<std::string>() throws the JSON library's own type
  // error on other values, which would bypass the message below.
  auto ease = r.IsString() ? ParseEase(r.Json().get<std::string>()) : std::nullopt;
  if (!ease) {
    std::string found = r.IsString() ? " (found \"" + r.Json().get<std::string>() + "\")" : "";
    // An unknown string such as "Foo" is quoted in the message, while a non-string adds nothing.
    // Fail must not return, since the dereference below needs a value.
    r.Fail("an easing name such as Linear, InOutSine or OutBack" + found);
  }
  out = *ease;
}

std::string_view Name(CoinType value) { return NameOf(value, CoinTypes); }
std::string_view Name(ObstacleType value) { return NameOf(value, ObstacleTypes); }
std::string_view Name(GoalType value) { return NameOf(value, GoalTypes); }
std::string_view Name(LevelType value) { return NameOf(value, LevelTypes); }
std::string_view Name(BoosterType value) { return NameOf(value, BoosterTypes); }

}  // namespace mf
