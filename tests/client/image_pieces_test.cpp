#include <gtest/gtest.h>

#include "platform/render/gl/image_pieces.h"

using namespace hc;
using namespace hc::gl;

namespace {
float Area(const std::vector<ImagePiece>& pieces) {
  float a = 0;
  for (const auto& p : pieces) a += p.local.width * p.local.height;
  return a;
}
}  // namespace

TEST(SlicedImage, CornersKeepTheirSizeAndTheirPartOfTheTextureWhileTheMiddleStretches) {
  // A 240 x 80 button with 30-pixel borders drawn 600 x 100.
  auto pieces = SlicedPieces(Rect(0, 0, 600, 100), {30, 30, 30, 30}, {240, 80}, {0, 0}, {1, 1});
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_FLOAT_EQ(Area(pieces), 600 * 100);
  const ImagePiece& corner = pieces[0];  // lower left
  EXPECT_FLOAT_EQ(corner.local.width, 30);
  EXPECT_FLOAT_EQ(corner.local.height, 30);
  EXPECT_FLOAT_EQ(corner.uv1.x, 30.0f / 240);
  EXPECT_FLOAT_EQ(corner.uv1.y, 30.0f / 80);
  const ImagePiece& middle = pieces[4];
  EXPECT_FLOAT_EQ(middle.local.width, 540);
  EXPECT_FLOAT_EQ(middle.uv0.x, 30.0f / 240);
  EXPECT_FLOAT_EQ(middle.uv1.x, 210.0f / 240);
  const ImagePiece& top = pieces[8];  // upper right
  EXPECT_FLOAT_EQ(top.local.x + top.local.width, 600);
  EXPECT_FLOAT_EQ(top.uv1.y, 1);
}

TEST(SlicedImage, BordersShrinkInARectangleTooSmallForThemAndNoBordersGiveOnePiece) {
  // 40 wide for two 30-pixel borders: each becomes 20, the middle column disappears.
  auto narrow = SlicedPieces(Rect(10, 0, 40, 100), {30, 30, 30, 30}, {240, 80}, {0, 0}, {1, 1});
  EXPECT_EQ(narrow.size(), 6u);
  EXPECT_FLOAT_EQ(narrow[0].local.width, 20);
  EXPECT_FLOAT_EQ(Area(narrow), 40 * 100);
  // A sprite cut from an atlas keeps its pieces inside its own rectangle of the texture.
  auto atlas = SlicedPieces(Rect(0, 0, 100, 100), {8, 8, 8, 8}, {32, 32}, {0.5f, 0.5f}, {0.75f, 0.75f});
  EXPECT_FLOAT_EQ(atlas.front().uv0.x, 0.5f);
  EXPECT_FLOAT_EQ(atlas.front().uv1.x, 0.5f + 0.25f * 8 / 32);
  EXPECT_FLOAT_EQ(atlas.back().uv1.y, 0.75f);
  EXPECT_EQ(SlicedPieces(Rect(0, 0, 50, 50), {0, 0, 0, 0}, {240, 80}, {0, 0}, {1, 1}).size(), 1u);
}

TEST(TiledImage, RepeatsAtTheSpritesSizeCutsTheLastTilesAndStretchesWhenTooManyOrSizeless) {
  auto tiles = TiledPieces(Rect(0, 0, 100, 50), {40, 40}, {0, 0}, {1, 1}, 64);
  ASSERT_EQ(tiles.size(), 6u);  // 3 across, 2 up
  EXPECT_FLOAT_EQ(Area(tiles), 100 * 50);
  const ImagePiece& last = tiles.back();  // upper right: 20 x 10 of a 40 x 40 tile
  EXPECT_FLOAT_EQ(last.local.width, 20);
  EXPECT_FLOAT_EQ(last.local.height, 10);
  EXPECT_FLOAT_EQ(last.uv1.x, 0.5f);
  EXPECT_FLOAT_EQ(last.uv1.y, 0.25f);
  EXPECT_EQ(TiledPieces(Rect(0, 0, 1000, 1000), {1, 1}, {0, 0}, {1, 1}, 64).size(), 1u);
  EXPECT_EQ(TiledPieces(Rect(0, 0, 100, 100), {0, 0}, {0, 0}, {1, 1}, 64).size(), 1u);
}
