// The cascade refill as the rules decide it: stacks fall into emptied slots, empty slots are
// filled and drop in from the top, escapable coins on the lowest reachable row leave.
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
#include "game/field/FieldRules.hpp"
#include "game/field/FieldSlot.hpp"
#include "game/field/GameRandom.hpp"
#include "game/field/PlayingField.hpp"
#include "game/field/CoinPool.hpp"
#include "game/rules/FieldQueries.hpp"
#include "game/rules/FieldSettling.hpp"

namespace mf {

bool PlayingField::HasMovableCoin(GridCoords coords) const {
  return FieldQueries::HasMovableCoin(RulesState(), coords);
}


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

  // The rules make the pass (falls, escapes marked, empty slots filled); the field plays it.
  FieldState state = RulesState();
  GameRandom random;
  TurnResult result;
  FieldSettling::CascadeRefillField(state, random, &result);
  const FieldRules& rules = Rules();

  // A. Falls: whole stacks move at once and slide into place from the start of the pass.
  struct Escape {
    GridCoords At;
    bool Doomed;  // counted in _willDestroyCoins from the moment it was marked
  };
  std::vector<Escape> toEscape;
  std::vector<GridCoords> doomed;
  std::vector<GridCoords> refilled;
  bool anyFall = false;
  const int rows = _design.Rows;
  for (const TurnStep& step : result.Steps) {
    switch (step.Kind) {
      case TurnStepKind::Fell: {
        CoinStack moved = std::move(StackOf(step.From));
        StackOf(step.From) = CoinStack();
        FieldSlot* slot = SlotAt(step.At);
        for (auto& coinRef : moved) {
          Coin* coin = coinRef.Get();
          if (!coin) continue;
          Transform& t = coin->GetTransform();
          t.SetParent(&slot->GetTransform(), true);
          const glm::vec3 local = t.LocalPosition();
          pass.Insert(0.f, Tweens::LocalMove(t, {0.f, local.y, 0.f}, movement.MoveExistingAfterStackDuration())
                               .SetEase(movement.MoveExistingAfterStackEase()));
        }
        StackOf(step.At) = std::move(moved);
        anyFall = true;
        break;
      }
      case TurnStepKind::GoalTrailSent:
        doomed.push_back(step.At);  // an escape marked while its goal is open
        break;
      case TurnStepKind::Refilled:
        StackOf(step.At);
        refilled.push_back(step.At);
        break;
      case TurnStepKind::Spawned:
        if (Coin* coin = PlaceCoinObject(step.At, rules.DataOf(step.Coin))) coin->Hide();
        break;
      case TurnStepKind::Escaped:
        toEscape.push_back({step.At, std::find(doomed.begin(), doomed.end(), step.At) != doomed.end()});
        break;
      default:
        break;
    }
  }
  AdoptRulesCounts(state);
  const float fallsEnd = anyFall ? movement.MoveExistingAfterStackDuration() : 0.f;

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
        CoinPool::Release(*p);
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
