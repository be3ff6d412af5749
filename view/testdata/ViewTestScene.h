#pragma once

// A headless window and a scene with a main camera looking at one unlit cube in front of the
// stage colour, the widget layer attached: what the view and capture tests draw.

#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/widgets/WidgetRenderer.h"

namespace scooter::testing {

inline engine::Window* HeadlessWindow(int width, int height) {
  static std::unique_ptr<engine::Window> window = [&] {
    engine::WindowOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return engine::Window::Create(o);
  }();
  return window.get();
}

struct ViewTestScene {
  static constexpr int kWidth = 216, kHeight = 384;
  engine::Window* window = HeadlessWindow(kWidth, kHeight);
  engine::Scene scene;
  engine::Camera* camera = nullptr;
  engine::Node* cube = nullptr;
  engine::WidgetRenderer widgets;

  ViewTestScene() {
    engine::Input::SetScreenSize(kWidth, kHeight);
    engine::Node* cam = scene.CreateNode("Main Camera");
    cam->SetPosition({0, 0, -3});
    camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 10;
    camera->backgroundColor = engine::Color(0.91f, 0.92f, 0.93f, 1);
    cube = scene.CreateNode("Cube");
    cube->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Cube(0.6f);
    auto material = engine::Material::Create("Unlit");
    material->SetColor("_Color", engine::Color(0.8f, 0.1f, 0.1f, 1));
    cube->AddComponent<engine::MeshRenderer>()->sharedMaterials = {material};
    if (window) widgets.Attach(window->renderer());
  }
  // One frame drawn the way the app draws it; the screen's pixels.
  engine::PixelBuffer Draw() {
    window->renderer().RenderFrame(scene);
    return engine::RenderTarget::screen()->ReadPixels();
  }
};

}  // namespace scooter::testing
