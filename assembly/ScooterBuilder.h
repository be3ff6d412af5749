#pragma once

#include <string>

#include "catalogue/Configuration.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class BoolVariable;
class GameEvent;

// Keeps the 3D scooter in the scene under the build root "ObjParent": one node per part,
// swapped by one task per category when the selection changes.
//
// In this build the part tasks are not there yet: the entry points dispatch by category and
// log the task they would start, and no model is placed.
class ScooterBuilder : public engine::Component {
  ENGINE_COMPONENT(ScooterBuilder)
 public:
  static ScooterBuilder* Instance() { return mInstance; }
  ScooterBuilder();
  ~ScooterBuilder() override;

  engine::Ptr<GameEvent> partsChanged;
  engine::Ptr<BoolVariable> scooterCompleteVar;
  engine::Ptr<engine::Node> objParent;  // the build root "ObjParent"
  bool useShadows = true;
  int griptapeId = -1;
  int griptapeIndex = -1;
  int deckIndex = -1;
  engine::Ptr<engine::Node> deck;
  int forkIndex = -1;
  engine::Ptr<engine::Node> fork;
  int wheelIndex = -1;
  engine::Ptr<engine::Node> frontWheel;
  engine::Ptr<engine::Node> rearWheel;
  int headsetIndex = -1;
  engine::Ptr<engine::Node> headset;
  int clampIndex = -1;
  engine::Ptr<engine::Node> clamp;
  int compressionIndex = -1;
  int handlebarIndex = -1;
  engine::Ptr<engine::Node> handlebar;
  int gripsIndex = -1;
  engine::Ptr<engine::Node> leftGrip;
  engine::Ptr<engine::Node> rightGrip;

  void CreateStartScooter();
  void DeleteScooter();
  bool CheckIfCurBuildCompleted();

  // Start the category's part task for product `id`; they return at once.
  void ChangeProduct(int id);
  void ChangeToDefaultProduct(int currentProductId);
  void ChangeBoard(int id) { StartPartTask("ChangeBoard", id); }
  void ChangeFork(int id) { StartPartTask("ChangeFork", id); }
  void ChangeWheels(int id) { StartPartTask("ChangeWheels", id); }
  void ChangeHandlebar(int id) { StartPartTask("ChangeHandlebar", id); }
  void ChangeClamp(int id) { StartPartTask("ChangeClamp", id); }
  void ChangeHeadset(int id) { StartPartTask("ChangeHeadset", id); }
  void ChangeGrips(int id) { StartPartTask("ChangeGrips", id); }
  void ChangeGriptape(int id) { StartPartTask("ChangeGriptape", id); }

  // Replaces the build with a saved one: the default scooter, then every product of the
  // build selected and its part task started, with an empty undo history at the end.
  void LoadConfiguration(const Configuration& config);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  // Starts the category task with `id` (0 = the default part).
  void StartPartTask(const char* entryPoint, int id);

  static inline ScooterBuilder* mInstance = nullptr;
};

}  // namespace scooter
