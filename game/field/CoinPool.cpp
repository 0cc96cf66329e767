/*
 * Hands out coin pieces by template name and takes them back for reuse. Take prefers a spare and
 * otherwise builds a piece and gives it a snapshot; Release has the world recycle the object, and
 * the callback resets it and files it under its template. A piece that cannot be reset is
 * destroyed.
 */
#include "game/field/CoinPool.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/content/CoinData.hpp"
#include "game/field/Coin.hpp"
#include "game/field/FieldPieces.hpp"
#include "game/field/PieceSnapshot.hpp"

namespace mf {

Coin* CoinPool::Take(GameObject& slotObject, const CoinData* data) {
  const std::string name = data ? data->Template() : std::string();
  auto& spares = _spares[name];
  while (!spares.empty()) {
    Coin* coin = spares.back().Get();
    spares.pop_back();
    // A spare may have been destroyed while it waited; its empty reference is dropped and the next
    // one tried.
    if (!coin) continue;
    // As World::Instantiate places a new piece: under the parent, then at its position.
    Transform& t = coin->GetTransform();
    t.SetParent(&slotObject.GetTransform(), false);
    t.SetLocalPosition(glm::vec3(0.f));
    t.SetPosition(slotObject.GetTransform().Position());
    coin->Owner().SetActive(true);
    return coin;
  }
  Coin* coin = FieldPieces::CreateCoin(slotObject, data);
  // The snapshot is taken before the caller gets the piece, so it holds none of the caller's
  // changes.
  if (coin) coin->KeepForReuse(this, std::make_unique<PieceSnapshot>(coin->Owner()), name);
  return coin;
}

void CoinPool::Release(Coin& coin) {
  World& world = coin.GetWorld();
  CoinPool* pool = coin.Pool();
  if (!pool) {
    world.Destroy(&coin.Owner());
    return;
  }
  // Held as a reference, not a raw pointer, because the pool may be gone when the callback runs;
  // the piece is then destroyed.
  ObjectRef<CoinPool> home = pool;
  world.Recycle(&coin.Owner(), [home](GameObject& go) {
    CoinPool* p = home.Get();
    Coin* c = go.GetComponent<Coin>();
    if (!p || !c || !p->TakeBack(*c)) go.GetWorld().Destroy(&go);
  });
}

bool CoinPool::TakeBack(Coin& coin) {
  GameObject& go = coin.Owner();
  // Resetting comes first, so a piece that fails never enters the spares.
  if (!coin.ResetForReuse()) return false;
  go.GetTransform().SetParent(&Owner().GetTransform(), false);
  _spares[coin.TemplateName()].push_back(&coin);
  return true;
}

size_t CoinPool::SpareCount() const {
  size_t n = 0;
  for (const auto& [name, spares] : _spares)
    for (const auto& spare : spares) n += spare.Get() != nullptr;
  return n;
}

}  // namespace mf
