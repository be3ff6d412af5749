// The fixture screen driven by scripted input: a tab bar of toggles in a group, a list of 50
// rows copied from a template, a dropdown and an input field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fstream>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/UIDrawList.h"
#include "engine/widgets/UIMeshBuilder.h"
#include "engine/widgets/WidgetRenderer.h"
#include "engine/widgets/Widgets.h"

namespace engine {

// Records what the fixture's bound actions did.
class Recorder : public Component {
  ENGINE_COMPONENT(Recorder)
 public:
  int hits = 0;
  int choice = -1;
  std::vector<std::string> edits;
  void Hit() { ++hits; }
  void SetChoice(int c) { choice = c; }
  void Edited(const std::string& s) { edits.push_back(s); }
};

namespace {

constexpr float kDt = 1.0f / 60;
const Vector2 kBare(270, 20);  // below the input field: only the background, which takes no touches

class FixtureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterWidgetTypes();
    TypeRegistry::RegisterComponent<Recorder>();
    MethodRegistry::Add<Recorder>("Hit", &Recorder::Hit);
    MethodRegistry::Add<Recorder>("SetChoice", &Recorder::SetChoice);
    MethodRegistry::Add<Recorder>("Edited", &Recorder::Edited);
  }

  void SetUp() override {
    Log::SetEcho(false);
    Input::Reset();
    Input::SetScreenSize(540, 960);
    std::string error;
    ASSERT_TRUE(
        SceneLoader::LoadScene(std::string(WIDGETS_TESTDATA) + "/fixture.json", scene, &error))
        << error;
    content = scene.Find("/Canvas/Panel_Parts/Scroll View/Viewport/Content");
    ASSERT_NE(content, nullptr);
    Node* rowTemplate = content->GetChild(0);
    for (int i = 0; i < 50; ++i) {
      Node* row = Instantiate(*rowTemplate, content);
      row->SetName("Row" + std::to_string(i));
      row->Find("Txt_Name")->GetComponent<Text>()->text = "Scooter part " + std::to_string(i);
      row->Find("Txt_Price")->GetComponent<Text>()->text =
          "<color=#FF5757><s>129.95</s></color> <b><color=#14B6F0>99.95</color></b>";
      row->SetActive(true);
    }
    scene.Step(kDt);
  }
  void TearDown() override { Log::SetEcho(true); }

  Node* Row(int i) { return content->GetChild(i + 1); }
  Vector2 Center(Node* n) { return n->GetComponent<RectTransform>()->WorldRect().center(); }
  void Click(Vector2 p) {
    Input::FeedMouseMove(p);
    Input::FeedMouseButton(0, true);
    scene.Step(kDt);
    Input::FeedMouseButton(0, false);
    scene.Step(kDt);
  }
  Node* Selected() { return EventSystem::current()->currentSelectedGameObject(); }
  UIRect ViewportRect() {
    return scene.Find("/Canvas/Panel_Parts/Scroll View/Viewport")
        ->GetComponent<RectTransform>()
        ->WorldRect();
  }

  Scene scene;
  Node* content = nullptr;
};

TEST_F(FixtureTest, CanvasScalesTheReferenceLayoutAndTheListIsLaidOut) {
  auto* canvas = scene.Find("/Canvas")->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  UIRect tabs = scene.Find("/Canvas/Tabs")->GetComponent<RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(tabs.yMax(), 960);
  EXPECT_FLOAT_EQ(tabs.height, 80);  // 160 reference units
  EXPECT_FLOAT_EQ(tabs.width, 540);
  // Three tabs share the bar.
  UIRect t1 = scene.Find("/Canvas/Tabs/Tab_Prices")->GetComponent<RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(t1.x, 180);
  EXPECT_FLOAT_EQ(t1.width, 180);
  // Rows: 150 high, 12 apart, 16 padding, under the top of the content.
  auto* crt = content->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(crt->rect().height, 16 + 50 * 150 + 49 * 12 + 16);
  UIRect r0 = Row(0)->GetComponent<RectTransform>()->WorldRect();
  UIRect r1 = Row(1)->GetComponent<RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(r0.height, 75);
  EXPECT_FLOAT_EQ(r0.y - r1.y, 81);  // (150 + 12) / 2
  EXPECT_FLOAT_EQ(ViewportRect().yMax() - r0.yMax(), 8);
}

