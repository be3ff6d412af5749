/*
 * Exercises ImageCodec and the Texture methods built on it by pushing computed pictures through
 * encode and decode. PNG results are compared byte for byte. JPEG is lossy, so its tests look at
 * file size, header bytes and average error instead. Refused input must give a false or empty
 * result, and a Texture must keep its old contents after a failed load.
 */
#include <gtest/gtest.h>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Each byte depends on x, y and the channel with a different step, so swapped rows, columns or
// channels change the data. In a 5x3 picture, pixel (4, 2) starts at 4*7 + 2*3 = 34 and its
// channels are 34, 94, 154 and 214.
PixelBuffer Gradient(int w, int h, int channels) {
  PixelBuffer p;
  p.width = w;
  p.height = h;
  p.channels = channels;
  p.data.resize(static_cast<size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c)
        *(p.At(x, y) + c) = static_cast<uint8_t>((x * 7 + y * 3 + c * 60) % 256);
  return p;
}

TEST(ImageCodecTest, PngKeepsEveryPixelAndTheRowOrder) {
  for (int channels : {3, 4}) {
    // The gradient gives 0 at (0, 0), so the 250 written there marks one corner and a vertical
    // flip would show up.
    PixelBuffer src = Gradient(17, 9, channels);
    *src.At(0, 0) = 250;  // bottom-left marker
    auto png = ImageCodec::EncodePNG(src);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto back = ImageCodec::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 17);
    EXPECT_EQ(back->height, 9);
    EXPECT_EQ(back->channels, channels);
    EXPECT_EQ(back->data, src.data);
  }
}

TEST(ImageCodecTest, JpegQualityTradesSizeForFidelity) {
  PixelBuffer src = Gradient(64, 48, 4);
  auto low = ImageCodec::EncodeJPG(src, 10);
  auto standard = ImageCodec::EncodeJPG(src);
  auto high = ImageCodec::EncodeJPG(src, 95);
  ASSERT_FALSE(low.empty());
  // 0xFF 0xD8 is the start-of-image marker that opens a JPEG stream.
  EXPECT_EQ(low[0], 0xFF);
  EXPECT_EQ(low[1], 0xD8);
  EXPECT_LT(low.size(), standard.size());
  EXPECT_LT(standard.size(), high.size());
  EXPECT_EQ(ImageCodec::EncodeJPG(src, 75), standard) << "75 is the default";
  auto back = ImageCodec::Decode(high);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channels, 3) << "JPEG has no alpha";
  // Averages the absolute difference of the first channel only. src has four channels and back has
  // three, so At() steps differently in each and the data vectors cannot be compared directly.
  double err = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) err += std::abs(back->At(x, y)[0] - src.At(x, y)[0]);
  EXPECT_LT(err / (64 * 48), 6.0);
}

TEST(ImageCodecTest, BadInputIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(ImageCodec::Decode(std::vector<uint8_t>{}, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // Begins like a PNG signature but goes wrong at the fifth byte, so checking only the first four
  // would let it through.
  std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(ImageCodec::Decode(junk, &error));
  EXPECT_NE(error.find("picture"), std::string::npos) << error;
  // A valid header with the second half of the file cut off must fail too.
  auto png = ImageCodec::EncodePNG(Gradient(8, 8, 4));
  png.resize(png.size() / 2);
  EXPECT_FALSE(ImageCodec::Decode(png, &error));
  // channels stays at its default of 4, so a 4x4 picture needs 64 bytes and only 10 are there.
  // empty() is false for this buffer, so the encoder has to compare the size itself.
  PixelBuffer short_;
  short_.width = 4;
  short_.height = 4;
  short_.data.resize(10);
  EXPECT_TRUE(ImageCodec::EncodePNG(short_).empty());
  EXPECT_TRUE(ImageCodec::EncodeJPG(PixelBuffer{}).empty());
}

TEST(TextureTest, LoadsAndEncodesPictures) {
  PixelBuffer src = Gradient(5, 3, 4);
  Texture t(1, 1);
  ASSERT_TRUE(t.LoadImage(ImageCodec::EncodePNG(src)));
  EXPECT_EQ(t.width(), 5);
  EXPECT_EQ(t.height(), 3);
  EXPECT_EQ(t.format(), TextureFormat::RGBA8);
  // The corner farthest from the origin catches a wrong row stride or row order.
  const uint8_t* p = src.At(4, 2);
  EXPECT_EQ(t.GetPixel(4, 2), (Color32{p[0], p[1], p[2], p[3]}));
  auto again = ImageCodec::Decode(t.EncodeToPNG());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->data, src.data);
  auto jpg = t.EncodeToJPG();
  EXPECT_EQ(jpg, ImageCodec::EncodeJPG(src, 75));

  std::string error;
  const std::vector<uint8_t> junk{1, 2, 3};
  EXPECT_FALSE(t.LoadImage(junk, &error));
  EXPECT_EQ(t.width(), 5) << "a failed load leaves the texture as it was";
  EXPECT_EQ(Texture::FromImage(junk), nullptr);

  // Formats without a channel fill it in on reading: RGB8 loses the alpha of 40 and reads 255, and
  // Alpha8 keeps only the 99 and reads white.
  Texture rgb(2, 1, TextureFormat::RGB8);
  rgb.SetPixel(1, 0, {10, 20, 30, 40});
  EXPECT_EQ(rgb.GetPixel(1, 0), (Color32{10, 20, 30, 255}));
  EXPECT_EQ(rgb.GetPixelBuffer().channels, 3);
  Texture mask(1, 1, TextureFormat::Alpha8);
  mask.SetPixel(0, 0, {1, 2, 3, 99});
  EXPECT_EQ(mask.GetPixel(0, 0), (Color32{255, 255, 255, 99}));
  // A 2x1 texture needs two pixels, so a list of one is refused.
  EXPECT_FALSE(rgb.SetPixels32({{1, 2, 3, 4}}));
}

}  // namespace
}  // namespace engine
