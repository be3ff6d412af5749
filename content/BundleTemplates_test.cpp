// Every bundle of the store read the way the configurator reads it: the template file
// "product" through the asset loader's template extraction, carrying its part components with
// the variants' materials and griptape prints taken from the bundle itself.
#include <gtest/gtest.h>

#include <string>

#include "assembly/AssemblyTypes.h"
#include "assembly/ChangeColorOption.h"
#include "assembly/ChangeGriptape.h"
#include "assembly/GriptapeContainer.h"
#include "assembly/GriptapeOptions.h"
#include "assets/ABProductData.h"
#include "assets/AssetTypes.h"
#include "assets/ModelTemplate.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTestContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace scooter {
namespace {

// Textures of the prints are uploaded, so the test has a GL context.
class BundleTemplates : public engine::RenderTest {};

TEST_F(BundleTemplates, EveryTemplateLoadsWithItsPartComponents) {
  // All kinds are registered before the first bundle is opened, since the loop asks for templates
  // and components by these types.
  engine::RenderTypes::Register();
  AssetTypes::Register();
  AssemblyTypes::Register();
  ModelTemplate::RegisterKind();

  std::string store = std::string(CONTENT_STORE_DIR) + "/AB_2020/AssetBundles/Android/";
  std::string error;
  // The manifest sits in a bundle named after its folder, "Android", and lists the bundles to
  // walk. If its asset is missing, Parse gets empty text and the assertion on its result decides.
  auto manifestBundle = engine::AssetBundle::LoadFromFile(store + "Android", &error);
  ASSERT_TRUE(manifestBundle) << error;
  auto manifest = engine::AssetBundleManifest::Parse(
      manifestBundle->ReadBytes(engine::AssetBundleManifest::kAssetName).value_or(""), &error);
  ASSERT_TRUE(manifest) << error;

  int decks = 0, griptapes = 0, variants = 0;
  for (const std::string& name : manifest->GetAllAssetBundles()) {
    // Names the bundle in each failure. A failed ASSERT in the loop ends the whole test, so later
    // bundles go unchecked; a failed EXPECT lets the walk go on.
    SCOPED_TRACE(name);
    auto bundle = engine::AssetBundle::LoadFromFile(store + name, &error);
    ASSERT_TRUE(bundle) << error;
    auto* model = bundle->LoadAsset<ModelTemplate>("product");
    ASSERT_TRUE(model && model->root);
    auto* data = model->root->GetComponent<ABProductData>();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->id, 0);
    // The product data must point back at the root of the very template it was loaded with, not at
    // another copy.
    EXPECT_EQ(data->productPrefab.get(), model->root.get());

    for (auto* colours : model->root->GetComponentsInChildren<ChangeColorOption>(true)) {
      ++variants;
      // Parallel lists: one material set per option and one material index per renderer. Three
      // options with two sets would fail here.
      EXPECT_EQ(colours->multiMaterials.size(), colours->options.size());
      EXPECT_EQ(colours->meshRenderers.size(), colours->materialIndexes.size());
      for (auto& r : colours->meshRenderers) EXPECT_TRUE(r);
      for (auto& set : colours->multiMaterials)
        for (auto& m : set.meterials) EXPECT_TRUE(m);
    }
    // A bundle without this component is simply not counted as a deck; the minimum after the loop
    // catches a store where none has it.
    if (auto* tape = model->root->GetComponent<ChangeGriptape>()) {
      ++decks;
      EXPECT_TRUE(tape->meshRenderer);
      EXPECT_EQ(tape->shaderTextureValue, "_GripTape");
    }
    if (auto* container = model->root->GetComponent<GriptapeContainer>()) {
      ++griptapes;
      // Asserted, not expected, because the next line dereferences the texture.
      ASSERT_TRUE(container->griptapeTexture);
      EXPECT_GT(container->griptapeTexture->width(), 0);
      // The options are optional on a griptape, but when present they need exactly one print each.
      if (auto* options = model->root->GetComponent<GriptapeOptions>()) {
        EXPECT_EQ(options->griptapeTextures.size(), options->options.size());
        for (auto& t : options->griptapeTextures) EXPECT_TRUE(t);
      }
    }
  }
  // These minimums keep the checks inside the ifs from passing unseen: at least six decks and six
  // griptapes must have been met. The variants figure counts colour components, not the single
  // colours in them.
  EXPECT_GT(decks, 5);
  EXPECT_GT(griptapes, 5);
  EXPECT_GT(variants, 10);
}

}  // namespace
}  // namespace scooter
