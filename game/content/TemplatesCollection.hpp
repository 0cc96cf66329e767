#pragma once
#include <glm/vec4.hpp>
#include <string>

namespace mf {

class ContentDatabase;
class JsonReader;
class SpriteData;

// Templates, and the goal visuals of goals that have no coin kind (ice, locks, barrels).
class TemplatesCollection {
public:
  // read by no operation; slots are placed by the level design
  const std::string& FieldSlotTemplate() const { return _fieldSlotTemplate; }
  // the flying goal icon
  const std::string& UIGoalInWorldIcon() const { return _uIGoalInWorldIcon; }
  // the coin booster's coin
  const std::string& BoosterCoinTemplate() const { return _boosterCoinTemplate; }
  const SpriteData* IceGoalSprite() const { return _iceGoalSprite; }
  const glm::vec4& IceGoalTrailColor() const { return _iceGoalTrailColor; }
  const SpriteData* LockedGoalSprite() const { return _lockedGoalSprite; }
  const glm::vec4& LockedGoalTrailColor() const { return _lockedGoalTrailColor; }
  const SpriteData* BarrelGoalSprite() const { return _barrelGoalSprite; }
  const glm::vec4& BarrelGoalTrailColor() const { return _barrelGoalTrailColor; }

  static TemplatesCollection FromJson(const JsonReader& r, ContentDatabase& db);

private:
  std::string _fieldSlotTemplate = {};
  std::string _uIGoalInWorldIcon;
  std::string _boosterCoinTemplate;
  const SpriteData* _iceGoalSprite = nullptr;
  glm::vec4 _iceGoalTrailColor = glm::vec4(1.f);
  const SpriteData* _lockedGoalSprite = nullptr;
  glm::vec4 _lockedGoalTrailColor = glm::vec4(1.f);
  const SpriteData* _barrelGoalSprite = nullptr;
  glm::vec4 _barrelGoalTrailColor = glm::vec4(1.f);
};

}  // namespace mf
