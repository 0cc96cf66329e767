#pragma once
#include <glm/vec3.hpp>
#include <string>

namespace mf {

class Coin;
class CoinData;
class FieldSlot;
class GameObject;
class Transform;
struct Cell;

// Builders of the field's pieces: the coin pieces that coin kinds name as their template,
// and the slot of a level cell. Everything is procedural (meshes, materials and clips are
// made in code) and works the same without a renderer.
class FieldPieces {
public:
  // Template names content refers to. The coin piece carries a special visual for each
  // unique kind the game ships (by kind id) and one per unique type for any other kind.
  static constexpr const char* CoinTemplate = "CoinPiece";
  static constexpr const char* FieldSlotTemplate = "FieldSlot";
  static constexpr const char* WoodenCoinId = "Wooden Coin";
  static constexpr const char* BarrelShardId = "Barrel Shard";
  static constexpr const char* CrystalCoinId = "Crystal Coin";

  // Registers the builders above (again is harmless).
  static void RegisterTemplates();

  // A coin piece of the kind's template under the slot object. A template without a
  // builder falls back to the plain coin with one warning per name.
  static Coin* CreateCoin(GameObject& slotObject, const CoinData* data);
  // The slot object of one cell, under the field's container at a local position. One unit
  // of the tap collider's height is one coin of `coinHeight`, so the collider stands as
  // tall as the stack it covers.
  static FieldSlot* CreateSlot(Transform& container, const Cell& cell, glm::vec3 localPosition, const std::string& name,
                               float coinHeight = 0.1f);
  // Clip lengths of the coin pieces, for tools and tests.
  static float CoinClipLength(const std::string& clip);
};

}  // namespace mf
