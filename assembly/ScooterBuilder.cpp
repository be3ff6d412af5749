#include "assembly/ScooterBuilder.h"

#include "assembly/ProductsManager.h"
#include "catalogue/CategoryIDHelper.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/FieldVisitor.h"
#include "ui/BoolVariable.h"
#include "ui/GameEvent.h"
#include "ui/UIManager.h"

namespace scooter {

using engine::Log;

ScooterBuilder::ScooterBuilder() { mInstance = this; }

ScooterBuilder::~ScooterBuilder() {
  if (mInstance == this) mInstance = nullptr;
}

void ScooterBuilder::Fields(engine::FieldVisitor& v) {
  v("partsChanged", partsChanged);
  v("scooterCompleteVar", scooterCompleteVar);
  v("useShadows", useShadows);
}

void ScooterBuilder::Start() {
  if (scooterCompleteVar) scooterCompleteVar->SetValue(false);
  if (scene()) objParent = scene()->CreateNode("ObjParent");
  // AR placement takes the build root once the AR manager exists.
}

void ScooterBuilder::CreateStartScooter() {
  Log::Info("ScooterBuilder.CreateStartScooter(): the default part models are not placed yet");
}

void ScooterBuilder::DeleteScooter() {
  for (auto* part : {&deck, &fork, &frontWheel, &rearWheel, &headset, &clamp, &handlebar, &leftGrip,
                     &rightGrip}) {
    engine::Destroy(*part);
    part->reset();
  }
}

bool ScooterBuilder::CheckIfCurBuildCompleted() {
  bool complete = deckIndex >= 0 && forkIndex >= 0 && wheelIndex >= 0 && headsetIndex >= 0 &&
                  handlebarIndex >= 0 && gripsIndex >= 0 && griptapeIndex >= 0 &&
                  (clampIndex >= 0 || compressionIndex >= 0);
  if (scooterCompleteVar) scooterCompleteVar->SetValue(complete);
  return complete;
}

void ScooterBuilder::StartPartTask(const char* entryPoint, int id) {
  Log::Info(std::string("ScooterBuilder.") + entryPoint + "(" + std::to_string(id) +
            "): the part task is not built yet; the model is unchanged");
}

void ScooterBuilder::ChangeProduct(int id) {
  ServerAPI* api = ServerAPI::Instance();
  auto product = api ? api->GetProduct(id) : nullptr;
  if (!product) {
    Log::Warning("ChangeProduct: product " + std::to_string(id) + " is not in the catalogue");
    return;
  }
  switch (product->category) {
    case CategoryIDHelper::Board:
      return ChangeBoard(id);
    case CategoryIDHelper::Fork:
      return ChangeFork(id);
    case CategoryIDHelper::Wheels:
      return ChangeWheels(id);
    case CategoryIDHelper::Bar:
      return ChangeHandlebar(id);
    case CategoryIDHelper::Clamp:
      return ChangeClamp(id);
    case CategoryIDHelper::Headset:
      return ChangeHeadset(id);
    case CategoryIDHelper::Grips:
      return ChangeGrips(id);
    case CategoryIDHelper::Griptape:
      return ChangeGriptape(id);
    default:
      return;  // compression, complete scooters and unknown categories have no part task
  }
}

void ScooterBuilder::ChangeToDefaultProduct(int currentProductId) {
  ServerAPI* api = ServerAPI::Instance();
  auto product = api ? api->GetProduct(currentProductId) : nullptr;
  if (!product) {
    Log::Warning("ChangeToDefaultProduct: product " + std::to_string(currentProductId) +
                 " is not in the catalogue");
    return;
  }
  switch (product->category) {
    case CategoryIDHelper::Board:
      return ChangeBoard(0);
    case CategoryIDHelper::Fork:
      return ChangeFork(0);
    case CategoryIDHelper::Wheels:
      return ChangeWheels(0);
    case CategoryIDHelper::Bar:
      return ChangeHandlebar(0);
    case CategoryIDHelper::Compression:
    case CategoryIDHelper::Clamp:
      return ChangeClamp(0);
    case CategoryIDHelper::Headset:
      return ChangeHeadset(0);
    case CategoryIDHelper::Grips:
      return ChangeGrips(0);
    case CategoryIDHelper::Griptape:
      return ChangeGriptape(0);
    default:
      Log::Info("Unknown category:" + std::to_string(product->category));
  }
}

void ScooterBuilder::LoadConfiguration(const Configuration& config) {
  if (auto* ui = UIManager::Instance()) ui->lastChangeWasMadeByUser = false;
  DeleteScooter();
  CreateStartScooter();
  ProductsManager* selection = ProductsManager::Instance();
  if (!selection) {
    Log::Warning("LoadConfiguration: no ProductsManager; the build is not loaded");
    return;
  }
  selection->ClearSelectedProducts();
  for (size_t i = 0; i < config.product_ids.size(); ++i) {
    int id = config.product_ids[i];
    std::string sku =
        i < config.product_ids_with_sku.size() ? config.product_ids_with_sku[i] : "null";
    selection->SelectProduct(id, sku);
    ChangeProduct(id);
    selection->ResetActionQueue();
  }
}

}  // namespace scooter
