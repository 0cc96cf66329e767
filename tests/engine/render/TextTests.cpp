/*
 * Checks how text becomes quads and how a font fills its glyph atlas. The layout tests change the
 * size, alignment and string of one TextMesh and read its quads and bounds after each change, so
 * later checks depend on the state left by earlier ones. The font tests cover failed loads, the
 * built-in font, and the atlas version, which stands for uploads: it must hold still while a
 * prebake list runs and rise by one at its end.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/Texture.hpp"

using namespace mf;

TEST(TextTest, NumbersLayOutCentredAtTheirSize) {
  World world;
  auto& text = world.Create("label").AddComponent<TextMesh>("24");
  text.SetSize(1.f);
  auto& quads = text.Layout();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_LT(quads[0].Max.x, quads[1].Max.x) << "left to right";
  glm::vec2 lo = text.LocalMin(), hi = text.LocalMax();
  EXPECT_NEAR(lo.x + hi.x, 0.f, 0.05f) << "centred horizontally";
  EXPECT_NEAR(lo.y + hi.y, 0.f, 0.08f) << "digits centred vertically";
  EXPECT_GT(hi.y - lo.y, 0.5f);
  EXPECT_LT(hi.y - lo.y, 1.f);
  text.SetSize(2.f);
  // hi is a copy taken at size 1, so doubling the size must double the right edge it recorded.
  EXPECT_NEAR(text.LocalMax().x, hi.x * 2.f, 1e-3f) << "layout scales with the size";
  text.SetAlign(TextAlign::Left);
  EXPECT_GE(text.LocalMin().x, -0.2f);
  text.SetText("1\n2 3");
  EXPECT_EQ(text.Layout().size(), 3u) << "line breaks and spaces draw nothing";
  text.SetText("");
  EXPECT_TRUE(text.Layout().empty());
  // Glyphs are baked into the atlas only when asked for.
  const Glyph& g = text.GetFont()->GetGlyph('7');
  EXPECT_TRUE(g.Visible);
  EXPECT_LT(g.UvMin.y, g.UvMax.y);
}

TEST(TextTest, MissingFontGivesOneLineAndAVisibleFallback) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Font::Load("/no/such/font.ttf"), nullptr);
  // This path can exist and still hold no font, so a load may fail on the contents as well as on
  // the path.
  EXPECT_EQ(Font::Load("/etc/hostname"), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/no/such/font.ttf"), std::string::npos);
  EXPECT_NE(err.find("/etc/hostname"), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2);

  World world;
  auto& text = world.Create("label").AddComponent<TextMesh>("42?\xff");
  text.SetFont(Font::BuiltIn());
  // The byte 0xff never occurs in valid UTF-8, yet it still takes a quad: '4', '2', '?' and its
  // replacement make four.
  EXPECT_EQ(text.Layout().size(), 4u) << "a malformed byte shows as a question mark";
  const auto& px = Font::BuiltIn()->Atlas()->Pixels();
  EXPECT_GT(std::count(px.begin(), px.end(), 255), 100) << "the block glyphs are drawn into the atlas";
}

// Baking ahead must not upload the atlas once per frame of the list, yet a glyph wanted
// on screen in the meantime is uploaded at once.
TEST(TextTest, GlyphsBakedAheadAreUploadedOnceTheListIsDone) {
  std::shared_ptr<Font> font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
  ASSERT_TRUE(font);
  const uint64_t start = font->Atlas()->Version();
  // The two lists share '3', so five glyphs wait: steps of two bake 2, 2 and 1, and the third step
  // returns false.
  font->QueuePrebake(U"0123");
  font->QueuePrebake(U"34");  // a codepoint queued twice is baked once
  EXPECT_TRUE(font->PrebakeStep(2));
  EXPECT_EQ(font->Atlas()->Version(), start) << "nothing to upload while the list runs";

  font->GetGlyph('A');  // drawn now: uploaded now
  const uint64_t afterDemand = font->Atlas()->Version();
  EXPECT_GT(afterDemand, start);

  EXPECT_TRUE(font->PrebakeStep(2));
  EXPECT_FALSE(font->PrebakeStep(2)) << "'4' was the last one";
  EXPECT_FALSE(font->PrebakePending());
  EXPECT_EQ(font->Atlas()->Version(), afterDemand + 1) << "one upload for the whole list";
  EXPECT_TRUE(font->GetGlyph('4').Visible);
  EXPECT_FALSE(font->PrebakeStep(2));
  EXPECT_EQ(font->Atlas()->Version(), afterDemand + 1) << "an empty list uploads nothing";
}
