#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "game/content/CoinType.hpp"
#include "game/content/ObstacleType.hpp"

namespace mf {

class ContentDatabase;
class JsonReader;
class SoundProfile;
class SpriteData;

// One kind of coin, loaded from coins/<Id>.json and shared read-only for the whole run.
// Kinds are compared by identity: every reference to "Coin 8" resolves to the same record,
// so `a == b` on `const CoinData*` is the kind comparison the rules and goals use.
class CoinData {
public:
  // The file name under coins/ without extension ("Coin 8"); the id levels refer to.
  const std::string& Id() const { return _id; }

  CoinType Type() const { return _type; }
  // Name of the coin piece template (a builder registered in code, see engine/core/Templates).
  const std::string& Template() const { return _template; }
  const SpriteData* GoalSprite() const { return _goalSprite; }
  const glm::vec4& GoalTrailColor() const { return _goalTrailColor; }
  // Starting health of a Breakable coin (at least 1 for those; 0 for other kinds).
  int32_t Health() const { return _health; }
  mf::ObstacleType ObstacleType() const { return _obstacleType; }
  // Material id (materials/Materials.json, see ContentDatabase::Material) for the coin's
  // mesh; empty when not set (the mesh keeps its own).
  const std::string& Material() const { return _material; }
  const glm::vec4& TextColor() const { return _textColor; }
  const glm::vec4& DenominationColorForGoal() const { return _denominationColorForGoal; }
  const glm::vec4& GoalSpriteColor() const { return _goalSpriteColor; }
  // Stored value; merges match on it. The shown number is DisplayedDenomination().
  int32_t Denomination() const { return _denomination; }
  int32_t RewardPerCoin() const { return _rewardPerCoin; }
  int32_t NeededForEvolution() const { return _neededForEvolution; }
  // Never null for Mergeable kinds (checked at load); null for unique kinds without one.
  const CoinData* EvolveTo() const { return _evolveTo; }
  // Null when the kind evolves silently.
  const SoundProfile* EvolveSoundProfile() const { return _evolveSoundProfile; }

  bool IsUnique() const { return _type != CoinType::Mergeable; }

private:
  friend class ContentDatabase;
  // Fills the record from its file; references resolve through the database.
  void Read(const JsonReader& r, ContentDatabase& db);

  std::string _id;
  CoinType _type = CoinType::Mergeable;
  std::string _template;
  const SpriteData* _goalSprite = nullptr;
  glm::vec4 _goalTrailColor{1.f};
  int32_t _health = 0;
  mf::ObstacleType _obstacleType = mf::ObstacleType::Wood;
  std::string _material;
  glm::vec4 _textColor{1.f};
  glm::vec4 _denominationColorForGoal{1.f};
  glm::vec4 _goalSpriteColor{1.f};
  int32_t _denomination = 0;
  int32_t _rewardPerCoin = 0;
  int32_t _neededForEvolution = 0;
  const CoinData* _evolveTo = nullptr;
  const SoundProfile* _evolveSoundProfile = nullptr;
};

// The number shown on a coin and in the goals panel: Denomination + LoopCycle x
// CoinIncrementEachLoop. Rules always compare the stored Denomination instead.
int32_t DisplayedDenomination(int32_t denomination, int32_t loopCycle, int32_t coinIncrementEachLoop);
int32_t DisplayedDenomination(const CoinData& coin, int32_t loopCycle, int32_t coinIncrementEachLoop);

}  // namespace mf
