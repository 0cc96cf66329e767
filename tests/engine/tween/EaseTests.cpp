/*
 * Checks easing curves by shared rules, by known values and by the names content uses for them.
 * The first test walks the enum numerically through AllEases, so a kind added inside that range is
 * covered without edits here, while the later tests name their kinds. Errors from JSON must carry
 * the pointer of the value that caused them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/tween/Ease.hpp"
#include "engine/tween/JsonReadError.hpp"

using namespace mf;

namespace {
// Relies on enum values running from 0 without gaps and on InOutBounce being last; a kind added
// after it would be left out.
std::vector<Ease> AllEases() {
  std::vector<Ease> all;
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) all.push_back(static_cast<Ease>(i));
  return all;
}
bool IsInOut(Ease e) { return EaseName(e).substr(0, 5) == "InOut"; }
}  // namespace

TEST(Ease, EveryKindStartsAtZeroEndsAtOneAndClamps) {
  for (Ease e : AllEases()) {
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(Evaluate(e, 0.f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.f), 1.f);
    EXPECT_EQ(Evaluate(e, -3.f), 0.f);
    EXPECT_EQ(Evaluate(e, 7.f), 1.f);
    EXPECT_EQ(Evaluate(e, std::nanf("")), 0.f) << "a broken progress must not poison the value";
    if (IsInOut(e)) {
      EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f) << "in-out halves meet in the middle";
    }
    EXPECT_EQ(ParseEase(EaseName(e)), e) << "content names round-trip";
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease Kind;
    float T, Expected;
  };
  // The figures follow from the formulas: OutQuint at 0.5 is 1 - 0.5^5 = 0.96875, InCirc at 0.6 is
  // 1 - sqrt(1 - 0.36) = 0.2, InBounce at 0.5 is 1 - OutBounce(0.5) = 1 - 0.765625.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InExpo, 0.5f, 0.03125f},    {Ease::InCirc, 0.6f, 0.2f},         {Ease::OutBounce, 1 / 2.75f, 1.f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (auto& c : cases) EXPECT_NEAR(Evaluate(c.Kind, c.T), c.Expected, 1e-4f) << EaseName(c.Kind) << " at " << c.T;
}

TEST(Ease, BackAndElasticOvershoot) {
  float maxOutBack = 0, minInBack = 0, maxOutElastic = 0;
  // Samples 0.01 to 0.99; the ends are pinned to 0 and 1, so an overshoot can only show between
  // them.
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.f;
    maxOutBack = std::max(maxOutBack, Evaluate(Ease::OutBack, t));
    minInBack = std::min(minInBack, Evaluate(Ease::InBack, t));
    maxOutElastic = std::max(maxOutElastic, Evaluate(Ease::OutElastic, t));
  }
  EXPECT_GT(maxOutBack, 1.05f);
  EXPECT_LT(minInBack, -0.05f);
  EXPECT_GT(maxOutElastic, 1.1f);
}

TEST(Ease, ParsingNamesFromContent) {
  EXPECT_EQ(ParseEase("InOutSine"), Ease::InOutSine);
  EXPECT_EQ(ParseEase("inoutsine"), Ease::InOutSine);
  EXPECT_EQ(ParseEase("Wobbly"), std::nullopt);
  EXPECT_EQ(ParseEase(""), std::nullopt);
  EXPECT_EQ(DefaultEase, Ease::OutQuad);

  EXPECT_EQ(EaseFromJson(nlohmann::json("OutBack"), "/Misc/HammerMoveEase"), Ease::OutBack);
  try {
    EaseFromJson(nlohmann::json("Wobbly"), "/Misc/HammerMoveEase");
    FAIL() << "an unknown easing must be reported";
  } catch (const JsonReadError& e) {
    EXPECT_EQ(e.Pointer(), "/Misc/HammerMoveEase");
    EXPECT_NE(std::string(e.what()).find("/Misc/HammerMoveEase: unknown easing \"Wobbly\""), std::string::npos)
        << e.what();
  }
  // A value that is not a string is reported the same way as an unknown name.
  EXPECT_THROW(EaseFromJson(nlohmann::json(3), "/e"), JsonReadError);
}
