/*
 * Checks keyframe curves, from evaluation to reading them from JSON. A key is time, value,
 * incoming tangent, outgoing tangent; Evaluate blends two neighbouring keys with a cubic Hermite
 * and holds the end values outside them. FromJson accepts a bare array or an object with "keys",
 * and reports a fault as a JsonReadError that carries the pointer to the faulty spot.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/JsonReadError.hpp"

using namespace mf;
using nlohmann::json;

TEST(AnimationCurve, HermiteBetweenKeys) {
  // Flat tangents: the smoothstep shape.
  AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
  // With flat tangents the value is 3u² - 2u³, which at u = 0.25 is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);

  // Tangents are slopes per second: a 2-second segment weighs them twice.
  AnimationCurve bump({{1, 0, 0, 1}, {3, 0, 0, 0}});
  // Halfway, the outgoing tangent weighs u³ - 2u² + u = 0.125; times the slope 1 and the 2-second
  // length that gives 0.25.
  EXPECT_FLOAT_EQ(bump.Evaluate(2.f), 0.25f);

  // The arguments are start time, start value, end time, end value: from 2 to 6 over 2 seconds is
  // a slope of 2.
  AnimationCurve line = AnimationCurve::Linear(0, 2, 2, 6);
  for (float t : {0.f, 0.5f, 1.f, 1.7f, 2.f}) EXPECT_NEAR(line.Evaluate(t), 2 + 2 * t, 1e-5f);

  // Keys land exactly on their values; a zero-length segment jumps.
  AnimationCurve steps({{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
  EXPECT_FLOAT_EQ(steps.Evaluate(0.999f), 1.f);
  // Where two keys share a time, the later one wins at that exact time.
  EXPECT_FLOAT_EQ(steps.Evaluate(1.f), 5.f);
}

TEST(AnimationCurve, ClampedOutsideItsKeys) {
  // The steep tangents would show at once if the curve were extended past its keys.
  AnimationCurve c({{0.5f, 3, 10, 10}, {2, 7, 10, 10}});
  EXPECT_FLOAT_EQ(c.Evaluate(-100), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 7);
  EXPECT_FLOAT_EQ(c.Evaluate(50), 7);
  EXPECT_FLOAT_EQ(c.FirstTime(), 0.5f);
  EXPECT_FLOAT_EQ(c.LastTime(), 2);
  EXPECT_FLOAT_EQ(c.Length(), 1.5f);

  EXPECT_EQ(AnimationCurve().Evaluate(1), 0) << "a curve without keys reads 0";
  EXPECT_EQ(AnimationCurve({{1, 4, 0, 0}}).Evaluate(-1), 4);

  AnimationCurve unsorted({{1, 1, 0, 0}, {0, 0, 0, 0}});
  EXPECT_FLOAT_EQ(unsorted.FirstTime(), 0) << "keys are kept in time order";
  unsorted.AddKey({0.5f, 9, 0, 0});
  EXPECT_FLOAT_EQ(unsorted.Evaluate(0.5f), 9);
}

TEST(AnimationCurve, ReadsBothJsonForms) {
  // A key may be an array of two or four numbers or an object with named fields; both forms must
  // give the same keys.
  auto a = AnimationCurve::FromJson(json::parse(R"({"keys": [[0, 0, 0, 2], [1, 1, 0.5, 0], [2, 3]]})"));
  auto b = AnimationCurve::FromJson(json::parse(
      R"([{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1, "inTangent": 0.5}, {"time": 2, "value": 3}])"));
  ASSERT_EQ(a.Keys().size(), 3u);
  ASSERT_EQ(b.Keys().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(a.Keys()[i].Time, b.Keys()[i].Time);
    EXPECT_EQ(a.Keys()[i].Value, b.Keys()[i].Value);
    EXPECT_EQ(a.Keys()[i].InTangent, b.Keys()[i].InTangent);
    EXPECT_EQ(a.Keys()[i].OutTangent, b.Keys()[i].OutTangent);
  }
  EXPECT_EQ(a.Keys()[0].OutTangent, 2);
  EXPECT_EQ(a.Keys()[2].InTangent, 0) << "tangents left out are 0";
  EXPECT_TRUE(AnimationCurve::FromJson(json::parse(R"({"keys": []})")).Empty());
}

TEST(AnimationCurve, BadJsonNamesThePointer) {
  // The caller passes "/Ice/Curve" as the place of the curve in a larger document, and faults
  // extend it. Keys that go back in time are refused here, although the constructor sorts the keys
  // it is given.
  struct Case {
    const char* Text;
    const char* Pointer;
    const char* Says;
  };
  const Case cases[] = {
      {R"({"keys": [[0, "a"]]})", "/Ice/Curve/keys/0/1", "expected a number"},
      {R"({"keys": [[0, 1], [0.5]]})", "/Ice/Curve/keys/1", "expected a key"},
      {R"([[0, 1], [1, 2], [0.5, 3]])", "/Ice/Curve/2", "do not decrease"},
      {R"({"points": []})", "/Ice/Curve", "expected a curve"},
      {R"({"keys": 3})", "/Ice/Curve/keys", "expected an array"},
      {R"([{"time": 0}])", "/Ice/Curve/0", "\"value\""},
      {R"([{"time": 0, "value": 1, "inTangent": null}])", "/Ice/Curve/0/inTangent", "expected a number"},
      {R"("OutQuad")", "/Ice/Curve", "expected an array"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      AnimationCurve::FromJson(json::parse(c.Text), "/Ice/Curve");
      // Reached only when the bad text was accepted; the loop still goes on to the remaining
      // cases.
      ADD_FAILURE() << "accepted";
    } catch (const JsonReadError& e) {
      EXPECT_EQ(e.Pointer(), c.Pointer);
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.Pointer) + ": ", 0), 0u) << e.what();
    }
  }
}
