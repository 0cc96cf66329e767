/*
 * Gives the level acts their common ground: the field of the level they sit on, a test for play,
 * and random picks.
 */
#include "game/tutorial/TutorialAct.hpp"

#include <random>

#include "engine/core/GameObject.hpp"
#include "game/field/PlayingField.hpp"
#include "game/flow/Level.hpp"
#include "game/uikit/UIManager.hpp"

namespace mf {

namespace {
std::mt19937& Picks() {
  // The fixed seed gives the same sequence in each run unless SeedPicks changes it.
  static std::mt19937 generator(0x6d696e74u);
  return generator;
}
}  // namespace

size_t TutorialAct::PickIndex(size_t count) {
  // Both bounds are inclusive, hence count - 1, which would wrap for a count of 0.
  std::uniform_int_distribution<size_t> pick(0, count - 1);
  return pick(Picks());
}

void TutorialAct::SeedPicks(uint32_t seed) { Picks().seed(seed); }

void TutorialAct::SetLayer(GameObject* layer) { _layer = layer; }

PlayingField* TutorialAct::Field() const {
  const Level* level = Owner().GetComponent<Level>();
  return level ? level->Field() : nullptr;
}

bool TutorialAct::InPlay() const {
  const PlayingField* field = Field();
  const UIManager* ui = UIManager::Instance.Get();
  return field && !field->HasWon() && (!ui || ui->CurrentState() == UIState::ActionPhase);
}

}  // namespace mf