TEST_F(FixtureTest, ClickRunsTheBoundActionAndSelectsTheButton) {
  Click(Center(Row(2)));
  EXPECT_EQ(Row(2)->GetComponent<Recorder>()->hits, 1);
  EXPECT_EQ(Row(1)->GetComponent<Recorder>()->hits, 0);
  EXPECT_EQ(Row(3)->GetComponent<Recorder>()->hits, 0);
  EXPECT_EQ(Selected(), Row(2));

  // Tabs: the bound actions show the chosen panel; the group keeps one tab on.
  Click(Center(scene.Find("/Canvas/Tabs/Tab_Prices")));
  EXPECT_EQ(Selected(), scene.Find("/Canvas/Tabs/Tab_Prices"));
  EXPECT_TRUE(scene.Find("/Canvas/Panel_Prices")->activeSelf());
  EXPECT_FALSE(scene.Find("/Canvas/Panel_Parts")->activeSelf());
  EXPECT_FALSE(scene.Find("/Canvas/Tabs/Tab_Parts")->GetComponent<Toggle>()->isOn());
  Click(Center(scene.Find("/Canvas/Tabs/Tab_Prices")));  // the only one on stays on
  EXPECT_TRUE(scene.Find("/Canvas/Tabs/Tab_Prices")->GetComponent<Toggle>()->isOn());

  // Pressing bare canvas clears the selection.
  Click(kBare);
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(FixtureTest, DragScrollsTheListWithInertiaAndClipsIt) {
  auto* crt = content->GetComponent<RectTransform>();
  Vector2 start = Center(Row(4));
  Input::FeedTouchDown(0, start);
  scene.Step(kDt);
  for (int i = 1; i <= 10; ++i) {
    Input::FeedTouchMove(0, start + Vector2(0, 30.0f * i));
    scene.Step(kDt);
  }
  Input::FeedTouchUp(0, start + Vector2(0, 300));
  scene.Step(kDt);
  float afterRelease = crt->anchoredPosition().y;
  // 300 screen pixels up is 600 reference units, less the threshold the drag began after.
  EXPECT_GT(afterRelease, 500);
  EXPECT_EQ(Row(4)->GetComponent<Recorder>()->hits, 0) << "a drag is not a click";
  scene.Run(5, kDt);
  EXPECT_GT(crt->anchoredPosition().y, afterRelease) << "inertia keeps it moving";
  scene.Run(300, kDt);
  float settled = crt->anchoredPosition().y;
  scene.Step(kDt);
  EXPECT_FLOAT_EQ(crt->anchoredPosition().y, settled);

  // Drawing is clipped to the viewport: rows above it are culled, the rest are in clipped
  // batches.
  UIDrawList list;
  UIMeshBuilder(list).BuildAll();
  UIRect view = ViewportRect();
  int clippedQuads = 0;
  for (auto& b : list.batches) {
    if (!b.clipped) continue;
    EXPECT_EQ(b.clip, view);
    for (int v = b.firstVertex; v < b.firstVertex + b.vertexCount; v += 4) {
      UIRect q = UIRect::MinMax(list.vertices[v].position, list.vertices[v + 2].position);
      EXPECT_TRUE(q.Overlaps(view));
      ++clippedQuads;
    }
  }
  EXPECT_GT(clippedQuads, 20);
  // A row scrolled out of the viewport is not hit where it lies under the tab bar.
  std::vector<RaycastResult> hits;
  EventSystem::current()->RaycastAll(Vector2(270, 900), hits);
  ASSERT_FALSE(hits.empty());
  for (auto& h : hits) EXPECT_FALSE(h.node->IsChildOf(content)) << h.node->Path();
}

TEST_F(FixtureTest, WheelScrollsTheListUnderTheMouse) {
  auto* crt = content->GetComponent<RectTransform>();
  Input::FeedMouseMove(Center(Row(1)));
  Input::FeedScroll(-3);  // towards the user: further down the list
  scene.Step(kDt);
  EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 120);  // 3 notches of 40 units
}

