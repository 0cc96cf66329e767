// The win screen's confetti: pieces that turn over never thin out to slivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/UIConfetti.hpp"
#include "tests/support/Frames.hpp"

using namespace mf;

TEST(UIConfettiTest, TurningPiecesKeepAThirdOfTheirWidthAndSpinInThePlane) {
  test::Frames frames;
  GameObject& canvas = frames.world.Create("Canvas");
  canvas.AddComponent<Canvas>();
  UIConfetti& confetti = UIConfetti::Create(canvas);
  confetti.Burst(40);
  float thinnest = 1.f;
  bool turned = false;
  for (int frame = 0; frame < 120; ++frame) {
    frames.Frame();
    for (Transform* child : confetti.GetTransform().Children()) {
      GameObject& piece = child->Owner();
      RectTransform& rect = RectTransform::Of(piece);
      const auto c = rect.GetWorldCorners();
      // The side along the piece's own x axis against its design width.
      const float shown = glm::length(glm::vec2(c[3] - c[0]));
      thinnest = std::min(thinnest, shown / rect.SizeDelta().x);
      turned = turned || std::abs(child->LocalEulerAngles().z) > 1.f;
    }
  }
  EXPECT_GE(thinnest, UIConfetti::MinimumFlipWidth - 1e-3f);
  EXPECT_LT(thinnest, 0.5f) << "the pieces do turn over";
  EXPECT_TRUE(turned) << "the pieces spin in the plane as they fall";
}
