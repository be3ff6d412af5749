/*
 * Draws with QuadBatch on a real GL context and checks single pixels read back from the target.
 * One test covers an offscreen target with plain, textured, masked and clipped rectangles, the
 * other an overlay called by the renderer during a scene step. Sample points lie well inside each
 * area, away from the edges.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestContext.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

class QuadBatchTest : public RenderTest {
 protected:
  static Color32 At(const PixelBuffer& p, int x, int y) {
    const uint8_t* q = p.At(x, y);
    return {q[0], q[1], q[2], q[3]};
  }
  // Channels widen to int before the subtraction, so 254 against 255 differs by 1 instead of
  // wrapping.
  static bool Near(Color32 a, Color32 b, int tol = 1) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
  }
};

TEST_F(QuadBatchTest, DrawsRectsTexturesMasksAndClips) {
  RenderTarget target(40, 30, 0);
  QuadBatch batch;
  batch.Begin(&target);
  batch.DrawRect({0, 0, 40, 30}, Color::White());  // pixel coordinates, bottom-left origin
  batch.DrawRect({2, 2, 10, 6}, Color(1, 0, 0, 1));
  auto tex = std::make_shared<Texture>(2, 1, TextureFormat::RGBA8, false);
  // Point filtering keeps the two texels apart: stretched over 20 pixels, blue fills x 20 to 29
  // and green 30 to 39.
  tex->filterMode = FilterMode::Point;
  tex->SetPixels32({{0, 0, 255, 255}, {0, 255, 0, 255}});
  tex->Apply();
  batch.DrawRect({20, 0, 20, 10}, Color::White(), tex.get());
  Texture mask(1, 1, TextureFormat::Alpha8, false);
  mask.SetPixel(0, 0, {0, 0, 0, 128});
  mask.Apply();
  batch.DrawRect({0, 20, 10, 10}, Color::Black(), &mask);  // half-covering black
  // The clip keeps x 30 to 34 and y 20 to 24, while the rectangle below also covers (25, 22),
  // which must stay white.
  batch.SetClipRect(RectInt{30, 20, 5, 5});
  batch.DrawRect({20, 15, 20, 15}, Color(0, 0, 1, 1));
  batch.SetClipRect(std::nullopt);
  batch.End();
  // The two plain rectangles share a run; the texture, the mask and the clip each start another.
  EXPECT_GE(batch.drawCalls(), 3);

  PixelBuffer px = target.ReadPixels();
  EXPECT_TRUE(Near(At(px, 5, 4), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(px, 15, 4), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(At(px, 24, 5), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(At(px, 35, 5), {0, 255, 0, 255}));
  Color32 half = At(px, 5, 25);
  EXPECT_GT(half.r, 100);  // blended in linear light, so lighter than 128
  EXPECT_LT(half.r, 230);
  EXPECT_TRUE(Near(At(px, 32, 22), {0, 0, 255, 255})) << "inside the clip";
  EXPECT_TRUE(Near(At(px, 25, 22), {255, 255, 255, 255})) << "outside the clip";
}

TEST_F(QuadBatchTest, OverlaysDrawOverTheCameras) {
  Scene scene;
  scene.SetRenderHook([&] { renderer().RenderFrame(scene); });
  QuadBatch batch;
  int id = renderer().AddOverlay([&](RenderTarget& screen) {
    batch.Begin(&screen);
    batch.DrawRect({0, 0, 8, 8}, Color::Green());
    batch.End();
  });
  scene.Step(0.016f);
  PixelBuffer px = renderer().screen().ReadPixels();
  EXPECT_TRUE(Near(At(px, 3, 3), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(At(px, 30, 30), {0, 0, 0, 255})) << "no camera: black";
  renderer().RemoveOverlay(id);
  // The second frame clears the screen again, so the green square would only return if the overlay
  // were still called.
  scene.Step(0.016f);
  EXPECT_TRUE(Near(At(renderer().screen().ReadPixels(), 3, 3), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
