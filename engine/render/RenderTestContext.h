#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

// A headless window (SDL offscreen driver, Mesa llvmpipe) for tests that draw. One per test
// program run; every test case runs in a process of its own under ctest anyway.
class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (window_) return;
    WindowOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 96;
    std::string error;
    window_ = Window::Create(o, &error).release();
    if (!window_) FAIL() << error;
  }
  void SetUp() override { ASSERT_NE(window_, nullptr) << "no headless GL context"; }
  static Renderer& renderer() { return window_->renderer(); }
  static inline Window* window_ = nullptr;  // lives until the process ends
};

}  // namespace engine
