// A list chip's marker follows its list, also when the chip's tab is closed by a second tap.
#include "ui/ShownMarker.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "ui/ActiveTab.h"

namespace scooter {
namespace {

// Taps two chips through opening, switching, closing and reopening. After each step the markers
// are compared with the expected state, and the first list is checked as well.
TEST(ShownMarker, TheMarkerIsShownExactlyWhileItsPanelIs) {
  engine::Scene scene;
  engine::Node* chips = scene.CreateNode("Sections");
  engine::Node* lists = scene.CreateNode("Lists");
  // Builds one chip with its tab and marker on the same node; both point to the same list, which
  // is what ties the marker to the tab's effect.
  auto chip = [&](const char* name) {
    engine::Node* n = chips->CreateChild(name);
    auto* tab = n->AddComponent<ActiveTab>();
    tab->catPanel = lists->CreateChild(std::string(name) + "_List");
    auto* marker = n->AddComponent<ShownMarker>();
    marker->panel = tab->catPanel;
    marker->marker = n->CreateChild("Img_Active");
    return tab;
  };
  ActiveTab* own = chip("Own");
  ActiveTab* pub = chip("Public");
  // The first row expects this list open before any tap.
  own->isActive = true;
  auto marked = [&](ActiveTab* t) { return t->GetComponent<ShownMarker>()->marker->activeSelf(); };

  struct Step {
    const char* what;
    ActiveTab* tap;
    // Expected state after the tap. In the third row both are false: closing one list does not
    // reopen the other.
    bool own, pub;
  } steps[] = {{"start", nullptr, true, false},
               {"public", pub, false, true},
               {"public again: closed", pub, false, false},
               {"own", own, true, false}};
  for (const Step& s : steps) {
    if (s.tap) s.tap->Onclick();
    // The markers change in LateUpdate, so a frame must pass before they are read.
    scene.Step(1.0f / 60);
    EXPECT_EQ(marked(own), s.own) << s.what;
    EXPECT_EQ(marked(pub), s.pub) << s.what;
    EXPECT_EQ(own->catPanel->activeSelf(), s.own) << s.what;
  }
}

}  // namespace
}  // namespace scooter
