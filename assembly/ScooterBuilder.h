#pragma once

#include <memory>
#include <string>

#include "catalogue/Configuration.h"
#include "catalogue/PartCategories.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"

namespace scooter {

class BoolVariable;
class GameEvent;
struct Product;
struct ProductOptionValue;

// Keeps the 3D scooter in the scene under the build root "ObjParent": one node per part,
// each placed on an attach point of the part it hangs on and then moved back under the root
// (parts are never nested), and one task per category that swaps a part's model.
class ScooterBuilder : public engine::Component {
  ENGINE_COMPONENT(ScooterBuilder)
 public:
  static ScooterBuilder* Instance() { return mInstance; }
  ScooterBuilder();
  ~ScooterBuilder() override;

  engine::Ptr<GameEvent> partsChanged;
  engine::Ptr<BoolVariable> scooterCompleteVar;
  engine::Ptr<engine::Node> shadowRwheel;  // shadow templates
  engine::Ptr<engine::Node> shadowDeck;
  engine::Ptr<engine::Node> shadowFwheel;
  engine::Ptr<engine::Node> shadowDeckTransform;  // the shadow instances, made once
  engine::Ptr<engine::Node> shadowFWheelTransform;
  engine::Ptr<engine::Node> shadowRWheelTransform;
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

  // How many frames the deck task waits for the chosen griptape's template before the new
  // deck shows the default griptape (about five seconds at 60 frames a second).
  static constexpr int kGriptapeWaitFrames = 300;

  void CreateStartScooter();
  void DeleteScooter();
  bool CheckIfCurBuildCompleted();

  // Placing `obj` on the attach point of `rel`; false (logged) when a node or the point is
  // missing, which leaves `obj` where it was.
  bool RepositionFork(engine::Node* obj, engine::Node* rel);
  bool RepositionHeadSet(engine::Node* obj, engine::Node* rel);
  bool RepositionClamp(engine::Node* obj, engine::Node* rel);
  bool RepositionHandlebar(engine::Node* obj, engine::Node* rel);
  bool RepositionFrontWheel(engine::Node* obj, engine::Node* rel);
  bool RepositionRearWheel(engine::Node* obj, engine::Node* rel);
  bool RepositionLeftGrip(engine::Node* obj, engine::Node* rel);
  bool RepositionRightGrip(engine::Node* obj, engine::Node* rel);
  void RepositionShadows();

  // Depth-first, the root first; names compared trimmed of white space, case-sensitive.
  static engine::Node* FindTransform(engine::Node* parent, const std::string& name);

  // Start the category's part task for product `id`; they return at once.
  void ChangeProduct(int id);
  void ChangeToDefaultProduct(int currentProductId);
  void ChangeBoard(int id);
  void ChangeFork(int id);
  void ChangeWheels(int id);
  void ChangeHandlebar(int id);
  void ChangeClamp(int id);
  void ChangeHeadset(int id);
  void ChangeGrips(int id);
  void ChangeGriptape(int id);

  // Replaces the build with a saved one: the default scooter, then every product of the
  // build selected and its part task started, with an empty undo history at the end. Of
  // several products of one category only the last counts, as selecting them in turn leaves.
  void LoadConfiguration(const Configuration& config);
  // The positions of `ids` a build load takes: the last known id of each category, in order.
  static std::vector<size_t> OnePartPerCategory(const std::vector<int>& ids);
  // The clear button: the default scooter and an empty selection and history.
  void ResetBuild();

  // Debug sweeps over the catalogue.
  engine::Task LoadAllComponents();
  engine::Task LoadAllComponentsWithColors();
  // Receives every newly created part node.
  void AddToReder(engine::Node* node);

  // Colours and griptape of the current build.
  void ChangeProductColor(int categoryId, const std::shared_ptr<ProductOptionValue>& value);
  void ChangeGriptapeColor(const std::shared_ptr<ProductOptionValue>& value);
  // An editing aid: a ChangeColorOption on `node` with the product's sellable variants.
  static void AddColorData(engine::Node* node, const Product& product);

  // Advanced by LoadConfiguration and ResetBuild: a part task that resumes into a newer
  // build ends without touching the scene.
  int buildGeneration() const { return generation_; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The task of a category with one model per part (deck, fork, headset, clamp, handlebar,
  // grips), in three steps: the template, the new nodes coloured, their placement.
  engine::Task PartTask(const PartCategory& category, int id);
  std::shared_ptr<Product> ChosenProduct(const PartCategory& category, int id);
  engine::Ptr<engine::Node> PartTemplate(const PartCategory& category, int id) const;
  PartCategory::Nodes NewParts(const PartCategory& category, const engine::Node* tmpl);
  engine::Task MoveGriptapeTo(engine::Node* newDeck);
  void PlaceParts(const PartCategory& category, const PartCategory::Nodes& parts);
  engine::Task WheelsTask(int id);
  engine::Task GriptapeTask(int id);
  // Places `obj` on point `point` of `rel`; returns the point, null when missing.
  engine::Node* PlaceOn(engine::Node* obj, engine::Node* rel, const char* point, bool zeroRotation,
                        const char* operation);
  void SteeringTilt(engine::Node* obj, engine::Node* deckNode, const engine::Vector3& from);
  void GripDirection(engine::Node* obj, engine::Node* bar);
  engine::Node* NewPart(const engine::Node* tmpl);
  void PartsSwapped();
  void EnsureBuildRoot();

  int generation_ = 0;
  static inline ScooterBuilder* mInstance = nullptr;
};

}  // namespace scooter
