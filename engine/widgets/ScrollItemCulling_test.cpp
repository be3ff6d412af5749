#include "engine/widgets/ScrollItemCulling.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/LayoutElement.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace engine {
namespace {

// A row of 40 items of 100 units in a viewport of 500: only the items near the viewport show
// their drawn part; the items' own flags (a filter's) are left alone.
TEST(ScrollItemCulling, OnlyItemsNearTheViewportShowTheirPart) {
  Input::SetScreenSize(1080, 1920);
  Scene scene;
  Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  Node* view = scene.CreateNode("Scroll View", canvas);
  view->AddComponent<RectTransform>()->SetSizeDelta({500, 200});
  Node* viewport = scene.CreateNode("Viewport", view);
  auto* viewportRect = viewport->AddComponent<RectTransform>();
  viewportRect->SetAnchorMin({0, 0});
  viewportRect->SetAnchorMax({1, 1});
  viewportRect->SetSizeDelta({0, 0});
  viewport->AddComponent<RectMask2D>();
  Node* content = scene.CreateNode("Content", viewport);
  auto* contentRect = content->AddComponent<RectTransform>();
  contentRect->SetAnchorMin({0, 0});
  contentRect->SetAnchorMax({0, 1});
  contentRect->SetPivot({0, 0.5f});
  contentRect->SetSizeDelta({4000, 0});
  auto* row = content->AddComponent<HorizontalLayoutGroup>();
  row->childForceExpandWidth = false;
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = contentRect;
  scroll->viewport = viewportRect;
  scroll->vertical = false;
  auto* culling = view->AddComponent<ScrollItemCulling>();
  culling->margin = 50;
  std::vector<Node*> items;
  for (int i = 0; i < 40; ++i) {
    Node* item = scene.CreateNode("Item", content);
    item->AddComponent<RectTransform>()->SetSizeDelta({100, 200});
    item->AddComponent<LayoutElement>()->preferredWidthValue = 100;
    Node* body = scene.CreateNode("Body", item);
    body->AddComponent<RectTransform>();
    body->AddComponent<Image>();
    items.push_back(item);
  }
  auto shown = [&] {
    std::vector<int> out;
    for (int i = 0; i < 40; ++i)
      if (items[i]->FindChild("Body")->activeSelf()) out.push_back(i);
    return out;
  };
  scene.Step(1 / 60.0f);
  // Items 0..4 fill the viewport; the margin takes in the next one.
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  // Scrolled by 1 000 units: items 10..14 in view, 9 and 15 within the margin.
  contentRect->SetAnchoredPosition({-1000, 0});
  scene.Step(1 / 60.0f);
  EXPECT_EQ(shown(), (std::vector<int>{9, 10, 11, 12, 13, 14, 15}));

  // A filtered-out item keeps its flag; the ones after it move up and are measured again at
  // once, not a frame late.
  items[10]->SetActive(false);
  scene.Step(1 / 60.0f);
  EXPECT_FALSE(items[10]->activeSelf());
  EXPECT_EQ(culling->shownParts(), 7);
  EXPECT_TRUE(items[16]->FindChild("Body")->activeSelf());
}

}  // namespace
}  // namespace engine
