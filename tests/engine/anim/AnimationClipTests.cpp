/*
 * Checks how animation clips are read from JSON, with no world or stepping involved. Well-formed
 * text is parsed and its tracks, curves, events and length are read back, with curves sampled
 * directly. Malformed text must throw an error that carries the JSON pointer of the offending
 * place and a phrase saying what was expected there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.hpp"
#include "engine/tween/JsonReadError.hpp"

using namespace mf;
using nlohmann::json;

TEST(AnimationClip, ReadsTracksEventsAndLength) {
  auto clip = AnimationClip::FromJson(json::parse(R"({
    "name": "CoinEvolution",
    "tracks": [
      {"property": "localScale", "keys": [[0, [1, 1, 1]], [0.3, [1.2, 0.8, 1.2]], [0.6, [1, 1, 1]]]},
      {"path": "Face/Number", "property": "opacity", "interpolation": "smooth", "keys": [[0, 1], [0.4, 0]]}
    ],
    "events": [{"time": 0.5, "method": "B"}, {"time": 0.3, "method": "OnMiddleFlip"}]
  })"));
  EXPECT_EQ(clip.Name(), "CoinEvolution");
  // The tracks end at 0.6 and 0.4 and the latest event is at 0.5, so the largest of these, 0.6,
  // becomes the length.
  EXPECT_FLOAT_EQ(clip.Length(), 0.6f) << "without a length the clip ends at its last key or event";
  EXPECT_FALSE(clip.Loop());
  ASSERT_EQ(clip.Tracks().size(), 2u);
  EXPECT_EQ(clip.Tracks()[0].Path, "");
  EXPECT_EQ(clip.Tracks()[1].Path, "Face/Number");
  EXPECT_EQ(clip.Tracks()[1].Property, TrackProperty::Opacity);
  // Y goes from 1 at time 0 to 0.8 at 0.3, so half-way, at 0.15, it is 0.9.
  EXPECT_NEAR(clip.Tracks()[0].Y.Evaluate(0.15f), 0.9f, 1e-5f) << "linear keys draw straight lines";
  // Opacity is a single number and lives in the X curve. Half-way between its keys a smooth curve
  // meets the straight line at 0.5, so this sample alone cannot tell the two apart; at 0.1 the
  // line would give exactly 0.75 and the smooth curve must lie above it.
  EXPECT_NEAR(clip.Tracks()[1].X.Evaluate(0.2f), 0.5f, 1e-5f);
  EXPECT_GT(clip.Tracks()[1].X.Evaluate(0.1f), 0.75f) << "smooth keys leave and arrive flat";
  ASSERT_EQ(clip.Events().size(), 2u);
  // The JSON lists 0.5 before 0.3, so this order can only come from sorting.
  EXPECT_EQ(clip.Events()[0].Method, "OnMiddleFlip") << "events are kept in time order";

  auto looped = AnimationClip::FromJson(json::parse(R"({"name": "Idle", "length": 2, "loop": true})"));
  EXPECT_FLOAT_EQ(looped.Length(), 2);
  EXPECT_TRUE(looped.Loop());

  auto list = AnimationClip::ListFromJson(json::parse(R"({"clips": [{"name": "A"}, {"name": "B", "length": 1}]})"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->Name(), "B");
}

TEST(AnimationClip, BadJsonNamesThePointer) {
  struct Case {
    const char* Text;
    const char* Pointer;
    const char* Says;
  };
  // A missing member is reported at the object that lacks it, such as "/clip", while a wrong value
  // is reported at its own place, such as "/clip/loop".
  const Case cases[] = {
      {R"({"tracks": []})", "/clip", "\"name\""},
      {R"({"name": ""})", "/clip/name", "non-empty"},
      {R"({"name": "A", "loop": 1})", "/clip/loop", "true or false"},
      {R"({"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]})", "/clip/tracks/0/property",
       "unknown property \"colour\""},
      {R"({"name": "A", "tracks": [{"keys": [[0, 1]]}]})", "/clip/tracks/0", "\"property\""},
      {R"({"name": "A", "tracks": [{"property": "opacity", "keys": []}]})", "/clip/tracks/0/keys", "non-empty"},
      {R"({"name": "A", "tracks": [{"property": "localScale", "keys": [[0, [1, 1]]]}]})",
       "/clip/tracks/0/keys/0/1", "[x, y, z]"},
      {R"({"name": "A", "tracks": [{"property": "opacity", "keys": [[0, 1], [-1, 0]]}]})",
       "/clip/tracks/0/keys/1/0", "0 or more"},
      {R"({"name": "A", "tracks": [{"property": "opacity", "keys": [[1, 1], [0.5, 0]]}]})",
       "/clip/tracks/0/keys/1/0", "do not decrease"},
      {R"({"name": "A", "tracks": [{"property": "opacity", "interpolation": "cubic", "keys": [[0, 1]]}]})",
       "/clip/tracks/0/interpolation", "\"linear\" or \"smooth\""},
      {R"({"name": "A", "events": [{"time": 0.2}]})", "/clip/events/0", "\"method\""},
      {R"({"name": "A", "events": [{"time": "soon", "method": "M"}]})", "/clip/events/0/time", "a number"},
      {R"({"name": "A", "length": 0.5, "events": [{"time": 0.7, "method": "M"}]})", "/clip/length",
       "covering every key and event"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      // The second argument is the prefix that every expected pointer starts with.
      AnimationClip::FromJson(json::parse(c.Text), "/clip");
      ADD_FAILURE() << "accepted";
    } catch (const JsonReadError& e) {
      EXPECT_EQ(e.Pointer(), c.Pointer);
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
  }
  try {
    AnimationClip::ListFromJson(json::parse(R"([{"name": "A"}, {"name": "A"}])"), "/clips");
    ADD_FAILURE() << "two clips of one name";
  } catch (const JsonReadError& e) {
    // The second use of a name is the one reported, hence index 1. The list here is a bare array,
    // a form accepted beside the object with "clips".
    EXPECT_EQ(e.Pointer(), "/clips/1/name");
  }
}
