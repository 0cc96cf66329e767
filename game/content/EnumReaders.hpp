#pragma once
#include <string_view>

#include "engine/tween/Ease.hpp"
#include "game/content/BoosterType.hpp"
#include "game/content/CoinType.hpp"
#include "game/content/GoalType.hpp"
#include "game/content/LevelType.hpp"
#include "game/content/ObstacleType.hpp"

namespace mf {

class JsonReader;

// Content files name enumeration values ("Breakable", "InOutSine"); the error of a wrong
// name lists the valid ones.
void ReadJson(const JsonReader& r, CoinType& out);
void ReadJson(const JsonReader& r, ObstacleType& out);
void ReadJson(const JsonReader& r, GoalType& out);
void ReadJson(const JsonReader& r, LevelType& out);
void ReadJson(const JsonReader& r, BoosterType& out);
void ReadJson(const JsonReader& r, Ease& out);

std::string_view Name(CoinType value);
std::string_view Name(ObstacleType value);
std::string_view Name(GoalType value);
std::string_view Name(LevelType value);
std::string_view Name(BoosterType value);

}  // namespace mf
