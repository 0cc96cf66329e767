#pragma once
#include <functional>
#include <memory>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/anim/IClipEventReceiver.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/content/CoinType.hpp"
#include "game/field/EscapableCoinAnimator.hpp"

namespace mf {

class ClipPlayer;
class CoinData;
class CoinPool;
class PieceSnapshot;
class GameObject;
class MeshRenderer;
class TextMesh;

// One coin standing in a stack on a slot. It takes its identity from a CoinData, shows the
// displayed denomination, holds a breakable coin's health and owns the coin's clips; every
// animation that callers wait for returns its clip's length.
class Coin : public Component, public IClipEventReceiver {
public:
  // [SECTION] Design-time values, set by the coin's builder.
  struct Parts {
    ObjectRef<GameObject> Body;    // the plain coin body; Show/Hide switch the whole coin
    ObjectRef<GameObject> Visual;  // everything drawn: body, label, special visuals
    ObjectRef<TextMesh> Text;
    ObjectRef<TextMesh> HealthText;  // a breakable coin's remaining health
    ObjectRef<GameObject> HealthBadge;  // what the health text stands on, shown with it
    ObjectRef<ClipPlayer> Animation;
    ObjectRef<GameObject> VfxSpawnLocation;
    std::vector<ObjectRef<GameObject>> VfxSparkSpawnLocations;
    // One special visual per unique coin kind: by kind id, or (empty id) for every kind of
    // that type the piece can carry.
    struct UniqueVisual {
      std::string DataId;
      CoinType Type = CoinType::Breakable;
      ObjectRef<GameObject> Visual;
      ObjectRef<EscapableCoinAnimator> Escapable;
    };
    std::vector<UniqueVisual> UniqueCoinsVisuals;
  };
  // Clip names on the clip player.
  struct Clips {
    std::string Evolution = "CoinEvolution";
    std::vector<std::string> Tap = {"CoinTap"};
    std::string SpawnBounce = "CoinSpawnBounce";
    std::string SpawnAnimation = "CoinSpawn";
    std::string Consumption = "CoinConsumption";
    std::string JumpBeforeConsumption = "CoinJumpBeforeConsumption";
    std::string IdleJump = "CoinIdleJump";
    std::string Victory = "CoinVictory";
    std::string DestroyedByHammer = "CoinDestroyedByHammer";
  };
  void SetParts(Parts parts) { _parts = std::move(parts); }
  const Parts& GetParts() const { return _parts; }
  void SetClips(Clips clips) { _clips = std::move(clips); }
  const Clips& GetClips() const { return _clips; }

  // [SECTION] Identity
  void Initialize(const CoinData* data);
  const CoinData* Data() const { return _coinData; }
  void SetData(const CoinData* data) { _coinData = data; }
  int CurrentHealth() const { return _currentHealth; }
  // True when this hit destroyed a Breakable coin; other kinds are not hurt.
  bool Damage();
  // The number on the face (what the player sees), for tests and tools.
  int DisplayedNumber() const { return _displayedNumber; }

  // [SECTION] Presentation
  void Show();
  void Hide();
  bool Visible() const;
  void BounceOnAppear();
  void AnimateSpawn();
  float SpawnAnimationLength() const;
  void AnimateConsumption();
  float ConsumptionAnimationLength() const;
  void AnimateDestructionByHammer();
  float AnimateJumpBeforeConsumption();
  float AnimateIdleJump();
  float IdleJumpLength() const;
  float ReactOnTap();
  float AnimateCoinEvolution(std::function<void()> onMiddleFlipAction);
  // Called by the evolution clip at its middle frame: runs the stored action.
  void OnMiddleFlip();
  void AnimateVictory();
  void DestroyAsEscapable();
  float EscapableDestroyAnimationLength() const;

  glm::vec3 VfxSpawnPosition() const;
  // World positions of the sparkle spots in a fresh random order.
  std::vector<glm::vec3> RandomizedVfxSparkSpawnPositions() const;

  // Shown number = Denomination + LoopCycle x CoinIncrementEachLoop. Set by the game from
  // the saved progress; 0 until then.
  static inline int LoopCycle = 0;

  // Clip events of this coin's clips ("OnMiddleFlip").
  void OnClipEvent(std::string_view method) override;

  // [SECTION] Reuse (see CoinPool)
  Coin();
  ~Coin() override;
  // The pool that made this piece, how the piece looked as built, and its template's name.
  void KeepForReuse(CoinPool* pool, std::unique_ptr<PieceSnapshot> asBuilt, std::string templateName);
  CoinPool* Pool() const { return _asBuilt ? _pool.Get() : nullptr; }
  const std::string& TemplateName() const { return _templateName; }
  // Back to the piece its builder made, with no data, after its handles were renewed. False
  // when that cannot be done (a part is gone); the piece is not reused then.
  bool ResetForReuse();

private:
  float Play(const std::string& clip);
  float Length(const std::string& clip) const;
  const Parts::UniqueVisual* VisualFor(const CoinData* data) const;
  void ShowHealth();

  Parts _parts;
  Clips _clips;
  const CoinData* _coinData = nullptr;
  int _currentHealth = 0;
  float _numberSize = 0.f;  // the face number's size for up to two digits
  int _displayedNumber = 0;
  std::function<void()> _onMiddleFlipAction;
  ObjectRef<CoinPool> _pool;
  std::unique_ptr<PieceSnapshot> _asBuilt;
  std::string _templateName;
};

}  // namespace mf
