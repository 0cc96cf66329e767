#pragma once
#include <glm/vec2.hpp>
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/ui/Graphic.hpp"

namespace mf {

// Paper confetti raining over a screen: pieces of the coins' colours fall, sway and twirl,
// and go when they leave the bottom. Its randomness is its own (a small generator seeded per
// burst), so a festive screen never shifts the game's draws.
class UIConfetti : public Component {
public:
  // Drops `count` pieces from above the top edge, spread over the width.
  void Burst(int count);
  // Removes every piece at once.
  void Clear();
  int Pieces() const { return static_cast<int>(_pieces.size()); }
  // How wide a piece shows while it turns over, as a share of its width: paper seen nearly
  // edge-on still reads as a piece, never as a sliver.
  static float FlipWidth(float phase);
  static constexpr float MinimumFlipWidth = 0.35f;

  // [SECTION] Default look: a layer over the whole of `parent` that takes no touches.
  static UIConfetti& Create(GameObject& parent);

protected:
  // Each frame: moves the pieces with game time; drops those below the bottom edge.
  void Update() override;

private:
  struct Piece {
    ObjectRef<GameObject> Object;
    glm::vec2 Position{0.f};
    glm::vec2 Velocity{0.f};
    float Phase = 0.f;  // of the twirl and the sway
    float Twirl = 1.f;  // radians per second
    float Spin = 0.f;   // in-plane turn, degrees per second
    float Angle = 0.f;  // degrees
    float Width = 20.f;
    Color Front{1.f};
  };
  float Next01();

  std::vector<Piece> _pieces;
  uint32_t _state = 0x2545F491u;
  uint32_t _bursts = 0;
};

}  // namespace mf