TEST_F(FixtureTest, TypedTextGivesOneChangeEventPerEdit) {
  auto* recorder = scene.Find("/Canvas")->GetComponent<Recorder>();
  Node* fieldNode = scene.Find("/Canvas/InputField");
  auto* field = fieldNode->GetComponent<InputField>();
  Click(Center(fieldNode));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(Selected(), fieldNode);
  Input::FeedText("ab\xC3\xA9");
  scene.Step(kDt);
  EXPECT_EQ(recorder->edits, (std::vector<std::string>{"a", "ab", "ab\xC3\xA9"}));
  Input::FeedKey(KeyCode::Backspace, true);
  scene.Step(kDt);
  Input::FeedKey(KeyCode::Backspace, false);
  scene.Step(kDt);
  EXPECT_EQ(recorder->edits.back(), "ab");
  EXPECT_EQ(recorder->edits.size(), 4u);
  auto* label = scene.Find("/Canvas/InputField/Text")->GetComponent<Text>();
  EXPECT_EQ(label->text, "ab");
  EXPECT_FALSE(scene.Find("/Canvas/InputField/Placeholder")->GetComponent<Text>()->enabled());

  field->contentType = InputField::ContentType::Password;
  Input::FeedText("c");
  scene.Step(kDt);
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(label->text, "***");

  // Setting the text from code without notifying sends nothing.
  field->SetTextWithoutNotify("");
  EXPECT_EQ(recorder->edits.size(), 5u);
  EXPECT_TRUE(scene.Find("/Canvas/InputField/Placeholder")->GetComponent<Text>()->enabled());

  // Pressing elsewhere ends the edit; typing goes nowhere.
  Click(kBare);
  EXPECT_FALSE(field->isFocused());
  Input::FeedText("x");
  scene.Step(kDt);
  EXPECT_EQ(field->text(), "");
}

TEST_F(FixtureTest, OverTheUiPerFinger) {
  auto* es = EventSystem::current();
  Input::FeedTouchDown(0, Center(scene.Find("/Canvas/Tabs")));  // a panel
  Input::FeedTouchDown(1, kBare);                               // bare canvas
  scene.Step(kDt);
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  EXPECT_FALSE(es->IsPointerOverGameObject(1));
  EXPECT_FALSE(es->IsPointerOverGameObject(7));  // no such finger
  Input::FeedTouchUp(0, Center(scene.Find("/Canvas/Tabs")));
  Input::FeedTouchUp(1, kBare);
  scene.Run(2, kDt);
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
}

TEST_F(FixtureTest, HidingANodeHidesItsSubtreeFromHitTests) {
  std::vector<RaycastResult> hits;
  Vector2 p = Center(Row(1));
  EventSystem::current()->RaycastAll(p, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().node.get(), Row(1));  // top-most first
  EXPECT_GE(hits.size(), 3u);                  // row, viewport, scroll view
  scene.Find("/Canvas/Panel_Parts/Scroll View")->SetActive(false);
  EventSystem::current()->RaycastAll(p, hits);
  EXPECT_TRUE(hits.empty());
  Click(p);
  EXPECT_EQ(Row(1)->GetComponent<Recorder>()->hits, 0);
}

