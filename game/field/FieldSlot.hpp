#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/field/GridCoords.hpp"

namespace mf {

class BarrelObstacle;
class CapsuleCollider;
class GameObject;
class Material;
class MeshRenderer;
class TextMesh;

// One cell of the field as the player sees it: a base tile with a tap collider and at most
// one obstacle (ice in stages, a lock with a number, a barrel). It keeps the obstacle's
// state and health and plays its damage and death; the coins on it belong to the field.
class FieldSlot : public Component {
public:
  // [SECTION] Design-time values, set by the slot's builder before the field spawns.
  struct Parts {
    ObjectRef<GameObject> Tile;
    ObjectRef<MeshRenderer> TileRenderer;
    std::shared_ptr<Material> DefaultMat;
    std::shared_ptr<Material> VoidMat;
    ObjectRef<CapsuleCollider> Collider;
    ObjectRef<GameObject> IceContainer;
    std::vector<ObjectRef<GameObject>> IcePieces;  // index 0 shown at full health
    ObjectRef<GameObject> BarrelContainer;
    ObjectRef<BarrelObstacle> Barrel;
    ObjectRef<GameObject> LockContent;
    ObjectRef<TextMesh> LockText;
    ObjectRef<GameObject> VfxSpawnLocation;
  };
  void SetParts(Parts parts) { _parts = std::move(parts); }
  const Parts& GetParts() const { return _parts; }
  // The obstacle as designed. Ice health is the number of stages.
  void SetDesign(bool isVoid, int iceStages, int amountForUnlock, bool hasBarrel);
  int IceStages() const { return _iceStages; }
  int AmountForUnlock() const { return _amountForUnlock; }

  // [SECTION] State
  bool IsVoid() const { return _isVoid; }
  bool CoveredInIce() const { return _coveredInIce; }
  bool HasBarrel() const { return _hasBarrel; }
  bool Locked() const { return _isLocked; }
  // Void, iced, locked or barrelled: no coins stand or fall here.
  bool IsBlocked() const { return _isVoid || _coveredInIce || _isLocked || _hasBarrel; }
  GridCoords Coords() const { return _coords; }
  int IceHealth() const { return _iceHealth; }
  int LockHealth() const { return _lockHealth; }
  glm::vec3 VfxSpawnPosition() const;
  float ColliderHeight() const { return _colliderHeight; }

  // [SECTION] Operations
  // Links the slot to its coordinates and fills its healths from the design.
  void Initialize(GridCoords coords);
  void Show();
  void SmoothShow();
  void Hide();
  void UpdateCollider(bool isOn);
  // Collider height follows the number of coins now on the slot (at least 1).
  void UpdateWithNewContent(int amount);
  void UpdateVoid(bool isVoid);
  void UpdateIceCover(bool covered);
  void UpdateBarrel(bool hasBarrel);
  void UpdateLocked(bool locked);

  // Each changes the state at once and returns how long its presentation lasts (0: none).
  float DamageIce();
  float DamageLock(int amount);
  float DamageBarrel();
  // End an obstacle without presentation.
  void ClearIce();
  void ClearLock();
  void ClearBarrel();

private:
  void ShowIceStage(int index);
  void SetLockLabel(int value);
  void SetVisible(const ObjectRef<GameObject>& part, bool visible);

  Parts _parts;
  bool _isVoid = false;
  bool _coveredInIce = false;
  bool _hasBarrel = false;
  bool _isLocked = false;
  int _iceStages = 0;
  int _amountForUnlock = 0;
  int _iceHealth = 0;
  int _lockHealth = 0;
  float _colliderHeight = 1.f;
  GridCoords _coords{0, 0};
};

}  // namespace mf
