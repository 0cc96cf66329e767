/*
 * Gives a coin piece its face, material, mesh and health from a CoinData, plays its clips and
 * returns it to its built state for another use. Initialize stores the data pointer that Damage,
 * ShowHealth and the escapable calls later read to decide what applies. Parts are references that
 * may be empty, so they are checked before use, and a missing clip player gives a length of 0
 * instead of failing. The evolution clip calls back through OnClipEvent to run the action stored
 * when it started.
 */
#include "game/field/Coin.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Random.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/common/IEnumerableExtensions.hpp"
#include "game/common/ListExtensions.hpp"
#include "game/content/CoinData.hpp"
#include "game/content/GameplaySettings.hpp"
#include "game/content/SettingsFacade.hpp"
#include "game/field/CoinLook.hpp"
#include "game/field/CoinPool.hpp"
#include "game/field/PieceSnapshot.hpp"

namespace mf {

namespace {
int CoinIncrementEachLoop() {
  const SettingsFacade* facade = SettingsFacade::Instance();
  return facade ? facade->GameplaySettings().CoinIncrementEachLoop() : 20;
}
}  // namespace

// Defined here because the header only forward-declares PieceSnapshot, and destroying the
// unique_ptr member needs the complete type.
Coin::Coin() = default;
Coin::~Coin() = default;

// [SECTION] Reuse

void Coin::KeepForReuse(CoinPool* pool, std::unique_ptr<PieceSnapshot> asBuilt, std::string templateName) {
  _pool = pool;
  _asBuilt = std::move(asBuilt);
  _templateName = std::move(templateName);
}

bool Coin::ResetForReuse() {
  // Fails before any field is changed. A coin that never went through KeepForReuse has no snapshot
  // and ends here too.
  if (!_asBuilt || !_asBuilt->Restore(Owner())) return false;
  auto follow = [](auto& ref) { ref.Follow(); };
  follow(_parts.Body);
  follow(_parts.Visual);
  follow(_parts.Text);
  follow(_parts.HealthText);
  follow(_parts.HealthBadge);
  follow(_parts.Animation);
  follow(_parts.VfxSpawnLocation);
  for (auto& spot : _parts.VfxSparkSpawnLocations) follow(spot);
  for (auto& visual : _parts.UniqueCoinsVisuals) {
    follow(visual.Visual);
    follow(visual.Escapable);
    // The animator caches a reference of its own that the calls above do not reach, so it has to
    // look its controller up again.
    if (EscapableCoinAnimator* animator = visual.Escapable.Get()) animator->Rebind();
  }
  // Clears what belonged to the last coin, including an evolution action that never ran.
  // _numberSize is kept on purpose of scale: it is the full size that later numbers shrink from.
  _coinData = nullptr;
  _currentHealth = 0;
  _displayedNumber = 0;
  _onMiddleFlipAction = {};
  return true;
}

// [SECTION] Identity

const Coin::Parts::UniqueVisual* Coin::VisualFor(const CoinData* data) const {
  if (!data) return nullptr;
  // Two passes make an exact id win over a type-wide entry wherever the two stand in the list.
  for (const auto& visual : _parts.UniqueCoinsVisuals)
    if (!visual.DataId.empty() && visual.DataId == data->Id()) return &visual;
  for (const auto& visual : _parts.UniqueCoinsVisuals)
    if (visual.DataId.empty() && visual.Type == data->Type()) return &visual;
  return nullptr;
}

void Coin::Initialize(const CoinData* data) {
  if (!data) return;
  GameObject* body = _parts.Body.Get();
  MeshRenderer* bodyRenderer = body ? body->GetComponent<MeshRenderer>() : nullptr;
  if (bodyRenderer) {
    // A material named by the data wins over the denomination colour. A coin of another type that
    // names none keeps the material the body already has.
    if (!data->Material().empty())
      bodyRenderer->SetMaterial(CoinLook::MaterialNamed(data->Material()));
    else if (data->Type() == CoinType::Mergeable)
      bodyRenderer->SetMaterial(CoinLook::ForDenomination(data->Denomination()));
    if (data->Type() == CoinType::Mergeable) bodyRenderer->SetMesh(CoinLook::BodyMesh(CoinLook::OutlineFor(data)));
  }
  _displayedNumber = DisplayedDenomination(*data, LoopCycle, CoinIncrementEachLoop());
  if (TextMesh* text = _parts.Text.Get()) {
    text->SetEnabled(data->Type() == CoinType::Mergeable);
    const std::string number = std::to_string(_displayedNumber);
    text->SetText(number);
    text->Color = data->TextColor();
    // Long numbers shrink to stay on the face, whose width holds about two and a half digits.
    if (_numberSize <= 0.f) _numberSize = text->GetSize();
    // One or two digits keep full size, since 2.5 / 2 is capped at 1; three digits scale to about
    // 0.83 and four to 0.625. The base size is read once, so initializing the piece again does not
    // shrink an already shrunken number.
    const float digits = static_cast<float>(number.size());
    text->SetSize(_numberSize * std::min(1.f, 2.5f / std::max(digits, 1.f)));
  }
  // Must be set before ShowHealth, which reads the type from it. For a mergeable coin, this call
  // is what hides a health label left showing.
  _coinData = data;
  ShowHealth();
  if (data->Type() == CoinType::Mergeable) return;
  // A piece without a special visual for this kind keeps its plain body and no number.
  const Parts::UniqueVisual* visual = VisualFor(data);
  // Health is set before the early return below, so a breakable coin without a special visual can
  // still be damaged. ShowHealth then runs again because the first call saw the old health.
  if (data->Type() == CoinType::Breakable) _currentHealth = data->Health();
  ShowHealth();
  if (!visual || !visual->Visual) return;
  // The plain body is switched off only once a replacement is known to exist, so the coin is not
  // left without a shape.
  if (body) body->SetActive(false);
  visual->Visual->SetActive(true);
  if (MeshRenderer* renderer = visual->Visual->GetComponent<MeshRenderer>(); renderer && !data->Material().empty())
    renderer->SetMaterial(CoinLook::MaterialNamed(data->Material()));
}

// With health 3, the hits leave 2, 1 and 0, and the third returns true. Health is not clamped at
// 0, so a further hit returns true again; callers should act on the first.
bool Coin::Damage() {
  if (!_coinData || _coinData->Type() != CoinType::Breakable) return false;
  --_currentHealth;
  ShowHealth();
  return _currentHealth <= 0;
}

void Coin::ShowHealth() {
  TextMesh* health = _parts.HealthText.Get();
  if (!health) return;
  // Zero health counts as not breakable here, so the label and its badge vanish with the last hit.
  const bool breakable = _coinData && _coinData->Type() == CoinType::Breakable && _currentHealth > 0;
  health->SetEnabled(breakable);
  if (GameObject* badge = _parts.HealthBadge.Get()) badge->SetActive(breakable);
  if (breakable) health->SetText(std::to_string(_currentHealth));
}

// [SECTION] Presentation

void Coin::Show() {
  if (GameObject* visual = _parts.Visual.Get()) visual->SetActive(true);
}

void Coin::Hide() {
  if (GameObject* visual = _parts.Visual.Get()) visual->SetActive(false);
}

// A piece with no Visual part cannot be hidden, so it counts as visible.
bool Coin::Visible() const {
  GameObject* visual = _parts.Visual.Get();
  return !visual || visual->ActiveSelf();
}

// The returned length is what callers wait for; without a clip player it is 0 and there is nothing
// to wait for.
float Coin::Play(const std::string& clip) {
  ClipPlayer* player = _parts.Animation.Get();
  if (!player) return 0.f;
  player->Play(clip);
  return player->ClipLength(clip);
}

float Coin::Length(const std::string& clip) const {
  const ClipPlayer* player = _parts.Animation.Get();
  return player ? player->ClipLength(clip) : 0.f;
}

void Coin::BounceOnAppear() { Play(_clips.SpawnBounce); }
void Coin::AnimateSpawn() { Play(_clips.SpawnAnimation); }
float Coin::SpawnAnimationLength() const { return Length(_clips.SpawnAnimation); }
void Coin::AnimateConsumption() { Play(_clips.Consumption); }
float Coin::ConsumptionAnimationLength() const { return Length(_clips.Consumption); }
void Coin::AnimateDestructionByHammer() { Play(_clips.DestroyedByHammer); }
float Coin::AnimateJumpBeforeConsumption() { return Play(_clips.JumpBeforeConsumption); }
float Coin::AnimateIdleJump() {
  const float length = Play(_clips.IdleJump);
  // A hint while nobody plays: the window may draw it at its idle rate.
  if (ClipPlayer* player = _parts.Animation.Get()) player->SetAmbient(true);
  return length;
}
float Coin::IdleJumpLength() const { return Length(_clips.IdleJump); }
void Coin::AnimateVictory() { Play(_clips.Victory); }

float Coin::ReactOnTap() {
  // Leaves before the random pick, which needs at least one clip to choose from.
  if (_clips.Tap.empty()) return 0.f;
  return Play(ListExtensions::Random(_clips.Tap));
}

float Coin::AnimateCoinEvolution(std::function<void()> onMiddleFlipAction) {
  // Stored before the clip starts, so its middle-frame event finds the action. An earlier action
  // that has not run yet is replaced and lost.
  _onMiddleFlipAction = std::move(onMiddleFlipAction);
  return Play(_clips.Evolution);
}

void Coin::OnMiddleFlip() {
  // The member is emptied before the call, so the action runs at most once even if the event
  // repeats, and an action that starts another evolution can store a new one without it being
  // wiped afterwards.
  if (auto action = std::exchange(_onMiddleFlipAction, {})) action();
}

void Coin::OnClipEvent(std::string_view method) {
  if (method == "OnMiddleFlip") OnMiddleFlip();
}

void Coin::DestroyAsEscapable() {
  // The visual is found from the current data, so this must run while the coin still holds the
  // data it was initialized with; null data finds none.
  const Parts::UniqueVisual* visual = VisualFor(_coinData);
  if (visual)
    if (EscapableCoinAnimator* animator = visual->Escapable.Get()) animator->Destroy();
}

float Coin::EscapableDestroyAnimationLength() const {
  const Parts::UniqueVisual* visual = VisualFor(_coinData);
  const EscapableCoinAnimator* animator = visual ? visual->Escapable.Get() : nullptr;
  return animator ? animator->DestroyLength() : 0.f;
}

glm::vec3 Coin::VfxSpawnPosition() const {
  // Falls back to the coin's own position when the spawn point is missing.
  if (GameObject* point = _parts.VfxSpawnLocation.Get()) return point->GetTransform().Position();
  return GetTransform().Position();
}

std::vector<glm::vec3> Coin::RandomizedVfxSparkSpawnPositions() const {
  // Spots whose object is gone are left out, so the result can be shorter than the list of parts,
  // or empty.
  std::vector<glm::vec3> spots;
  for (const auto& spot : _parts.VfxSparkSpawnLocations)
    if (GameObject* go = spot.Get()) spots.push_back(go->GetTransform().Position());
  return IEnumerableExtensions::Shuffle(spots);
}

}  // namespace mf
