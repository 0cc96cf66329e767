/*
 * Fills a centred row with a level's open goals, each an icon above a count such as 3/10. ShowFor
 * empties the row and rebuilds it on every call, then turns the owner on or off depending on
 * whether a goal is open. Create makes the title and the row it works on; without a row ShowFor
 * returns at once.
 */
#include "game/ui/UIMissedGoals.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/PlayerProgressManager.hpp"
#include "game/localization/LocalizeTextComponent.hpp"
#include "game/ui/UIGoalInWorldIcon.hpp"

namespace mf {

namespace {
constexpr float EntryWidth = 190.f;
constexpr float IconSize = 120.f;

// Both anchors sit at the parent's centre, so positions are offsets from there and y grows
// upwards.
GameObject& Place(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
  GameObject& go = parent.GetWorld().Create(name, &parent.GetTransform());
  RectTransform& rect = RectTransform::Of(go);
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return go;
}
}  // namespace

void UIMissedGoals::ShowFor(const Level* level) {
  GameObject* rowObject = _row.Get();
  if (!rowObject) return;
  GameObject& row = *rowObject;
  // The list is copied so that destroying the children cannot disturb the loop over it.
  const std::vector<Transform*> old = row.GetTransform().Children();
  for (Transform* child : old) row.GetWorld().Destroy(&child->Owner());
  _shown = 0;
  if (!level) {
    Owner().SetActive(false);
    return;
  }
  // The open goals are gathered before any entry is built, because centring the row needs their
  // number.
  std::vector<const LevelGoal*> open;
  for (const LevelGoal& goal : level->Goals())
    if (level->IsGoalOpen(goal)) open.push_back(&goal);
  // Title and row are both children of the owner, so they appear and vanish together.
  Owner().SetActive(!open.empty());
  // The first entry's x, chosen so that the row is centred on zero: three entries give -0.5 * 190
  // * 2 = -190, and they stand at -190, 0 and 190.
  const float first = -0.5f * EntryWidth * static_cast<float>(open.size() - 1);
  for (const LevelGoal* goal : open) {
    // Until the loop ends, _shown serves as the index of the entry being placed.
    GameObject& entry = Place(row, "Missed", {first + EntryWidth * static_cast<float>(_shown), 0.f}, {EntryWidth, 200.f});
    GameObject& iconGo = Place(entry, "Icon", {0.f, 30.f}, {IconSize, IconSize});
    auto& image = iconGo.AddComponent<Image>();
    image.SetRaycastTarget(false);
    auto& icon = iconGo.AddComponent<UIGoalInWorldIcon>();
    icon.SetImage(&image);
    icon.Initialize(*goal);
    if (goal->Type == GoalType::Evolution && goal->EvolutionTarget) {
      // The coin to make carries its number, as in the goals panel.
      const CoinData& target = *goal->EvolutionTarget;
      // Either source may be absent: without progress the loop cycle counts as 0, and without
      // settings a default GameplaySettings supplies the increment.
      const PlayerProgressManager* progress = PlayerProgressManager::Instance.Get();
      const SettingsFacade* settings = SettingsFacade::Instance();
      const int32_t increment = (settings ? settings->GameplaySettings() : GameplaySettings()).CoinIncrementEachLoop();
      auto& number = Place(iconGo, "Denomination", {0.f, 0.f}, {IconSize, IconSize}).AddComponent<Label>();
      number.SetText(std::to_string(DisplayedDenomination(target, progress ? progress->LoopCycle() : 0, increment)));
      number.SetFont("Bold");
      number.SetFontSize(IconSize * 0.4f);
      number.SetColor(target.TextColor());
    }
    GameObject& countGo = Place(entry, "Count", {0.f, -70.f}, {EntryWidth, 60.f});
    auto& count = countGo.AddComponent<Label>();
    count.SetText(fmt::format("{}/{}", level->GoalProgress(*goal), goal->Amount()));
    count.SetFontSize(52.f);
    count.SetColor({1.f, 0.62f, 0.55f, 1.f});
    count.SetOutline({true, {0.2f, 0.04f, 0.06f, 1.f}, 3.f});
    ++_shown;
  }
}

UIMissedGoals& UIMissedGoals::Create(GameObject& parent) {
  GameObject& root = Place(parent, "MissedGoals", {0.f, -20.f}, {900.f, 340.f});
  GameObject& titleGo = Place(root, "Title", {0.f, 150.f}, {900.f, 80.f});
  auto& title = titleGo.AddComponent<Label>();
  title.SetFontSize(56.f);
  title.SetColor({1.f, 0.9f, 0.85f, 1.f});
  auto& text = titleGo.AddComponent<LocalizeTextComponent>();
  text.SetUiLabel(&title);
  text.SetTerm("Goals Missed");
  text.UpdateText();
  GameObject& rowGo = Place(root, "Row", {0.f, -30.f}, {900.f, 220.f});
  auto& missed = root.AddComponent<UIMissedGoals>();
  // There is no setter for the row, so a component added by other means has none to fill.
  missed._row = &rowGo;
  return missed;
}

}  // namespace mf
