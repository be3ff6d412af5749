/*
 * Checks the widget toolkit without creating a renderer: layout, text, input and the draw list are
 * run and compared with numbers worked out by hand. The fixture gives each test a fresh scene with
 * one canvas and one event system. Tests build widgets under the canvas, then call Layout() where
 * geometry is enough, or step the scene where Start, Update or input has to run. Input is fed
 * before a step and takes effect during it. Input state and the glyph atlas are shared by the
 * tests, unlike the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/text/TextEncoding.h"
#include "engine/widgets/BuiltinPictures.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ContentSizeFitter.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/GlyphAtlas.h"
#include "engine/widgets/GridLayoutGroup.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutElement.h"
#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/PointerEventData.h"
#include "engine/widgets/PointerHandler.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextGenerator.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "engine/widgets/UIMeshBuilder.h"
#include "engine/widgets/UIPicture.h"
#include "engine/widgets/VerticalLayoutGroup.h"
#include "engine/widgets/WrapAroundList.h"

namespace engine {
namespace {

// One frame at 60 frames a second, in seconds.
constexpr float kDt = 1.0f / 60;

// A scene with a canvas at scale 1 (1080 x 1920 screen).
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Input is static, so touches, keys or a screen size left by an earlier test would otherwise
    // carry over.
    Input::Reset();
    Input::SetScreenSize(1080, 1920);
    canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    scene.CreateNode("EventSystem")->AddComponent<EventSystem>();
  }
  // The echo setting is global and outlives the fixture, so it is put back.
  void TearDown() override { Log::SetEcho(true); }

  // With both anchors on one point, the size delta is the size itself. On a stretched axis it is
  // added to the anchored span: {0, 1400} with anchors (0,1)-(1,1) in a parent 400 wide gives 400
  // x 1400.
  RectTransform* Widget(const std::string& name, Node* parent, Vector2 size,
                        Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f}) {
    Node* n = parent->CreateChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetSizeDelta(size);
    return rt;
  }
  // Brings rectangles up to date without stepping a frame.
  void Layout() { Canvas::ForceUpdateCanvases(); }

  Scene scene;
  Node* canvas = nullptr;
};

TEST_F(WidgetTest, OffsetsAnchorsAndPivotPlaceTheRectangle) {
  Layout();
  // The filter panel of the part picker: stretched over its parent, 546 high, top edge
  // moved to -209 below the parent's top.
  auto* parent = Widget("Panel", canvas, {1080, 1000});
  auto* r = Widget("Filters", parent->node(), {0, 0});
  // Moving the anchors from the centre to the parent's corners leaves the size delta at zero, so
  // the rectangle now fills the parent.
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  // The parent is 1000 high, so a height of 546 is stored as a size delta of 546 - 1000 = -454,
  // half of it (227) off each edge.
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 546);
  EXPECT_FLOAT_EQ(r->rect().height, 546);
  EXPECT_FLOAT_EQ(r->sizeDelta().y, 546 - 1000);
  Vector2 om = r->offsetMax();
  r->SetOffsetMax({om.x, -209});
  EXPECT_FLOAT_EQ(r->offsetMax().y, -209);
  EXPECT_FLOAT_EQ(om.y, -227);
  EXPECT_FLOAT_EQ(r->offsetMin().y, 227);  // only the top edge moved
  // 1000 - 227 at the bottom - 209 at the top = 564, which is 18 more than before.
  EXPECT_FLOAT_EQ(r->rect().height, 564);
  UIRect w = r->WorldRect(), pw = parent->WorldRect();
  EXPECT_FLOAT_EQ(pw.yMax() - w.yMax(), 209);
  EXPECT_FLOAT_EQ(w.width, 1080);

  // Bottom-anchored, stretched horizontally: anchors (0,0)-(1,0), height 546.
  r->SetAnchorMax({1, 0});
  // Both vertical anchors now sit at 0, so there is no span to subtract and the size delta is the
  // height.
  r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 546);
  EXPECT_FLOAT_EQ(r->rect().height, 546);

  // Offsets and anchored position describe the same rectangle.
  auto* c = Widget("C", parent->node(), {200, 100}, {0, 0}, {0, 0});
  // With pivot and anchors at the bottom-left, the anchored position is the lower offset, and
  // adding the 200 x 100 size gives the upper one.
  c->SetPivot({0, 0});
  c->SetAnchoredPosition({10, 20});
  EXPECT_EQ(c->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(c->offsetMax(), Vector2(210, 120));
  // Moves the lower corner alone: the upper one stays at (210, 120), so the size grows to match.
  c->SetOffsetMin({0, 0});
  EXPECT_EQ(c->rect().size(), Vector2(210, 120));
  EXPECT_EQ(c->offsetMax(), Vector2(210, 120));
  EXPECT_TRUE(c->ContainsScreenPoint(pw.min() + Vector2(5, 5)));
  // The right edge is at 210, so 215 falls outside.
  EXPECT_FALSE(c->ContainsScreenPoint(pw.min() + Vector2(215, 5)));
}

TEST_F(WidgetTest, LayoutGroupsPlaceChildren) {
  struct Case {
    const char* what;
    GridLayoutGroup::Constraint constraint;
    int count;
    std::vector<Vector2> expectTopLefts;  // first cells, relative to the grid's top-left
  };
  // The grid is 340 wide with 10 of left padding, leaving 330. Three columns need 3 * 100 + 2 * 10
  // = 320 and a fourth would need 430, so the flexible case wraps after three. Columns start at
  // 10, 120 and 230, and the second row at -(100 + 10) = -110.
  const Case cases[] = {
      {"flexible: as many columns as fit",
       GridLayoutGroup::Constraint::Flexible,
       5,
       {{10, 0}, {120, 0}, {230, 0}, {10, -110}}},
      {"two fixed columns",
       GridLayoutGroup::Constraint::FixedColumnCount,
       3,
       {{10, 0}, {120, 0}, {10, -110}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* grid = Widget(std::string("Grid") + c.what, canvas, {340, 400});
    auto* g = grid->node()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    g->padding.left = 10;
    g->constraint = c.constraint;
    // Set in both cases; the flexible grid is expected to ignore it and still make three columns.
    g->constraintCount = 2;
    std::vector<RectTransform*> cells;
    // The cells start at 1 x 1, so the 100 x 100 checked below can only come from the grid.
    for (int i = 0; i < c.count; ++i) cells.push_back(Widget("c", grid->node(), {1, 1}));
    Layout();
    UIRect gr = grid->WorldRect();
    for (size_t i = 0; i < c.expectTopLefts.size(); ++i) {
      UIRect r = cells[i]->WorldRect();
      EXPECT_EQ(Vector2(r.x - gr.x, r.yMax() - gr.yMax()), c.expectTopLefts[i]) << i;
      EXPECT_EQ(r.size(), Vector2(100, 100));
    }
    // Takes the finished grid out of the layouts that follow.
    grid->node()->SetActive(false);
  }

  // A row: fixed children keep their size, a flexible one takes the rest; a fitted column.
  auto* row = Widget("Row", canvas, {600, 100});
  auto* h = row->node()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 20;
  h->childForceExpandWidth = false;
  auto* a = Widget("A", row->node(), {0, 0});
  a->node()->AddComponent<LayoutElement>()->preferredWidthValue = 100;
  auto* b = Widget("B", row->node(), {0, 0});
  b->node()->AddComponent<LayoutElement>()->flexibleWidthValue = 1;
  auto* hidden = Widget("Hidden", row->node(), {0, 0});
  // An inactive child must take neither width nor spacing; counting it would cost the row another
  // 20.
  hidden->node()->SetActive(false);
  auto* col = Widget("Col", canvas, {300, 0});
  auto* v = col->node()->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  v->padding.top = 5;
  col->node()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i)
    Widget("item", col->node(), {0, 0})
        ->node()
        ->AddComponent<LayoutElement>()
        ->preferredHeightValue = 40;
  Layout();
  EXPECT_FLOAT_EQ(a->rect().width, 100);
  // 600 - 100 for A - one gap of 20 = 480, and B starts at 100 + 20 = 120.
  EXPECT_FLOAT_EQ(b->rect().width, 480);
  EXPECT_FLOAT_EQ(b->WorldRect().x - row->WorldRect().x, 120);
  // Top padding 5 plus three items of 40 is 125. With no bottom padding, the last item ends on the
  // column's own lower edge.
  EXPECT_FLOAT_EQ(col->rect().height, 125);
  EXPECT_FLOAT_EQ(col->node()->GetChild(2)->GetComponent<RectTransform>()->WorldRect().y,
                  col->WorldRect().y);
}

TEST_F(WidgetTest, TextWrapsAlignsAndStylesRichText) {
  TextSettings s;
  s.fontSize = 40;
  const Vector4 red(1, 0x57 / 255.0f, 0x57 / 255.0f, 1);
  // Captures the settings by reference, so each later change to `s` applies to the layouts after
  // it.
  auto layout = [&](const std::string& text, Vector2 extents) {
    return TextGenerator::Generate(TextEncoding::Utf8ToUtf32(text), s, extents);
  };
  // Wrapping breaks at spaces; a word longer than the line breaks inside.
  auto one = layout("Scooter deck", {1000, 200});
  EXPECT_EQ(one.lineCount, 1);
  auto two = layout("Scooter deck", {200, 200});
  EXPECT_EQ(two.lineCount, 2);
  // "Scooter " is eight characters long, so caret 8 stands before the "d".
  EXPECT_FLOAT_EQ(two.caret[8].x, 0);  // "deck" starts the second line
  auto broken = layout("Superlongword", {100, 400});
  EXPECT_GE(broken.lineCount, 2);
  // Truncation drops lines that do not fit; overflow keeps them.
  EXPECT_EQ(layout("a\nb\nc", {500, 100}).lineCount, 2);
  // Stays off for the rest of the test.
  s.truncate = false;
  EXPECT_EQ(layout("a\nb\nc", {500, 100}).lineCount, 3);

  // Alignment: right-aligned lines end at the right edge.
  s.alignment = TextAnchor::UpperRight;
  auto right = layout("12.50", {500, 100});
  // Caret 5 stands after the last of the five characters.
  EXPECT_NEAR(right.caret[5].x, 500, 1.0f);
  s.alignment = TextAnchor::UpperLeft;

  // Rich text: colours per run, a strike line only over the struck run, bold glyphs wider.
  auto rich = layout("<color=#FF5757><s>129.95</s></color> <b><color=#14B6F0>99.95</color></b>",
                     {1000, 100});
  int redGlyphs = 0, blueGlyphs = 0, lines = 0;
  float lineEnd = 0;
  Vector2 white = GlyphAtlas::Instance().whiteUV();
  for (auto& q : rich.quads) {
    // A strike or underline samples the single white texel, so its u coordinates are equal and
    // match whiteUV; a glyph spans a range.
    bool isLine = q.uv.x == white.x && q.uv.z == white.x;
    if (isLine) {
      ++lines;
      // The line takes the colour of the run it strikes.
      EXPECT_EQ(q.color, red);
      lineEnd = q.rect.xMax();
      continue;
    }
    if (q.color == red) ++redGlyphs;
    if (std::abs(q.color.z - 0xF0 / 255.0f) < 1e-3f) ++blueGlyphs;
  }
  EXPECT_EQ(lines, 1);
  // One quad for each character of "129.95", and below five for "99.95"; the space between them
  // has neither colour.
  EXPECT_EQ(redGlyphs, 6);
  EXPECT_EQ(blueGlyphs, 5);
  // Tags take up no caret positions, so caret 6 is the one right after "129.95".
  EXPECT_NEAR(lineEnd, rich.caret[6].x, 0.5f);  // the strike ends with "129.95"
  auto plain = layout("99.95", {1000, 100});
  auto bold = layout("<b>99.95</b>", {1000, 100});
  EXPECT_GT(bold.width, plain.width);
  // Unknown tags are text.
  EXPECT_EQ(layout("<blink>x", {1000, 100}).caret.size(), 9u);
  auto underlined = layout("<u>Link</u>", {1000, 100});
  int underlines = 0;
  for (auto& q : underlined.quads) underlines += q.uv.x == white.x && q.uv.z == white.x;
  EXPECT_EQ(underlines, 1);
}

TEST_F(WidgetTest, GlyphsStandOnWholePixelsAtAnyScale) {
  for (int width : {540, 777, 1440}) {
    SCOPED_TRACE(width);
    // Integer division: 777 * 16 / 9 gives a height of 1381.
    Input::SetScreenSize(width, width * 16 / 9);
    auto* rt = Widget("Label" + std::to_string(width), canvas, {600, 100});
    // Fractional on purpose, so that glyphs reach whole pixels only if the text code snaps them.
    rt->SetAnchoredPosition({13.37f, 7.1f});
    auto* t = rt->node()->AddComponent<Text>();
    t->text = "Grip tape 29.99";
    Layout();
    UIDrawList list;
    UIMeshBuilder(list).BuildAll();
    int glyphs = 0;
    float scale = canvas->GetComponent<Canvas>()->scaleFactor();
    for (auto& v : list.vertices) {
      EXPECT_NEAR(v.position.x, std::round(v.position.x), 0.02f);
      EXPECT_NEAR(v.position.y, std::round(v.position.y), 0.02f);
      // Counts vertices, four to a quad; the check below only needs some to exist.
      ++glyphs;
    }
    EXPECT_GT(glyphs, 0);
    // Glyph bitmaps are made at the screen size: a 32-unit font is 32 x scale pixels tall.
    const TextLayout& l = t->Layout(scale);
    // At scale 1 this expects about 37.2 pixels, with 2.5 pixels of tolerance for rounding to
    // whole sizes.
    EXPECT_NEAR(l.caretHeight[0] * scale, 32 * scale * 1.164f, 2.5f);
    // Hidden so that the next width's draw list holds its own label alone.
    rt->node()->SetActive(false);
  }
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOnAndNotifiesOnRequest) {
  auto* groupRt = Widget("Group", canvas, {300, 100});
  auto* group = groupRt->node()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::vector<bool>> events(3);
  for (int i = 0; i < 3; ++i) {
    auto* t = Widget("T", groupRt->node(), {100, 100})->node()->AddComponent<Toggle>();
    // Joins the group while still off, so no other toggle is notified yet.
    t->SetGroup(group);
    t->onValueChanged.AddListener([&events, i](const bool& on) { events[i].push_back(on); });
    toggles.push_back(t);
  }
  // Start calls EnsureValidState, which picks the toggle registered first and sends it a true
  // event.
  scene.Step(kDt);  // the group starts: the first toggle goes on
  EXPECT_TRUE(toggles[0]->isOn());
  toggles[2]->SetIsOn(true);
  EXPECT_FALSE(toggles[0]->isOn());
  // Toggle 0 has now seen true, then false.
  EXPECT_EQ(events[0].back(), false);
  EXPECT_EQ(events[2], std::vector<bool>{true});
  // Set() clears the state, finds no other toggle on and turns it back on, because allowSwitchOff
  // is false by default.
  toggles[2]->SetIsOn(false);  // the last one on stays on
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);
  EXPECT_TRUE(group->AnyTogglesOn());
  ASSERT_EQ(group->ActiveToggles().size(), 1u);
  // The group passes the silent flag on, so toggle 2 goes off without an event as well.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(events[1].empty());
  EXPECT_FALSE(toggles[2]->isOn());
  group->allowSwitchOff = true;
  // Called with its default, so events are sent.
  group->SetAllTogglesOff();
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
  // Switching on was silent, so the false sent by SetAllTogglesOff is the first event toggle 1
  // reports.
  EXPECT_EQ(events[1], std::vector<bool>{false});
}

TEST_F(WidgetTest, ScrollRectNormalisedPositionAndElasticReturn) {
  auto* view = Widget("Scroll", canvas, {400, 400});
  // Stretched across the view and anchored to its top edge, so with the pivot at the top too, a y
  // of 0 means scrolled to the top.
  auto* content = Widget("Content", view->node(), {0, 1400}, {0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  auto* sr = view->node()->AddComponent<ScrollRect>();
  sr->content = Ptr<RectTransform>(content);
  sr->horizontal = false;
  std::vector<float> values;
  sr->onValueChanged.AddListener([&](const Vector2& v) { values.push_back(v.y); });
  scene.Step(kDt);
  EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);  // at the top
  sr->SetVerticalNormalizedPosition(0);
  // The content is 1400 high in a view of 400, so it can travel 1000. Position 0 is the far end,
  // and 0.5 is half of that.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1000);
  sr->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500);
  scene.Step(kDt);
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back(), 0.5f);

  // Pulled past the top, it springs back; clamped, it never passes.
  content->SetAnchoredPosition({0, -200});
  // 120 frames is two seconds, time for the spring to settle within half a unit.
  scene.Run(120, kDt);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
  sr->movementType = ScrollRect::MovementType::Clamped;
  // Unclamped, this speed would carry the content about 83 units past the top in a single frame.
  sr->SetVelocity({0, -5000});
  scene.Run(10, kDt);
  EXPECT_GE(content->anchoredPosition().y, -0.01f);
}

// A component beside a scroll view that follows its drags (as a paged view does).
class DragProbe : public Component, public PointerHandler {
  ENGINE_COMPONENT(DragProbe)
 public:
  int begins = 0, drags = 0, ends = 0, scrolls = 0;
  // Lists just the four events counted here.
  unsigned HandledEvents() const override { return BeginDrag | Drag | EndDrag | Scroll; }
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
  void OnScroll(PointerEventData&) override { ++scrolls; }
};

TEST_F(WidgetTest, ComponentsBesideAScrollViewGetItsDragAndScrollEvents) {
  auto* view = Widget("Scroll", canvas, {400, 400});
  view->node()->AddComponent<Image>();
  auto* content = Widget("Content", view->node(), {1200, 400}, {0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  auto* sr = view->node()->AddComponent<ScrollRect>();
  sr->content = Ptr<RectTransform>(content);
  sr->vertical = false;
  // Without this the content could glide on after release and the exact position below would not
  // hold.
  sr->inertia = false;
  auto* probe = view->node()->AddComponent<DragProbe>();
  scene.Step(kDt);
  Vector2 c = view->WorldRect().center();
  // Presses, moves to dx in four equal parts with a frame for each, then releases at the end
  // point.
  auto drag = [&](float dx) {
    Input::FeedTouchDown(0, c);
    scene.Step(kDt);
    for (int i = 1; i <= 4; ++i) {
      Input::FeedTouchMove(0, c + Vector2(dx * i / 4, 0));
      scene.Step(kDt);
    }
    Input::FeedTouchUp(0, c + Vector2(dx, 0));
    scene.Step(kDt);
  };
  drag(-200);
  EXPECT_EQ(probe->begins, 1);
  // Four moves are fed, but the first may be used up in starting the drag.
  EXPECT_GE(probe->drags, 3);
  EXPECT_EQ(probe->ends, 1);
  float moved = content->anchoredPosition().x;
  // The drag begins at the first move, -50, so the content covers -200 + 50 = -150. It can scroll
  // 1200 - 400 = 800, so no edge interferes.
  EXPECT_FLOAT_EQ(moved, -150);  // follows the finger from where the drag began (50 in)
  // A disabled scroll view stays put; the component beside it still follows the finger.
  sr->SetEnabled(false);
  drag(-200);
  EXPECT_EQ(probe->begins, 2);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, moved);
  // The pointer is placed over the view first, so that the wheel event has a target there.
  Input::FeedMouseMove(c);
  Input::FeedScroll(1);
  scene.Step(kDt);
  EXPECT_EQ(probe->scrolls, 1);
}

// Asks the event system on the frame a touch begins, from an Update that runs before the
// event system's own (as a toggle group's outside-touch check does).
class TouchProbe : public Component {
  ENGINE_COMPONENT(TouchProbe)
 public:
  bool over = false;
  Node* selected = nullptr;

 protected:
  void Update() override {
    // Returns on other frames, so the stored answers stay those of the frame in which the touch
    // began.
    if (Input::touchCount() == 0 || Input::GetTouch(0).phase != TouchPhase::Began) return;
    over = EventSystem::current()->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    selected = EventSystem::current()->currentSelectedGameObject();
  }
};

TEST_F(WidgetTest, AnswersAreThisFramesWhateverTheUpdateOrder) {
  // The fixture's event system was created before the probe. Replacing it after the probe exists
  // puts the probe's Update first.
  DestroyImmediate(scene.Find("EventSystem"));
  auto* probe = scene.CreateNode("Probe")->AddComponent<TouchProbe>();
  scene.CreateNode("EventSystem")->AddComponent<EventSystem>();
  auto* rt = Widget("Toggle", canvas, {200, 100});
  rt->node()->AddComponent<Image>();
  rt->node()->AddComponent<Toggle>();
  scene.Step(kDt);
  // Finger id 3 at touch index 0 shows that the query goes by id and not by index.
  Input::FeedTouchDown(3, rt->WorldRect().center());
  scene.Step(kDt);
  EXPECT_TRUE(probe->over);
  // The press has to select the toggle in the same frame, before the probe asks.
  EXPECT_EQ(probe->selected, rt->node());
}

TEST_F(WidgetTest, InputFieldTakesOnlyWhatItsContentTypeAllows) {
  struct Case {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* expected;
  };
  // A limit of 0 means no limit. A minus counts only at the front and a decimal point only once,
  // so "-12-3a" gives "-123" and "1.2.5" gives "1.25". C3 A9 is a two-byte UTF-8 letter; the hex
  // escape ends at "!", which is no hex digit.
  const Case cases[] = {
      {InputField::ContentType::Standard, 0, "Ab 1\xC3\xA9!", "Ab 1\xC3\xA9!"},
      {InputField::ContentType::IntegerNumber, 0, "-12-3a", "-123"},
      {InputField::ContentType::DecimalNumber, 0, "1.2.5", "1.25"},
      {InputField::ContentType::EmailAddress, 0, "a b@c.d", "ab@c.d"},
      {InputField::ContentType::Pin, 4, "123456", "1234"},
      {InputField::ContentType::Alphanumeric, 0, "x_y-9", "xy9"},
  };
  auto* rt = Widget("Field", canvas, {400, 80});
  auto* label = Widget("Text", rt->node(), {400, 80})->node()->AddComponent<Text>();
  auto* field = rt->node()->AddComponent<InputField>();
  field->textComponent = Ptr<Text>(label);
  scene.Step(kDt);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
    // The whole string arrives in one frame, so filtering has to work character by character.
    Input::FeedText(c.typed);
    scene.Step(kDt);
    EXPECT_EQ(field->text(), c.expected);
    // Ends the edit so that the next case starts a new one.
    field->DeactivateInputField();
  }
  // Editing in the middle: the caret moves with arrows, Delete removes after it.
  field->contentType = InputField::ContentType::Standard;
  field->characterLimit = 0;
  field->SetTextWithoutNotify("abc");
  field->ActivateInputField();
  std::vector<std::string> ends;
  // Added after the table loop, so the deactivations there are not recorded.
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  Input::FeedKey(KeyCode::LeftArrow, true);
  scene.Step(kDt);
  // Released before the next step, so the caret moves by one place only.
  Input::FeedKey(KeyCode::LeftArrow, false);
  Input::FeedKey(KeyCode::Delete, true);
  Input::FeedText("X");
  scene.Step(kDt);
  Input::FeedKey(KeyCode::Delete, false);
  // The caret stood between b and c; Delete took the c and X went in at that place.
  EXPECT_EQ(field->text(), "abX");
  Input::FeedKey(KeyCode::Return, true);
  scene.Step(kDt);
  EXPECT_FALSE(field->isFocused());
  // Return ends the edit once, with the final text.
  EXPECT_EQ(ends, std::vector<std::string>{"abX"});
}

TEST_F(WidgetTest, SolidShapesAndTextShareBatchesAndHiddenNodesDrawNothing) {
  auto* panel = Widget("Panel", canvas, {500, 500});
  panel->node()->AddComponent<Image>()->color = Vector4(1, 1, 1, 1);
  for (int i = 0; i < 20; ++i) {
    auto* row = Widget("Row", panel->node(), {400, 40});
    row->SetAnchoredPosition({0, 200.0f - i * 20});
    row->node()->AddComponent<Image>()->color = Vector4(0.9f, 0.9f, 0.9f, 1);
    auto* t = Widget("Text", row->node(), {400, 40})->node()->AddComponent<Text>();
    t->text = "Row " + std::to_string(i);
  }
  Layout();
  UIDrawList list;
  UIMeshBuilder(list).BuildAll();
  EXPECT_EQ(list.batches.size(), 1u);  // one atlas page holds the glyphs and the white texel
  // 21 backgrounds plus 20 rows of at least four glyphs make 101. Rows 10 to 19 have a fifth
  // glyph, so the total is above that.
  EXPECT_GT(list.quadCount(), 21 + 20 * 4);
  panel->node()->SetActive(false);
  // A new list, because the builder appends and would leave the old quads in place.
  UIDrawList none;
  UIMeshBuilder(none).BuildAll();
  EXPECT_EQ(none.quadCount(), 0);
}

// The toolkit's own shapes are drawn from the atlas page the glyphs are on: a list of pill
// buttons with labels is one batch, and the atlas holds each shape's coverage the right way
// up with its edge repeated around it, so it filters as the picture on its own would.
TEST_F(WidgetTest, TheToolkitsShapesBatchWithTextAndKeepTheirCoverage) {
  // A picture unlike itself upside down or mirrored: coverage 10 * x + 100 * y. It lives as
  // long as the atlas, as the shapes the atlas keeps must.
  static UIPicture shape(3, 2);
  // Writes only the fourth byte of each pixel: (2, 1) is byte (1 * 3 + 2) * 4 + 3 = 23 and holds
  // 120.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) shape.pixels()[(y * 3 + x) * 4 + 3] = 10 * x + 100 * y;
  GlyphAtlas::Instance().AddPicture(shape);
  // The cast to Object gives the address the slot is looked up by, since a void* keeps no type to
  // convert from.
  const auto* slot = GlyphAtlas::Instance().FindPicture(static_cast<const Object*>(&shape));
  ASSERT_NE(slot, nullptr);
  const int S = GlyphAtlasPage::kSize;
  // Turns the slot's coordinates back into texels; rounding removes the float error of the
  // division.
  const int x0 = static_cast<int>(std::lround(slot->uv.x * S));
  const int y0 = static_cast<int>(std::lround(slot->uv.y * S));
  EXPECT_EQ(static_cast<int>(std::lround(slot->uv.z * S)) - x0, 3);
  EXPECT_EQ(static_cast<int>(std::lround(slot->uv.w * S)) - y0, 2);
  // Runs one texel past each side. The clamp gives the nearest edge value there: (3, 2) expects
  // the value of (2, 1), which is 10 * 2 + 100 = 120.
  for (int y = -1; y <= 2; ++y)
    for (int x = -1; x <= 3; ++x)
      EXPECT_EQ(slot->page->pixels[static_cast<size_t>(y0 + y) * S + x0 + x],
                10 * std::clamp(x, 0, 2) + 100 * std::clamp(y, 0, 1))
          << "texel " << x << ", " << y;

  auto circle = BuiltinPictures::Get("circle");
  ASSERT_NE(circle, nullptr);
  const auto* circleSlot =
      GlyphAtlas::Instance().FindPicture(static_cast<const Object*>(circle.get()));
  ASSERT_NE(circleSlot, nullptr);
  auto pill = std::make_shared<Sprite>();
  // Names the same shape that Get("circle") returned, so its quads should land on the page found
  // for that picture.
  pill->picture = "builtin:circle";
  pill->border = Vector4(32, 32, 32, 32);
  auto* list = Widget("List", canvas, {600, 800});
  for (int i = 0; i < 6; ++i) {
    auto* button = Widget("Button", list->node(), {500, 100});
    button->SetAnchoredPosition({0, 300.0f - i * 120});
    auto* image = button->node()->AddComponent<Image>();
    image->sprite = pill;
    image->type = Image::Type::Sliced;
    Widget("Label", button->node(), {400, 80})->node()->AddComponent<Text>()->text =
        "Button " + std::to_string(i);
  }
  Layout();
  UIDrawList drawn;
  UIMeshBuilder(drawn).BuildAll();
  // Images and labels alternate, so a second texture anywhere would split the list.
  ASSERT_EQ(drawn.batches.size(), 1u);
  EXPECT_EQ(drawn.batches[0].kind, UITextureKind::GlyphAtlas);
  EXPECT_EQ(drawn.batches[0].texture, circleSlot->page);
}

TEST_F(WidgetTest, WrapAroundListMovesItemsToTheOtherEnd) {
  auto* view = Widget("Pages", canvas, {300, 200});
  auto* content = Widget("Content", view->node(), {0, 200}, {0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  auto* h = content->node()->AddComponent<HorizontalLayoutGroup>();
  // Pages keep their own width of 300, so the content is 4 * 300 = 1200 wide.
  h->childControlWidth = false;
  h->childForceExpandWidth = false;
  content->node()->AddComponent<ContentSizeFitter>()->horizontalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> pages;
  for (int i = 0; i < 4; ++i) pages.push_back(Widget("Page", content->node(), {300, 200}));
  auto* sr = view->node()->AddComponent<ScrollRect>();
  sr->content = Ptr<RectTransform>(content);
  sr->vertical = false;
  auto* wrap = view->node()->AddComponent<WrapAroundList>();
  Layout();
  scene.Step(kDt);
  ASSERT_TRUE(wrap->initialised());
  // Wrapping lets the content travel without end, so the list has switched off the scroll view's
  // limits.
  EXPECT_EQ(sr->movementType, ScrollRect::MovementType::Unrestricted);
  float before = pages[0]->anchoredPosition().x;
  // Scroll three pages to the left: the first page goes after the last.
  content->SetAnchoredPosition({-900, 0});
  scene.Step(kDt);
  // The page moves by the length of the whole row, 4 * 300 = 1200, and so lands one page after the
  // last.
  EXPECT_FLOAT_EQ(pages[0]->anchoredPosition().x, before + 1200);
  // And back to the right beyond the start: the last page comes before the first, and the
  // pages stay one page apart.
  content->SetAnchoredPosition({600, 0});
  scene.Step(kDt);
  EXPECT_LT(pages[3]->anchoredPosition().x, pages[0]->anchoredPosition().x);
  std::vector<float> xs;
  for (auto* p : pages) xs.push_back(p->anchoredPosition().x);
  // The vector is in creation order, which no longer matches the order on screen.
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i] - xs[i - 1], 300);
}

}  // namespace
}  // namespace engine
