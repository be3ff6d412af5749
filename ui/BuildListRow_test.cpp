// A row of builds that makes its entries only as they scroll into view.
#include "ui/BuildListRow.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace scooter {
namespace {

using engine::RectTransform;
using engine::Vector2;

struct BuildListRowTest : ::testing::Test {
  engine::Scene scene;
  RectTransform* content = nullptr;
  BuildListRow* row = nullptr;
  std::vector<int> made;  // build ids in the order their entries were made

  void SetUp() override {
    engine::Input::SetScreenSize(1080, 1920);
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // A scroll view 1000 wide; entries 300 wide, 24 apart, the first 40 in.
    auto* view = Widget("Scroll", canvas, {1000, 400}, {0.5f, 0.5f});
    auto* scroll = view->node()->AddComponent<engine::ScrollRect>();
    content = Widget("Content", view->node(), {1000, 400}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    auto* entry = Widget("Entry", content->node(), {300, 360}, {0, 0.5f});
    entry->SetPivot({0, 0.5f});
    entry->SetAnchoredPosition({40, 0});
    entry->node()->SetActive(false);
    scroll->content = content;
    scroll->vertical = false;
    row = content->node()->AddComponent<BuildListRow>();
    engine::Canvas::ForceUpdateCanvases();
  }
  RectTransform* Widget(const std::string& name, engine::Node* parent, Vector2 size,
                        Vector2 anchor) {
    auto* rt = parent->CreateChild(name)->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    return rt;
  }
  void ShowBuilds(int count) {
    std::vector<std::shared_ptr<Configuration>> builds;
    for (int i = 0; i < count; ++i) {
      builds.push_back(std::make_shared<Configuration>());
      builds.back()->id = i;
    }
    row->Show(builds, [this](engine::Node* entry, const std::shared_ptr<Configuration>& c) {
      EXPECT_TRUE(entry->activeSelf());
      made.push_back(c->id);
    });
  }
  float EntryX(int child) {
    return content->node()->GetChild(child)->GetComponent<RectTransform>()->anchoredPosition().x;
  }
};

TEST_F(BuildListRowTest, OnlyTheEntriesInViewAreMadeAndEachOnlyOnce) {
  ShowBuilds(10000);
  // 40 + 3 x 324 = 1012: the fourth entry starts beyond the 1000 wide view.
  EXPECT_EQ(made, (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(content->rect().width, 80 + 10000 * 324.0f - 24);
  EXPECT_FLOAT_EQ(EntryX(1), 40);
  EXPECT_FLOAT_EQ(EntryX(3), 40 + 2 * 324);
  scene.Step(1.0f / 60);
  EXPECT_EQ(row->BuiltCount(), 3);

  // Scrolled far along: the entries now in view are made, the ones passed over are not.
  content->SetAnchoredPosition({-324.0f * 5000, 0});
  scene.Step(1.0f / 60);
  ASSERT_EQ(made.size(), 7u);
  EXPECT_EQ(made[3], 4999);  // its right end still shows at the view's left edge
  EXPECT_EQ(made[6], 5002);
  EXPECT_FLOAT_EQ(EntryX(4), 40 + 4999 * 324.0f);

  content->SetAnchoredPosition({0, 0});
  scene.Step(1.0f / 60);
  EXPECT_EQ(row->BuiltCount(), 7);  // back at the start: nothing made twice
}

TEST_F(BuildListRowTest, AShortListIsMadeWholeAndAnEmptyOneMakesNothing) {
  ShowBuilds(2);
  EXPECT_EQ(made, (std::vector<int>{0, 1}));
  scene.Step(1.0f / 60);
  EXPECT_EQ(row->BuiltCount(), 2);
  made.clear();
  ShowBuilds(0);
  scene.Step(1.0f / 60);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(row->BuiltCount(), 0);
}

}  // namespace
}  // namespace scooter
