/*
 * Checks AlternateImageSwitcher against a BoolVariable that starts false and is then set to true.
 * Each showing of the node must pick the sprite and size for the flag's current value, and
 * InvokeEvent must run the matching event.
 */
#include "ui/AlternateImageSwitcher.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Sprite.h"
#include "ui/BoolVariable.h"

namespace scooter {
namespace {

TEST(AlternateImageSwitcher, ThePictureSizeAndActionFollowTheFlagEachTimeItIsShown) {
  engine::Scene scene;
  auto flag = std::make_shared<BoolVariable>();
  scene.Keep(flag);
  engine::Node* n = scene.CreateNode("Btn_Save");
  // Kept hidden while the fields are filled in, because OnEnable calls SetImage, which needs them.
  n->SetActive(false);
  auto* image = n->AddComponent<engine::Image>();
  n->AddComponent<engine::RectTransform>();
  image->color = {0.2f, 0.3f, 0.4f, 1};
  auto* s = n->AddComponent<AlternateImageSwitcher>();
  s->imageToChange = image;
  s->boolVariable = flag.get();
  s->normalSprite = std::make_shared<engine::Sprite>();
  s->lockedSprite = std::make_shared<engine::Sprite>();
  s->customSize = true;
  s->nSize = {120, 120};
  s->lSize = {80, 100};
  int normal = 0, alternate = 0;
  s->normalEvent.AddListener([&] { ++normal; });
  s->alternateEvent.AddListener([&] { ++alternate; });

  n->SetActive(true);  // signed out: the lock
  EXPECT_EQ(image->sprite, s->lockedSprite);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vector2(80, 100));
  EXPECT_TRUE(image->preserveAspect);
  s->InvokeEvent();

  flag->SetValue(true);
  // Hiding and showing again triggers OnEnable, which is what rereads the flag here.
  n->SetActive(false);
  n->SetActive(true);
  EXPECT_EQ(image->sprite, s->normalSprite);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vector2(120, 120));
  EXPECT_EQ(image->color, engine::Vector4(0.2f, 0.3f, 0.4f, 1));  // the colour stays
  s->InvokeEvent();
  // The first InvokeEvent ran with the flag false and the second with it true, so each counter
  // ends at 1.
  EXPECT_EQ(normal, 1);
  EXPECT_EQ(alternate, 1);
}

}  // namespace
}  // namespace scooter
