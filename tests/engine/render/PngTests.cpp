/*
 * Flips a small RGBA image, writes it as PNG and loads it again, then checks that bad input to the
 * writer and the loader is reported on stderr and survived.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/PngWriter.hpp"
#include "engine/render/Texture.hpp"

using namespace mf;

TEST(PngTest, FlipWriteAndReadBack) {
  std::vector<uint8_t> px = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255};  // 1 x 3
  PngWriter::FlipRows(px, 1, 3);
  EXPECT_EQ(px[0], 3);
  EXPECT_EQ(px[4], 2);
  EXPECT_EQ(px[8], 1);
  auto path = std::filesystem::temp_directory_path() / "mintfall_render_shot.png";
  ASSERT_TRUE(PngWriter::WritePng(path.string(), 1, 3, px));
  auto back = Texture::Load(path.string());
  EXPECT_EQ(back->Width(), 1);
  EXPECT_EQ(back->Height(), 3);
  // The first row written is the first row read, so the round trip keeps the row order.
  EXPECT_EQ(back->Pixels()[0], 3);
  std::filesystem::remove(path);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(PngWriter::WritePng("/no/such/dir/shot.png", 1, 3, px));
  // A 4 x 4 RGBA image needs 64 bytes and px holds 12, so the writer has to refuse it.
  EXPECT_FALSE(PngWriter::WritePng("short.png", 4, 4, px));
  auto checker = Texture::Load("/no/such/texture.png");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/no/such/dir/shot.png"), std::string::npos);
  EXPECT_NE(err.find("/no/such/texture.png"), std::string::npos);
  EXPECT_EQ(checker->Width(), 8) << "an unreadable texture shows as a checker";
}
