#pragma once

// The configurator's controllers over the fixture catalogue with a small part-picker page
// (ui/testdata/picker_page.json), started until the catalogue is read and the picker built.

#include <string>
#include <vector>

#include "assets/AssetTypes.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/render/RenderTypes.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Widgets.h"
#include "ui/BtnChangeProduct.h"
#include "ui/BtnShowCategory.h"
#include "ui/PickerTypes.h"
#include "ui/SharedValueTypes.h"
#include "ui/UIProductFilter.h"

namespace scooter::testing {

struct PickerFixture : TestControllers {
  engine::Node* tabs = nullptr;
  engine::Node* panels = nullptr;
  engine::Node* indicator = nullptr;

  explicit PickerFixture(const std::string& contentDir = CATALOGUE_TESTDATA)
      : TestControllers(contentDir) {
    engine::RenderTypes::Register();
    engine::RegisterWidgetTypes();
    SharedValueTypes::Register();
    AssetTypes::Register();
    PickerTypes::Register();
    std::string error;
    if (!engine::SceneLoader::LoadScene(PICKER_TESTDATA "/picker_page.json", scene, &error))
      throw std::runtime_error(error);
    tabs = scene.Find("PickerCanvas/Tabs");
    panels = scene.Find("PickerCanvas/Panels");
    indicator = scene.Find("PickerCanvas/Panel_CompatibilityUpdate");
    ui->categoryBtnsParent = tabs;
    ui->categoryPanelsParent = panels;
    ui->partsPanel = panels;
    ui->compatibilityUpdateMessage = indicator;
  }

  // Runs frames until the catalogue is read, the picker built and the start build made.
  void StartUp() {
    for (int i = 0; i < 200 && !api->IsReady(); ++i) scene.Step(1 / 60.0f);
    scene.Step(1 / 60.0f);  // the new cards start
  }

  BtnShowCategory* Tab(int categoryId) const { return ui->CategoryTab(categoryId); }
  engine::Node* Panel(int categoryId) const { return Tab(categoryId)->catPanel.get(); }
  engine::Node* List(int categoryId) const {
    return Panel(categoryId)->Find("Scroll View/Viewport/Content");
  }
  UIProductFilter* Filter(int categoryId) const {
    return Panel(categoryId)->GetComponent<UIProductFilter>();
  }
  // The cards of a category as they stand in its list, template first.
  std::vector<BtnChangeProduct*> Cards(int categoryId) const {
    std::vector<BtnChangeProduct*> out;
    for (auto& child : List(categoryId)->children())
      out.push_back(child->GetComponent<BtnChangeProduct>());
    return out;
  }
  BtnChangeProduct* Card(int productId) const {
    for (BtnChangeProduct* b : panels->GetComponentsInChildren<BtnChangeProduct>(true))
      if (b->product && b->product->id == productId && !b->resetProduct) return b;
    return nullptr;
  }
  BtnChangeProduct* ResetCard(int categoryId) const { return Cards(categoryId).at(1); }
  // The cards of a category that are shown, by product id (0 for the reset card).
  std::vector<int> ShownIds(int categoryId) const {
    std::vector<int> out;
    for (auto& child : List(categoryId)->children())
      if (child->activeSelf()) out.push_back(child->GetComponent<BtnChangeProduct>()->product->id);
    return out;
  }
  // The product ids of the highlighted cards of a category.
  std::vector<int> HighlightedIds(int categoryId) const {
    std::vector<int> out;
    for (BtnChangeProduct* b : Cards(categoryId))
      if (b->node()->activeSelf() && b->node()->FindChild("Img_Active")->activeSelf())
        out.push_back(b->product->id);
    return out;
  }
  // The entries' chosen colour in the fixture page.
  static engine::Vector4 Accent() { return {20 / 255.0f, 182 / 255.0f, 240 / 255.0f, 1}; }
  static std::string Text(engine::Node* n, const char* path) {
    return n->Find(path)->GetComponent<engine::Text>()->text;
  }
};

}  // namespace scooter::testing