// Screens fill their drop-downs from data (currencies, brands, colours): replacing the
// options shows the new first one and the list offers exactly the new ones.
TEST_F(FixtureTest, DropdownOptionsSetByCodeAreShownAndListed) {
  Node* ddNode = scene.Find("/Canvas/Dropdown");
  auto* dd = ddNode->GetComponent<Dropdown>();
  auto* caption = scene.Find("/Canvas/Dropdown/Label")->GetComponent<Text>();
  dd->SetValueWithoutNotify(2);
  dd->ClearOptions();
  EXPECT_TRUE(dd->options.empty());
  EXPECT_EQ(dd->value(), 0);
  dd->AddOptions({"AUD", "EUR"});
  EXPECT_EQ(caption->text, "AUD");
  dd->AddOptions({"USD"});
  ASSERT_EQ(dd->options.size(), 3u);
  EXPECT_EQ(dd->options[2].text, "USD");
  Click(Center(ddNode));
  ASSERT_TRUE(dd->IsExpanded());
  Node* items = dd->listNode()->Find("Viewport/Content");
  ASSERT_EQ(items->childCount(), 4);  // the hidden item template and the three options
  EXPECT_EQ(items->GetChild(3)->Find("Item Label")->GetComponent<Text>()->text, "USD");
  Click(items->GetChild(3)->GetComponent<RectTransform>()->WorldRect().center());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(caption->text, "USD");
}

TEST_F(FixtureTest, DropdownOpensAListAndReportsTheChoice) {
  auto* recorder = scene.Find("/Canvas")->GetComponent<Recorder>();
  Node* ddNode = scene.Find("/Canvas/Dropdown");
  auto* dd = ddNode->GetComponent<Dropdown>();
  auto* caption = scene.Find("/Canvas/Dropdown/Label")->GetComponent<Text>();
  EXPECT_EQ(caption->text, "Black");
  Click(Center(ddNode));
  ASSERT_TRUE(dd->IsExpanded());
  Node* list = dd->listNode();
  EXPECT_EQ(list->parent(), scene.Find("/Canvas"));
  EXPECT_EQ(list->GetSiblingIndex(), scene.Find("/Canvas")->childCount() - 1);  // on top
  Node* items = list->Find("Viewport/Content");
  ASSERT_EQ(items->childCount(), 4);  // the hidden item template and three options
  Node* blue = items->GetChild(2);
  EXPECT_EQ(blue->Find("Item Label")->GetComponent<Text>()->text, "Blue");
  // The list opens above the dropdown, items top to bottom.
  UIRect ddRect = ddNode->GetComponent<RectTransform>()->WorldRect();
  UIRect blueRect = blue->GetComponent<RectTransform>()->WorldRect();
  EXPECT_GT(blueRect.y, ddRect.yMax());
  EXPECT_LT(blueRect.yMax(), items->GetChild(1)->GetComponent<RectTransform>()->WorldRect().yMax());

  Click(blueRect.center());
  EXPECT_EQ(dd->value(), 1);
  EXPECT_EQ(recorder->choice, 1);
  EXPECT_EQ(caption->text, "Blue");
  EXPECT_FALSE(dd->IsExpanded());
  scene.Step(kDt);
  EXPECT_EQ(scene.Find("/Canvas/Dropdown List"), nullptr);

  // Pressing outside an open list closes it without a choice.
  Click(Center(ddNode));
  ASSERT_TRUE(dd->IsExpanded());
  Click(Vector2(270, 700));
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value(), 1);
  dd->SetValueWithoutNotify(2);
  EXPECT_EQ(caption->text, "Red");
  EXPECT_EQ(recorder->choice, 1);
}

