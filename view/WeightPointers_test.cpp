/*
 * Checks the caption text as a pure function, then the weight captions inside a small hand-built
 * scene. The fixture places part nodes, a camera and a canvas holding one pointer per tested part
 * type. The tests choose the build through selectedProducts and call OnPruductsUpdated, which
 * decides what shows and where. Expected positions come from projecting the part's world point
 * with the same camera. Changing selectedProducts alone is not enough: the update call must follow
 * it before the captions are read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "catalogue/CategoryIDHelper.h"
#include "catalogue/Product.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/device/Analytics.h"
#include "engine/device/Files.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "view/WeightPointersController.h"

namespace scooter {
namespace {

using engine::Vector2;
using engine::Vector3;

// Pins the rounding: kilograms keep one decimal at least and a second only when it is needed, so 2
// gives 2.0 but 0.35 stays 0.35. Pounds follow the same pattern: 3.2 kg is about 7.055 lbs and
// must read 7.05, while zero reads 0.0 and not 0.00.
TEST(WeightCaptionTest, KilogramsAndPoundsWithOneOrTwoDecimals) {
  struct Case {
    float kg;
    const char* caption;
  } cases[] = {{1.5f, "1.5 kg (3.31 lbs)"},
               {2.0f, "2.0 kg (4.41 lbs)"},
               {0.0f, "0.0 kg (0.0 lbs)"},
               {0.35f, "0.35 kg (0.77 lbs)"},
               {3.2f, "3.2 kg (7.05 lbs)"}};
  for (const Case& c : cases) EXPECT_EQ(Part3DPointer::Caption(c.kg), c.caption) << c.kg;
}

// The category here is a plain number from CategoryIDHelper, while the pointers carry a
// CategoryEnum, so a test that builds products this way also exercises the match between the two.
std::shared_ptr<Product> MakeProduct(int id, int category, float weight) {
  auto p = std::make_shared<Product>();
  p->id = id;
  p->category = category;
  p->weight = weight;
  p->name = "Part " + std::to_string(id);
  return p;
}

// A build's part nodes at known places, one caption per part type on a full-screen layer of
// the overlay, seen by the main camera.
class WeightPointersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::SetScreenSize(540, 960);
    engine::Node* cam = scene.CreateNode("Main Camera");
    cam->SetPosition({2, 1, -2});
    cam->LookAt({0, 0.5f, 0});
    camera = cam->AddComponent<engine::Camera>();
    products = scene.CreateNode("ProductsManager")->AddComponent<ProductsManager>();
    builder = scene.CreateNode("ScooterBuilder")->AddComponent<ScooterBuilder>();
    // The part nodes are handed to the builder directly, without running a build, so the expected
    // world points are known exactly.
    builder->deck = Part("deck", {0, 0.1f, 0});
    builder->fork = Part("fork", {0, 0.5f, 0.3f});
    builder->handlebar = Part("bar", {0, 0.9f, 0.32f});
    engine::Node* mid = builder->handlebar->CreateChild("_MidGripPoint");
    // The bar sits unrotated at height 0.9, which puts this point at 0.9 + 0.4 = 1.3 in the world.
    // Halfway between the two is 1.1, the height expected of the bar's caption.
    mid->SetLocalPosition({0, 0.4f, 0});
    builder->rearWheel = Part("rear wheel", {0, 0.05f, -0.4f});

    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>()->UpdateCanvas();
    set = canvas->CreateChild("Weights");
    auto* setRect = set->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no size delta stretch the layer over its whole parent.
    setRect->SetAnchorMin({0, 0});
    setRect->SetAnchorMax({1, 1});
    setRect->SetSizeDelta({0, 0});
    controller = set->AddComponent<WeightPointersController>();
    controller->objToSetActive = set;
    for (CategoryEnum ce : {CategoryEnum::DECK, CategoryEnum::FORK, CategoryEnum::BAR,
                            CategoryEnum::WHEELS, CategoryEnum::GRIPTAPE}) {
      engine::Node* n = set->CreateChild("Pointer");
      auto* rt = n->AddComponent<engine::RectTransform>();
      // Both anchors in the lower left corner make the anchored position an offset from that
      // corner, which OnScreen needs to turn it into pixels by scaling alone.
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({0, 0});
      auto* p = n->AddComponent<Part3DPointer>();
      p->partCategory = ce;
      p->captionText = n->AddComponent<engine::Text>();
      // Pointers start hidden, so one found active later was switched on by the controller.
      n->SetActive(false);
      controller->pointers.push_back(p);
    }
  }
  engine::Node* Part(const std::string& name, Vector3 at) {
    engine::Node* n = scene.CreateNode(name);
    n->SetPosition(at);
    return n;
  }
  // Returns the first pointer of the type, or null for a type that SetUp did not add.
  Part3DPointer* Pointer(CategoryEnum ce) {
    for (auto& p : controller->pointers)
      if (p->partCategory == ce) return p.get();
    return nullptr;
  }
  // Where a caption stands on screen, in pixels.
  Vector2 OnScreen(Part3DPointer* p) {
    // Anchored positions are in canvas units and projected points in pixels; the canvas scale
    // bridges the two.
    float scale = set->GetComponentInParent<engine::Canvas>()->scaleFactor();
    return p->GetComponent<engine::RectTransform>()->anchoredPosition() * scale;
  }
  Vector2 Projected(Vector3 world) { return Vector2(camera->WorldToScreenPoint(world)); }

  engine::Scene scene;
  engine::Camera* camera = nullptr;
  ProductsManager* products = nullptr;
  ScooterBuilder* builder = nullptr;
  engine::Node* set = nullptr;
  WeightPointersController* controller = nullptr;
};

TEST_F(WeightPointersTest, CaptionsStandAtTheirPartsAndOnlyForPartsInTheBuild) {
  // The order matters further down, where the fork is erased by its index, 1. Griptape is part of
  // the build on purpose: its missing caption then can't be explained by a missing product.
  products->selectedProducts = {
      MakeProduct(1, CategoryIDHelper::Board, 2.1f), MakeProduct(2, CategoryIDHelper::Fork, 0.9f),
      MakeProduct(3, CategoryIDHelper::Bar, 0.7f), MakeProduct(4, CategoryIDHelper::Griptape, 0.1f),
      MakeProduct(5, CategoryIDHelper::Wheels, 0.4f)};
  controller->OnPruductsUpdated();
  auto* deck = Pointer(CategoryEnum::DECK);
  ASSERT_TRUE(deck->node()->activeSelf());
  EXPECT_EQ(deck->captionText->text, "2.1 kg (4.63 lbs)");
  EXPECT_LT(glm::distance(OnScreen(deck), Projected(builder->deck->position())), 0.5f);
  EXPECT_LT(glm::distance(OnScreen(Pointer(CategoryEnum::WHEELS)),
                          Projected(builder->rearWheel->position())),
            0.5f);
  // The bar's caption stands halfway up its stem, towards the middle of the grips.
  auto* bar = Pointer(CategoryEnum::BAR);
  ASSERT_TRUE(bar->node()->activeSelf());
  EXPECT_LT(glm::distance(OnScreen(bar), Projected(Vector3(0, 1.1f, 0.32f))), 0.5f);
  // Griptape has no caption of its own, even with a pointer of that type in the set.
  EXPECT_FALSE(Pointer(CategoryEnum::GRIPTAPE)->node()->activeSelf());

  // Laid out, the captions cover neither each other nor the side columns of buttons.
  for (auto& p : controller->pointers) {
    engine::Node* n = p->node();
    engine::Node* caption = n->CreateChild("Caption");
    // The box built from this below uses half of it each way, 150 and 34, so the numbers must
    // change together.
    caption->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 68});
    n->CreateChild("Stem")->AddComponent<engine::RectTransform>()->SetSizeDelta({0, 4});
  }
  controller->LayOutCaptions();
  std::vector<engine::UIRect> boxes;
  for (auto& p : controller->pointers) {
    // Hidden pointers take no room on screen and are left out of the overlap check.
    if (!p->node()->activeSelf()) continue;
    auto* rt = p->GetComponent<engine::RectTransform>();
    Vector2 centre =
        rt->anchoredPosition() +
        p->node()->FindChild("Caption")->GetComponent<engine::RectTransform>()->anchoredPosition();
    boxes.push_back(engine::UIRect(centre.x - 150, centre.y - 34, 300, 68));
    // The stem runs from the part's point to the caption.
    auto* stem = p->node()->FindChild("Stem")->GetComponent<engine::RectTransform>();
    // The stem's width is its length, since it is a bar drawn from the point to the caption's
    // centre: a caption offset by (30, 40) needs a stem 50 long.
    EXPECT_NEAR(stem->sizeDelta().x, glm::distance(centre, rt->anchoredPosition()), 1e-3f);
  }
  // Five pointers less the griptape leave four. Without this count the checks below would pass on
  // an empty list.
  ASSERT_EQ(boxes.size(), 4u);
  // In canvas units like the boxes, not the 540 pixels of the screen: a 300 wide caption between
  // two columns of 200 needs about 700.
  float width = set->GetComponent<engine::RectTransform>()->rect().width;
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_GE(boxes[i].x, WeightPointersController::kSideColumn - 0.5f);
    EXPECT_LE(boxes[i].xMax(), width - WeightPointersController::kSideColumn + 0.5f);
    // Starting at i + 1 compares each pair once, six pairs for four boxes, and never a box with
    // itself.
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << i << " and " << j;
  }

  // Turning the camera moves the caption with its part.
  camera->node()->SetPosition({-2, 1.5f, -1});
  camera->node()->LookAt({0, 0.5f, 0});
  // No product update is called here, so the frame step alone has to bring the caption to its
  // part's new place on screen.
  scene.Step(1.0f / 60);
  EXPECT_LT(glm::distance(OnScreen(deck), Projected(builder->deck->position())), 0.5f);

  // After a change that drops the fork, its caption stays hidden.
  products->selectedProducts.erase(products->selectedProducts.begin() + 1);
  controller->OnPruductsUpdated();
  // The builder still holds its fork node, so the caption has to follow the selected products and
  // not the mere presence of a part node.
  EXPECT_FALSE(Pointer(CategoryEnum::FORK)->node()->activeSelf());
  EXPECT_TRUE(deck->node()->activeSelf());
}

TEST_F(WeightPointersTest, ABarWithoutItsMidGripPointGetsNoCaption) {
  // The earlier bar and its grip point stay in the scene, so a caption appearing here would mean
  // the point was not looked up under the builder's current handlebar.
  builder->handlebar = Part("plain bar", {0, 0.9f, 0.32f});
  products->selectedProducts = {MakeProduct(3, CategoryIDHelper::Bar, 0.7f),
                                MakeProduct(1, CategoryIDHelper::Board, 2.1f)};
  controller->OnPruductsUpdated();
  EXPECT_FALSE(Pointer(CategoryEnum::BAR)->node()->activeSelf());
  // One part that can't be captioned must not keep the others from showing.
  EXPECT_TRUE(Pointer(CategoryEnum::DECK)->node()->activeSelf());
}

TEST_F(WeightPointersTest, ShowingTheSetIsReportedHidingIsNot) {
  char tmpl[] = "/tmp/weights_analytics_XXXXXX";
  // mkdtemp writes the unique name into the array it is given, which is why the template is a
  // local array and not a string literal. The fresh directory means the event count starts from
  // nothing.
  std::string dir = mkdtemp(tmpl);
  engine::Analytics::SetLogPath(dir + "/events.jsonl");
  engine::Analytics::SetEnabled(true);
  controller->Activate(true);
  EXPECT_TRUE(set->activeSelf());
  controller->Activate(false);
  EXPECT_FALSE(set->activeSelf());
  auto events = engine::Files::ReadAllBytes(dir + "/events.jsonl");
  ASSERT_TRUE(events);
  // Each event takes one line, so a single newline after both calls shows that only one of them
  // was logged; the name check below tells which.
  EXPECT_EQ(std::count(events->begin(), events->end(), '\n'), 1);
  EXPECT_NE(events->find("show_weights"), std::string::npos);
  engine::Analytics::SetLogPath("");
}

}  // namespace
}  // namespace scooter
