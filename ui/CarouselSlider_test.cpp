/*
 * Builds a slider with three items and three dots, taps the last dot and checks that the tap
 * reaches the slider: index 2 is current, and item 2 and dot 2 alone are on.
 */
#include "ui/CarouselSlider.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/widgets/Image.h"
#include "ui/BtnShowItem.h"

namespace scooter {
namespace {

TEST(CarouselSlider, ADotShowsItsOwnItemAndLightsOnlyItself) {
  engine::Scene scene;
  auto* slider = scene.CreateNode("Offers")->AddComponent<CarouselSlider>();
  slider->itemsPanel = scene.CreateNode("Items");
  slider->btnPanel = scene.CreateNode("Dots");
  std::vector<BtnShowItem*> dots;
  for (int i = 0; i < 3; ++i) {
    // Item and dot are made in the same pass so that they get the same child index, which is how
    // the slider pairs them.
    scene.CreateNode("Item", slider->itemsPanel.get());
    auto* dot = scene.CreateNode("Dot", slider->btnPanel.get())->AddComponent<BtnShowItem>();
    scene.CreateNode("Image", dot->node())->AddComponent<engine::Image>();
    dot->slider = slider;
    dots.push_back(dot);
  }
  dots[2]->OnClick();
  EXPECT_EQ(slider->curActiveItem, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(slider->itemsPanel->GetChild(i)->activeSelf(), i == 2) << i;
    auto* image = dots[i]->node()->GetChild(0)->GetComponent<engine::Image>();
    EXPECT_EQ(image->color, i == 2 ? dots[i]->activeColor : dots[i]->normalColor) << i;
  }
}

}  // namespace
}  // namespace scooter