// Renders the fixture headless (Mesa llvmpipe) to widgets_fixture.png and
// widgets_fixture_dropdown.png in the test program's build folder.
TEST_F(FixtureTest, DrawsTheScreenHeadless) {
  static std::unique_ptr<Window> window = [] {
    WindowOptions o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    return Window::Create(o);
  }();
  ASSERT_NE(window, nullptr) << "no headless GL context";
  Input::SetScreenSize(540, 960);
  // Scroll so the first row is cut by the viewport's top edge, and type into the field.
  auto* crt = content->GetComponent<RectTransform>();
  crt->SetAnchoredPosition(Vector2(0, 90));
  Click(Center(scene.Find("/Canvas/InputField")));
  Input::FeedText("My build");
  scene.Step(kDt);

  RenderTarget target(540, 960, 0, 1);
  WidgetRenderer widgets;
  widgets.Draw(&target);
  PixelBuffer px = target.ReadPixels();
  ASSERT_EQ(px.width, 540);
  auto png = ImageCodec::EncodePNG(px);
  std::ofstream(std::string(WIDGETS_PICTURES) + "/widgets_fixture.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  EXPECT_GT(widgets.lastQuadCount(), 300);

  auto at = [&](Vector2 p) {
    const uint8_t* c = px.At(static_cast<int>(p.x), static_cast<int>(p.y));
    return Vector4(c[0], c[1], c[2], c[3]);
  };
  auto near = [](Vector4 a, Vector4 b) { return glm::length(Vector3(a) - Vector3(b)) < 12; };
  // Solid fills in their colours: tab bar, the active tab's underline, the bare background.
  EXPECT_TRUE(near(at(Vector2(100, 930)), Vector4(0x1E, 0x2A, 0x38, 255)));
  EXPECT_TRUE(near(at(Vector2(90, 882)), Vector4(0x14, 0xB6, 0xF0, 255)));
  EXPECT_TRUE(near(at(kBare), Vector4(0xDD, 0xE3, 0xEA, 255)));
  // Clipping: the scroll view's white border above the viewport, where row 0 would reach.
  UIRect view = ViewportRect();
  UIRect row0 = Row(0)->GetComponent<RectTransform>()->WorldRect();
  ASSERT_GT(row0.yMax(), view.yMax() + 4);
  Vector2 aboveView(Center(Row(0)->Find("Img")).x, view.yMax() + 2);
  EXPECT_TRUE(near(at(aboveView), Vector4(255, 255, 255, 255)));
  EXPECT_TRUE(near(at(Vector2(aboveView.x, view.yMax() - 4)), Vector4(0x5B, 0x6B, 0x7F, 255)));

  // Text: the price shows red struck-through and blue bold figures, the name dark and solid.
  auto count = [&](Node* n, auto pred) {
    UIRect r = n->GetComponent<RectTransform>()->WorldRect();
    int k = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
      for (int x = int(r.x); x < int(r.xMax()); ++x)
        if (pred(at(Vector2(x, y)))) ++k;
    return k;
  };
  Node* price = Row(2)->Find("Txt_Price");
  EXPECT_GT(count(price, [](Vector4 c) { return c.x > 200 && c.y < 130 && c.z < 130; }), 40);
  EXPECT_GT(count(price, [](Vector4 c) { return c.x < 80 && c.y > 150 && c.z > 200; }), 40);
  EXPECT_GT(
      count(Row(2)->Find("Txt_Name"), [](Vector4 c) { return c.x < 60 && c.y < 70 && c.z < 90; }),
      60);

  // The open dropdown list lies over the rows, its items in their own colours.
  Click(Center(scene.Find("/Canvas/Dropdown")));
  auto* dd = scene.Find("/Canvas/Dropdown")->GetComponent<Dropdown>();
  ASSERT_TRUE(dd->IsExpanded());
  widgets.Draw(&target);
  px = target.ReadPixels();
  png = ImageCodec::EncodePNG(px);
  std::ofstream(std::string(WIDGETS_PICTURES) + "/widgets_fixture_dropdown.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  Node* item = dd->listNode()->Find("Viewport/Content")->GetChild(3);
  UIRect itemRect = item->GetComponent<RectTransform>()->WorldRect();
  EXPECT_TRUE(
      near(at(Vector2(itemRect.xMax() - 20, itemRect.center().y)), Vector4(0xF2, 0xF4, 0xF7, 255)));
  EXPECT_GT(
      count(item->Find("Item Label"), [](Vector4 c) { return c.x < 90 && c.y < 90 && c.z < 90; }),
      30);
}

}  // namespace
}  // namespace engine
