// The cascade refill: stacks fall into emptied slots, empty slots are filled and drop in
// from the top, escapable coins on the lowest reachable row leave the field.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/WaitFor.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/JuiceSettings.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldEffects.hpp"
#include "game/field/FieldFeedback.hpp"
#include "game/field/FieldGoals.hpp"
#include "game/field/FieldJuice.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/PlayingField.hpp"

namespace mf {

bool PlayingField::HasMovableCoin(GridCoords coords) const {
  if (!_neighbours.Contains(coords) || !IsOpen(coords)) return false;
  const CoinStack* stack = StackAt(coords);
  if (!stack || stack->empty()) return false;
  if (stack->size() == 1) {
    // A breakable coin alone on its slot never falls.
    const Coin* only = stack->front().Get();
    if (only && only->Data() && only->Data()->Type() == CoinType::Breakable) return false;
  }
  return true;
}

namespace {
bool TopIsEscapable(const CoinStack* stack) {
  if (!stack || stack->empty()) return false;
  const Coin* top = stack->back().Get();
  return top && top->Data() && top->Data()->Type() == CoinType::Escapable;
}
}  // namespace

void PlayingField::InsertDropIn(Sequence& sequence, GridCoords coords, float start, float timePerRow) {
  FieldSlot* slot = SlotAt(coords);
  FieldSlot* topSlot = SlotAt({coords.x, _design.Rows - 1});
  const CoinStack* stack = StackAt(coords);
  if (!slot || !topSlot || !stack) return;
  const int rows = _design.Rows;
  for (const ObjectRef<Coin>& coinRef : *stack) {
    Coin* coin = coinRef.Get();
    if (!coin) continue;
    Transform& t = coin->GetTransform();
    const float height = t.LocalPosition().y;
    ObjectRef<Coin> held = coin;
    ObjectRef<FieldSlot> above = topSlot;
    sequence.InsertCallback(start, [held, above, height] {
      Coin* c = held.Get();
      FieldSlot* s = above.Get();
      if (!c || !s) return;
      c->GetTransform().SetPosition(s->GetTransform().Position() + glm::vec3(0.f, height, 0.f));
      c->Show();
      c->AnimateSpawn();
    });
    for (int j = 1; j <= rows - 1 - coords.y; ++j) {
      FieldSlot* via = SlotAt({coords.x, rows - 1 - j});
      if (!via) continue;
      const glm::vec3 to = via->GetTransform().Position() + glm::vec3(0.f, height, 0.f);
      sequence.Insert(start + timePerRow * static_cast<float>(j), Tweens::Move(t, to, timePerRow));
    }
    const float end = start + timePerRow * static_cast<float>(std::max(0, rows - coords.y));
    sequence.InsertCallback(rows - 1 - coords.y > 0 ? end : start, [held, height] {
      if (Coin* c = held.Get()) c->GetTransform().SetLocalPosition({0.f, height, 0.f});
    });
  }
}

Sequence PlayingField::CascadeRefillField(bool& requiresConsequentCascade) {
  const JuiceSettings& juice = FieldJuice();
  const auto& movement = juice.CommonCoinsMovement();
  requiresConsequentCascade = false;
  Sequence pass = Sequence::Create().SetLink(Owner());

  // A. Falls, bottom row first, so a gap climbs to the top of its column in one pass.
  struct Escape {
    GridCoords At;
    bool Doomed;  // counted in _willDestroyCoins from the moment it was marked
  };
  std::vector<Escape> toEscape;
  bool anyFall = false;
  const int rows = _design.Rows;
  const int columns = _design.Columns;
  for (int i = 0; i < rows; ++i) {
    for (int x = 0; x < columns; ++x) {
      const GridCoords target{x, i};
      if (!IsOpen(target)) continue;
      const CoinStack* here = StackAt(target);
      if (here && !here->empty()) continue;
      std::optional<GridCoords> source;
      for (int r = i + 1; r < rows && !source; ++r) {
        const GridCoords straight{x, r};
        if (HasMovableCoin(straight) && TopIsEscapable(StackAt(straight))) {
          source = straight;
        } else if ((r - i) % 2 != 0) {
          // Only escapable coins slide to the diagonal column.
          const GridCoords diagonal{i % 2 == 0 ? x - 1 : x + 1, r};
          if (HasMovableCoin(diagonal) && TopIsEscapable(StackAt(diagonal)))
            source = diagonal;
          else if (HasMovableCoin(straight))
            source = straight;
        } else if (HasMovableCoin(straight)) {
          source = straight;
        }
      }
      if (!source) continue;
      CoinStack moved = std::move(StackOf(*source));
      StackOf(*source) = CoinStack();
      FieldSlot* slot = SlotAt(target);
      for (auto& coinRef : moved) {
        Coin* coin = coinRef.Get();
        if (!coin) continue;
        Transform& t = coin->GetTransform();
        t.SetParent(&slot->GetTransform(), true);
        const glm::vec3 local = t.LocalPosition();
        pass.Insert(0.f, Tweens::LocalMove(t, {0.f, local.y, 0.f}, movement.MoveExistingAfterStackDuration())
                             .SetEase(movement.MoveExistingAfterStackEase()));
      }
      StackOf(target) = std::move(moved);
      anyFall = true;
      if (TopIsEscapable(StackAt(target)) && i == _lowestReachableRowIndex) {
        UpdateObstacles(ObstacleType::Crystal, false);
        // The coin is doomed now, not when its escape has played: the refill below must
        // not spawn another one for a goal this coin is about to meet.
        FieldGoals* level = GetLevel();
        const bool doomed = level && level->WillCompleteUniqueGoal(TopCoin(target)->Data());
        if (doomed) ++_willDestroyCoins;
        toEscape.push_back({target, doomed});
      }
    }
  }
  const float fallsEnd = anyFall ? movement.MoveExistingAfterStackDuration() : 0.f;

  // B. Refill the open slots left empty, column by column.
  std::vector<GridCoords> refilled;
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      const GridCoords c{x, y};
      if (!IsOpen(c)) continue;
      const CoinStack* stack = StackAt(c);
      if (!stack || stack->empty()) refilled.push_back(c);
    }
  const std::vector<bool> allowObstacles = ChooseObstacleSlots(refilled.size());
  for (size_t k = 0; k < refilled.size(); ++k) {
    FillSlot(refilled[k], allowObstacles[k]);
    for (auto& coin : StackOf(refilled[k]))
      if (Coin* piece = coin.Get()) piece->Hide();
  }

