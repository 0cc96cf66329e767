/*
 * Covers the parts that UI drawing is built from: shape outlines and fill cuts, line breaking,
 * font baking and sprite loading. Shapes are judged by polygon area, which catches wrong corners
 * without fixing the exact vertices. Font tests go through FontLibrary, which holds the registered
 * faces as shared state, so a test that registers its own calls Reset when done. LogCapture lets
 * failure cases check that problems are reported once and by name.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/LogCapture.hpp"
#include "engine/ui/FontAtlas.hpp"
#include "engine/ui/FontLibrary.hpp"
#include "engine/ui/ShapeGeometry.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/TextLayout.hpp"

using namespace mf;

namespace {
constexpr float Pi = 3.14159265f;

float Area(const std::vector<glm::vec2>& poly) { return std::abs(ShapeGeometry::SignedArea(poly)); }

// The area of a fan from `center` over `boundary`.
float FanArea(glm::vec2 center, const std::vector<glm::vec2>& boundary) {
  // Putting the centre first turns the open boundary into a closed polygon whose area can be
  // measured.
  std::vector<glm::vec2> closed{center};
  closed.insert(closed.end(), boundary.begin(), boundary.end());
  return Area(closed);
}
}  // namespace

TEST(ShapeGeometryTest, OutlinesCoverTheirShapes) {
  UIRect r{{-50, -25}, {100, 50}};
  struct Case {
    const char* Name;
    SpriteShape Shape;
    float Radius;
    float Area;
  };
  // Rounding with radius r removes (4 - Pi) * r^2 over the four corners. A radius of 1000 is
  // clamped to 25, leaving a pill: a 50 x 50 middle plus one full circle of radius 25. The plain
  // rectangle ignores its radius.
  const Case cases[] = {
      {"rectangle", SpriteShape::Rectangle, 10, 5000},
      {"rounded rectangle", SpriteShape::RoundedRectangle, 10, 5000 - (4 - Pi) * 100},
      {"radius clamped to half the short side", SpriteShape::RoundedRectangle, 1000, 50 * 50 + Pi * 25 * 25},
      {"ellipse inside the rectangle", SpriteShape::Circle, 0, Pi * 50 * 25},
  };
  for (const Case& c : cases) {
    auto outline = ShapeGeometry::Outline(c.Shape, r, c.Radius, 12);
    // Half a percent of slack, because arcs made of straight segments enclose slightly less than
    // the true curve.
    EXPECT_NEAR(Area(outline), c.Area, c.Area * 0.005f) << c.Name;
    EXPECT_GT(ShapeGeometry::SignedArea(outline), 0.f) << c.Name << " winds counter-clockwise";
    // A repeated point (where a pill's arcs meet) makes the anti-aliased edge spike.
    for (size_t i = 0; i < outline.size(); ++i)
      EXPECT_GT(glm::length(outline[i] - outline[(i + 1) % outline.size()]), 1e-4f) << c.Name << " point " << i;
  }
}

TEST(ShapeGeometryTest, FillCutsKeepTheFilledFraction) {
  auto square = ShapeGeometry::Outline(SpriteShape::Rectangle, {{-50, -50}, {100, 100}}, 0, 1);
  struct Radial {
    float Start, Sweep, Fraction;
  };
  // Angles are in degrees and a negative sweep turns the other way. The 45 degree case is a
  // triangle with two sides of 50, so 1250 of 10000, or 0.125.
  for (const Radial& c : {Radial{-90, 90, 0.25f}, Radial{0, 180, 0.5f}, Radial{90, -270, 0.75f},
                          Radial{-90, 45, 0.125f}, Radial{180, 360, 1.f}}) {
    auto boundary = ShapeGeometry::RadialCut(square, {0, 0}, c.Start, c.Sweep);
    // A full turn encloses the shape by itself, so the centre is not added as a corner.
    float area = c.Fraction >= 1.f ? Area(boundary) : FanArea({0, 0}, boundary);
    EXPECT_NEAR(area, 10000 * c.Fraction, 1.f) << c.Start << " + " << c.Sweep;
  }
  EXPECT_TRUE(ShapeGeometry::RadialCut(square, {0, 0}, 0, 0).empty());

  // Keeps the points whose dot product with the normal is at most the given distance: x <= -20
  // leaves a strip 30 wide. A limit of -60 lies outside the square and leaves nothing.
  auto left = ShapeGeometry::ClipHalfPlane(square, {1, 0}, -20);
  EXPECT_NEAR(Area(left), 30 * 100, 0.01f);
  auto top = ShapeGeometry::ClipHalfPlane(square, {0, -1}, -10);  // y >= 10
  EXPECT_NEAR(Area(top), 40 * 100, 0.01f);
  EXPECT_TRUE(ShapeGeometry::ClipHalfPlane(square, {1, 0}, -60).empty());
}

TEST(TextLayoutTest, BreaksAtSpacesAndLineFeeds) {
  // Ten units per character, so a width of 60 holds six characters.
  auto advance = [](uint32_t) { return 10.f; };
  struct Case {
    std::string Text;
    float Width;
    std::vector<std::string> Lines;
    std::vector<float> Widths;
  };
  // Width 0 turns wrapping off. Spaces at a break belong to neither line and add no width, while
  // leading spaces are kept. A word too long for the line is split between characters, and empty
  // text still yields one empty line.
  const Case cases[] = {
      {"hello world", 0, {"hello world"}, {110}},
      {"hello world", 60, {"hello", "world"}, {50, 50}},
      {"hello   world", 80, {"hello", "world"}, {50, 50}},
      {"a b c", 30, {"a b", "c"}, {30, 10}},
      {"abcdefgh", 30, {"abc", "def", "gh"}, {30, 30, 20}},
      {"one\n\ntwo", 0, {"one", "", "two"}, {30, 0, 30}},
      {"  lead", 0, {"  lead"}, {60}},
      {"", 50, {""}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    auto lines = TextLayout::Break(c.Text, c.Width, advance);
    ASSERT_EQ(lines.size(), c.Lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      // Begin and End are byte offsets into the text, not character counts.
      EXPECT_EQ(c.Text.substr(lines[i].Begin, lines[i].End - lines[i].Begin), c.Lines[i]);
      EXPECT_FLOAT_EQ(lines[i].Width, c.Widths[i]);
    }
  }
  // Multi-byte characters are one advance each and never split.
  auto lines = TextLayout::Break("\xC3\xA9\xC3\xA9 \xE2\x82\xAC", 25, advance);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].End - lines[1].Begin, 3u);
}

TEST(FontAtlasTest, BakesEachSizeWithTheCharactersUsed) {
  ImFontAtlas imgui;
  FontAtlas atlas(&imgui);
  atlas.Request("Body", 24, "H\xC3\xA9llo \xE2\x82\xAC");
  ASSERT_TRUE(atlas.NeedsRebuild());
  ASSERT_TRUE(atlas.Rebuild());
  ImFont* body24 = atlas.Find("Body", 24);
  ASSERT_NE(body24, nullptr);
  EXPECT_FLOAT_EQ(body24->FontSize, 24.f);
  // The lookup without fallback returns null for a missing glyph; the ordinary one would hand back
  // a substitute and hide the gap.
  EXPECT_NE(body24->FindGlyphNoFallback(0x20AC), nullptr) << "the euro sign was asked for";

  // Each of these characters was part of the first request at this size, so there is nothing to
  // bake.
  atlas.Request("Body", 24, "Hello");
  EXPECT_FALSE(atlas.NeedsRebuild()) << "nothing new";
  atlas.Request("Body", 24, "\xD0\xB6");  // a Cyrillic letter not in the base set
  EXPECT_TRUE(atlas.NeedsRebuild());

  // Large sizes bake only what they draw, so big numbers do not bloat the atlas.
  atlas.Request("Display", 200, "42");
  ASSERT_TRUE(atlas.Rebuild());
  ImFont* big = atlas.Find("Display", 200);
  ASSERT_NE(big, nullptr);
  EXPECT_FLOAT_EQ(big->FontSize, 200.f);
  EXPECT_NE(big->FindGlyphNoFallback('4'), nullptr);
  // A was not requested at this size, so it must be absent.
  EXPECT_EQ(big->FindGlyphNoFallback('A'), nullptr);
  EXPECT_EQ(atlas.Find("Body", 30), atlas.Find("Body", 24)) << "an unbaked size falls back to the nearest";

  // A character the display face lacks comes from the fallback face at the same size.
  atlas.Request("Display", 40, "\xE2\x98\x85");  // a star
  ASSERT_TRUE(atlas.Rebuild());
  // Confirms the premise: if the face had the star itself, finding it below would say nothing
  // about the fallback.
  ASSERT_FALSE(FontLibrary::HasGlyph("Display", 0x2605));
  EXPECT_NE(atlas.Find("Display", 40)->FindGlyphNoFallback(0x2605), nullptr);
  EXPECT_NE(atlas.PanelFont(), nullptr);

  // A size of plain Latin keeps a short glyph index (it is as long as the highest character);
  // a broken byte sequence still gets the replacement glyph.
  atlas.Request("Body", 20, "Moves");
  // The byte 0xFF cannot occur in valid UTF-8, so it decodes to U+FFFD, which then has to be baked
  // for this size.
  atlas.Request("Body", 22, "M\xFFoves");
  ASSERT_TRUE(atlas.Rebuild());
  EXPECT_LE(atlas.Find("Body", 20)->IndexLookup.Size, 0x100);
  EXPECT_NE(atlas.Find("Body", 22)->FindGlyphNoFallback(0xFFFD), nullptr);
}

TEST(FontLibraryTest, MissingOrBrokenFontsFallBackWithOneLine) {
  std::string broken = testing::TempDir() + "broken.ttf";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // library reads the file.
  std::ofstream(broken) << "this is not a font file at all";
  for (const std::string& path : {std::string("/nonexistent/Nope.ttf"), broken}) {
    SCOPED_TRACE(path);
    // Clears what the previous round loaded; otherwise the second path might not be tried and its
    // warning would be missing.
    FontLibrary::Reset();
    LogCapture log;
    FontLibrary::Register("Display", {path});
    const auto* data = FontLibrary::Data("Display");
    ASSERT_NE(data, nullptr);
    // Same pointer: the failed face shares the data of Body instead of getting its own.
    EXPECT_EQ(data, FontLibrary::Data("Body"));
    FontLibrary::Data("Display");
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u) << "one line, not one per use";
    EXPECT_TRUE(log.Contains("'Display'"));
    EXPECT_TRUE(log.Contains(path));
  }
  LogCapture log;
  FontLibrary::Data("NoSuchFace");
  EXPECT_TRUE(log.Contains("'NoSuchFace' is not a registered face"));
  FontLibrary::Reset();
  std::remove(broken.c_str());

  // With no readable face at all the atlas still bakes ImGui's built-in font.
  FontLibrary::Register("Body", {"/nonexistent/Body.ttf"});
  // An empty path list leaves this face without a file, and Body, which it would fall back to,
  // cannot be read either.
  FontLibrary::Register("Display", {});
  ImFontAtlas imgui;
  FontAtlas atlas(&imgui);
  atlas.Request("Display", 30, "Play");
  EXPECT_TRUE(atlas.Rebuild());
  EXPECT_NE(atlas.Find("Display", 30), nullptr);
  // Drops the unusable registrations so that they do not reach later tests in the same process.
  FontLibrary::Reset();
}

TEST(SpriteTest, MissingSpriteIsAVisiblePlaceholder) {
  LogCapture log;
  // Loading does not fail outright: it returns a sprite flagged Missing, with no texture, and logs
  // one warning that contains the path.
  Sprite s = Sprite::Load("/nonexistent/coin.png");
  EXPECT_TRUE(s.Missing);
  EXPECT_EQ(s.Texture, nullptr);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("/nonexistent/coin.png"));
}