  // C. Drop-ins, a row at a time from the bottom.
  float dropsEnd = fallsEnd;
  {
    const float rowInterval = movement.IntervalBetweenCoinsSpawnsAfterMerge();
    const float perRow = movement.CoinTravelTimePerRowAfterMerge();
    int k = -1;
    int lastRow = -1;
    std::vector<GridCoords> byRow = refilled;
    std::stable_sort(byRow.begin(), byRow.end(), [](GridCoords a, GridCoords b) { return a.y < b.y; });
    for (GridCoords c : byRow) {
      if (c.y != lastRow) {
        ++k;
        lastRow = c.y;
      }
      const float start = fallsEnd + rowInterval * static_cast<float>(k);
      InsertDropIn(pass, c, start, perRow);
      const int moves = rows - 1 - c.y;
      dropsEnd = std::max(dropsEnd, moves > 0 ? start + perRow * static_cast<float>(moves + 1) : start);
    }
  }

  // D. Escapes, once the drop-ins have landed. The coin leaves its stack now, so that the
  // next pass refills the slot.
  if (!toEscape.empty()) {
    requiresConsequentCascade = true;
    const auto& unique = juice.UniqueCoins();
    for (const Escape& escape : toEscape) {
      const GridCoords c = escape.At;
      const bool doomed = escape.Doomed;
      CoinStack& stack = StackOf(c);
      ObjectRef<Coin> coin = stack.back();
      // Only the escaping coin leaves; it is alone unless a spawn configuration stacked it
      // on other coins, and those stay on their slot.
      stack.pop_back();
      Coin* piece = coin.Get();
      FieldSlot* slot = SlotAt(c);
      if (!piece || !slot) {
        if (doomed) --_willDestroyCoins;
        continue;
      }
      glm::vec3 to;
      if (c.y > 0 && SlotAt({c.x, c.y - 1})) {
        to = SlotAt({c.x, c.y - 1})->GetTransform().Position() + glm::vec3(0.f, _design.CoinYOffset, 0.f);
      } else {
        // Row 0 has no slot below: the coin leaves towards the player (the world's backward).
        to = slot->GetTransform().Position() + glm::vec3(0.f, _design.CoinYOffset, -unique.EscapableCoinDownOffset());
      }
      ObjectRef<PlayingField> self = this;
      ObjectRef<FieldSlot> slotRef = slot;
      pass.Insert(dropsEnd, Tweens::Move(piece->GetTransform(), to, unique.EscapableCoinOffsetDuration())
                                .SetEase(unique.EscapableCoinOffsetEase()));
      pass.InsertCallback(dropsEnd, [self, coin] {
        PlayingField* f = self.Get();
        Coin* p = coin.Get();
        if (!f || !p) return;
        p->DestroyAsEscapable();
        FieldFeedback::PlaySound(*f, FieldJuice().InteractionSounds().BreakUniqueCoinsSound());
      });
      pass.InsertCallback(dropsEnd + piece->EscapableDestroyAnimationLength(), [self, coin, slotRef, doomed] {
        PlayingField* f = self.Get();
        if (!f) return;
        Coin* p = coin.Get();
        FieldSlot* s = slotRef.Get();
        if (!p || !s) {
          if (doomed) --f->_willDestroyCoins;
          return;
        }
        const CoinData* kind = p->Data();
        FieldEffects::Spawn(FieldJuice().Vfxs().CrystalDestroyVfx(), p->VfxSpawnPosition(), &s->Owner());
        FieldGoals* level = f->GetLevel();
        const LevelGoal* goal = level ? level->WillCompleteUniqueGoal(kind) : nullptr;
        // The goal may have been met or opened since the coin was marked.
        if (doomed && !goal) --f->_willDestroyCoins;
        if (goal) {
          if (!doomed) ++f->_willDestroyCoins;
          f->StartGoalTrail(goal, p->VfxSpawnPosition(), s, [self, kind] {
            if (PlayingField* field = self.Get()) {
              --field->_willDestroyCoins;
              field->UniqueCoinDestroyedGoalEvent.Raise(kind);
            }
          });
        }
        f->GetWorld().Destroy(&p->Owner());
      });
    }
  }
  return pass;
}

Task PlayingField::SettleField() {
  bool requiresConsequentCascade = false;
  Sequence pass = CascadeRefillField(requiresConsequentCascade);
  while (requiresConsequentCascade) {
    co_await Delay(pass.Duration(), _cancellationToken);
    pass = CascadeRefillField(requiresConsequentCascade);
  }
  if (!HasClickableSlot()) {
    // No move left on the field: the move stays active while the reshuffle plays.
    Sequence shuffle = Reshuffle();
    co_await WaitFor(shuffle, _cancellationToken);
  }
  co_await WaitForGoalTrails();
}

Task PlayingField::CascadeRefill() {
  co_await SettleField();
  MoveFinishedEvent.Raise();
  _moveActive = false;
  _nextInactivityJumpTime = Now() + FieldJuice().CommonCoinsMovement().InactivityDurationBeforeCoinJump();
}

}  // namespace mf
