/*
 * Keeps the 3D scooter model in step with the chosen parts and rebuilds it when a build is loaded
 * or cleared. A swap starts a coroutine that waits for the product's template, copies it, puts the
 * copy on a named attach point of a neighbouring part and destroys the old node. An index of -1
 * means the default part, which counts as not chosen when completeness is judged. Loading and
 * clearing raise generation_ before deleting the model; swap tasks compare it after their waits,
 * so an old swap leaves the new build alone.
 */
#include "assembly/ScooterBuilder.h"

#include <algorithm>
#include <unordered_map>

#include "assembly/ChangeColorOption.h"
#include "assembly/ChangeGriptape.h"
#include "assembly/GriptapeContainer.h"
#include "assembly/GriptapeOptions.h"
#include "assembly/ProductsManager.h"
#include "assets/LoadManager.h"
#include "catalogue/CategoryIDHelper.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/MeshRenderer.h"
#include "ui/BoolVariable.h"
#include "ui/GameEvent.h"
#include "ui/UIManager.h"
#include "view/ARManager.h"

namespace scooter {

using engine::Log;
using engine::Node;
using engine::Ptr;
using engine::Vector3;

namespace {

// Depth-first search that includes the start node and returns the first match. Node names are
// trimmed here but `name` is not, so the caller passes it already trimmed, as FindTransform does.
Node* FindTrimmed(Node* n, const std::string& name) {
  if (engine::Strings::Trim(n->name()) == name) return n;
  for (auto& child : n->children())
    if (Node* hit = FindTrimmed(child.get(), name)) return hit;
  return nullptr;
}

// The first renderer with a mesh: the node itself, then its children depth-first.
engine::MeshRenderer* FirstMesh(Node* n) {
  if (auto* r = n->GetComponent<engine::MeshRenderer>(); r && r->mesh()) return r;
  for (auto& child : n->children())
    if (auto* r = FirstMesh(child.get())) return r;
  return nullptr;
}

Ptr<Node> TemplateAt(const std::vector<Ptr<Node>>& prefabs, int index) {
  if (index < 0 || index >= static_cast<int>(prefabs.size())) return nullptr;
  return prefabs[index];
}

}  // namespace

ScooterBuilder::ScooterBuilder() { mInstance = this; }

ScooterBuilder::~ScooterBuilder() {
  if (mInstance == this) mInstance = nullptr;
}

void ScooterBuilder::Fields(engine::FieldVisitor& v) {
  v("partsChanged", partsChanged);
  v("scooterCompleteVar", scooterCompleteVar);
  v("shadowRwheel", shadowRwheel);
  v("shadowDeck", shadowDeck);
  v("shadowFwheel", shadowFwheel);
  v("shadowDeckTransform", shadowDeckTransform);
  v("shadowFWheelTransform", shadowFWheelTransform);
  v("shadowRWheelTransform", shadowRWheelTransform);
  v("objParent", objParent);
  v("useShadows", useShadows);
  v("griptapeId", griptapeId);
  v("griptapeIndex", griptapeIndex);
  v("deckIndex", deckIndex);
  v("deck", deck);
  v("forkIndex", forkIndex);
  v("fork", fork);
  v("wheelIndex", wheelIndex);
  v("frontWheel", frontWheel);
  v("rearWheel", rearWheel);
  v("headsetIndex", headsetIndex);
  v("headset", headset);
  v("clampIndex", clampIndex);
  v("clamp", clamp);
  v("compressionIndex", compressionIndex);
  v("handlebarIndex", handlebarIndex);
  v("handlebar", handlebar);
  v("gripsIndex", gripsIndex);
  v("leftGrip", leftGrip);
  v("rightGrip", rightGrip);
}

void ScooterBuilder::Start() {
  if (scooterCompleteVar) scooterCompleteVar->SetValue(false);
  EnsureBuildRoot();
  if (auto* ar = ARManager::Instance()) ar->movableObject = objParent;
}

void ScooterBuilder::EnsureBuildRoot() {
  // The start-up task may build the scooter in the same first frame, before this Start.
  if (!objParent && scene()) objParent = scene()->CreateNode("ObjParent");
}

void ScooterBuilder::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) StartTask(LoadAllComponents());
}

// ---------------------------------------------------------------- placement

Node* ScooterBuilder::FindTransform(Node* parent, const std::string& name) {
  if (!parent) return nullptr;
  return FindTrimmed(parent, std::string(engine::Strings::Trim(name)));
}

// Returns the attach point, or null with obj left where it was. The local position is zeroed after
// the reparenting, so it is measured from the attach point. Grips pass zeroRotation as false
// because GripDirection sets their rotation right afterwards.
Node* ScooterBuilder::PlaceOn(Node* obj, Node* rel, const char* point, bool zeroRotation,
                              const char* operation) {
  if (!obj || !rel) {
    Log::Warning(std::string(operation) + ": nothing to place or nothing to place it on");
    return nullptr;
  }
  Node* p = FindTransform(rel, point);
  if (!p) {
    Log::Error(std::string(operation) + ": \"" + rel->name() + "\" has no attach point \"" + point +
               "\"; \"" + obj->name() + "\" stays where it is");
    return nullptr;
  }
  obj->SetParent(p, false);
  obj->SetLocalPosition(Vector3(0));
  if (zeroRotation) obj->SetLocalRotation(engine::math::Identity());
  return p;
}

// Leans the part along the line from the headset point to the fork point. The signed angle a from
// `from` to that line, about the part's right axis, becomes a local X rotation of a - 90: 90 gives
// no tilt, 75 gives -15. It has to run while obj still hangs on the attach point, since the angles
// are local to it.
void ScooterBuilder::SteeringTilt(Node* obj, Node* deckNode, const Vector3& from) {
  Node* forkPoint = FindTransform(deckNode, "_ForkPoint");
  Node* headsetPoint = FindTransform(deckNode, "_HeadsetPoint");
  if (!forkPoint || !headsetPoint) {
    Log::Error("Steering tilt: \"" + deckNode->name() +
               "\" lacks \"_ForkPoint\" or \"_HeadsetPoint\"; no tilt applied");
    return;
  }
  Vector3 v = forkPoint->position() - headsetPoint->position();
  float a = engine::math::SignedAngle(from, v, obj->right());
  obj->SetLocalEulerAngles(Vector3(-(90.0f - a), 0, 0));
}

// Turns the grip so that its X axis points at the middle of the bar. The direction is taken from
// the grip's current position, so it must already be on its attach point. The same template can
// then serve both ends of the bar.
void ScooterBuilder::GripDirection(Node* obj, Node* bar) {
  Node* mid = FindTransform(bar, "_MidGripPoint");
  if (!mid) {
    Log::Error("Grip direction: \"" + bar->name() + "\" has no \"_MidGripPoint\"");
    return;
  }
  obj->SetRotation(
      engine::math::FromToRotation(Vector3(1, 0, 0), mid->position() - obj->position()));
}

bool ScooterBuilder::RepositionFork(Node* obj, Node* rel) {
  if (!PlaceOn(obj, rel, "_ForkPoint", true, "RepositionFork")) return false;
  // The tilt is set under the attach point, and only then does the fork move to objParent with its
  // world placement kept. The part thus stays in place without remaining a child of the deck,
  // which may be replaced later.
  SteeringTilt(obj, rel, rel->forward());
  obj->SetParent(objParent.get(), true);
  return true;
}

bool ScooterBuilder::RepositionHeadSet(Node* obj, Node* rel) {
  if (!PlaceOn(obj, rel, "_HeadsetPoint", true, "RepositionHeadSet")) return false;
  SteeringTilt(obj, rel, obj->forward());
  obj->SetParent(objParent.get(), true);
  return true;
}

bool ScooterBuilder::RepositionClamp(Node* obj, Node* rel) {
  if (!PlaceOn(obj, rel, "_ClampPoint", true, "RepositionClamp")) return false;
  obj->SetParent(objParent.get(), true);
  return true;
}

bool ScooterBuilder::RepositionHandlebar(Node* obj, Node* rel) {
  if (!PlaceOn(obj, rel, "_ClampPoint", true, "RepositionHandlebar")) return false;
  obj->SetParent(objParent.get(), true);
  return true;
}

bool ScooterBuilder::RepositionFrontWheel(Node* obj, Node* rel) {
  if (!PlaceOn(obj, rel, "_FrontWheel", true, "RepositionFrontWheel")) return false;
  obj->SetParent(objParent.get(), true);
  // RepositionShadows does nothing without a rear wheel, and the front wheel is placed while
  // rearWheel is still empty during a rebuild or a wheel swap. Waiting 0.1 seconds lets the caller
  // fill the slots before they are read.
  Invoke([this] { RepositionShadows(); }, 0.1f);
  return true;
}

bool ScooterBuilder::RepositionRearWheel(Node* obj, Node* rel) {
  if (!PlaceOn(obj, rel, "_RearWheel", true, "RepositionRearWheel")) return false;
  obj->SetParent(objParent.get(), true);
  Invoke([this] { RepositionShadows(); }, 0.1f);
  return true;
}

bool ScooterBuilder::RepositionLeftGrip(Node* obj, Node* rel) {
  if (!PlaceOn(obj, rel, "_LeftGripPoint", false, "RepositionLeftGrip")) return false;
  GripDirection(obj, rel);
  obj->SetParent(objParent.get(), true);
  return true;
}

bool ScooterBuilder::RepositionRightGrip(Node* obj, Node* rel) {
  if (!PlaceOn(obj, rel, "_RightGripPoint", false, "RepositionRightGrip")) return false;
  GripDirection(obj, rel);
  obj->SetParent(objParent.get(), true);
  return true;
}

// Half the height of the rear wheel's mesh is taken off each wheel's position: a wheel 0.2 high
// with its centre at y 0.1 gets its shadow at y 0. The deck's shadow uses the rear wheel's ground
// height under the deck's own x and z. Without a mesh the height is 0 and the shadows sit at the
// wheel positions.
void ScooterBuilder::RepositionShadows() {
  if (!useShadows || !rearWheel) return;
  auto* mesh = FirstMesh(rearWheel.get());
  float h = mesh ? mesh->bounds().size().y : 0.0f;
  Vector3 down(0, h / 2, 0);
  if (shadowFWheelTransform && frontWheel)
    shadowFWheelTransform->SetPosition(frontWheel->position() - down);
  Vector3 rear = rearWheel->position() - down;
  if (shadowRWheelTransform) shadowRWheelTransform->SetPosition(rear);
  if (shadowDeckTransform && deck)
    shadowDeckTransform->SetPosition(Vector3(deck->position().x, rear.y, deck->position().z));
}

// ---------------------------------------------------------------- the whole build

Node* ScooterBuilder::NewPart(const Node* tmpl) {
  if (!tmpl) return nullptr;
  if (objParent) return engine::Instantiate(*tmpl, objParent.get());
  // No build root (no scene): the copy goes to the top of this component's scene.
  return scene() ? scene()->Adopt(engine::CloneTree(*tmpl)) : nullptr;
}

// Puts the default parts together and sets the indices named in the category table to -1, so no
// default part counts as chosen. It overwrites the part slots without destroying what they hold,
// so DeleteScooter has to run first, as both callers in this file do.
void ScooterBuilder::CreateStartScooter() {
  Log::Info("CreateStartScooter()");
  for (const PartCategory& category : PartCategories::All())
    if (category.index) this->*category.index = -1;
  griptapeId = -1;
  EnsureBuildRoot();

  if (useShadows) {
    Ptr<Node>* shadows[] = {&shadowDeckTransform, &shadowFWheelTransform, &shadowRWheelTransform};
    Ptr<Node>* templates[] = {&shadowDeck, &shadowFwheel, &shadowRwheel};
    for (int i = 0; i < 3; ++i) {
      Ptr<Node>& s = *shadows[i];
      if (!s && *templates[i]) s = NewPart(templates[i]->get());
      if (s) {
        s->SetPosition(Vector3(0));
        s->SetRotation(engine::math::Identity());
      }
    }
  }

  LoadManager* lm = LoadManager::Instance();
  if (!lm) {
    Log::Error("CreateStartScooter: there is no LoadManager; no default parts");
    return;
  }
  if (!lm->defaultDeck || !lm->defaultFork || !lm->defaultWheel || !lm->defaultHeadset ||
      !lm->defaultClamp || !lm->defaultHandlebar || !lm->defaultGrips)
    Log::Error("CreateStartScooter: a default part template is missing; that part is left out");
  // The order follows the attach points: the deck stands at the origin; fork, rear wheel and
  // headset go on the deck, the front wheel on the fork, clamp and bar on the headset, grips on
  // the bar. A part placed before its carrier exists would find no attach point.
  deck = NewPart(lm->defaultDeck.get());
  if (deck) {
    deck->SetPosition(Vector3(0));
    deck->SetRotation(engine::math::Identity());
  }
  fork = NewPart(lm->defaultFork.get());
  RepositionFork(fork.get(), deck.get());
  frontWheel = NewPart(lm->defaultWheel.get());
  RepositionFrontWheel(frontWheel.get(), fork.get());
  rearWheel = NewPart(lm->defaultWheel.get());
  RepositionRearWheel(rearWheel.get(), deck.get());
  headset = NewPart(lm->defaultHeadset.get());
  RepositionHeadSet(headset.get(), deck.get());
  clamp = NewPart(lm->defaultClamp.get());
  RepositionClamp(clamp.get(), headset.get());
  handlebar = NewPart(lm->defaultHandlebar.get());
  RepositionHandlebar(handlebar.get(), headset.get());
  leftGrip = NewPart(lm->defaultGrips.get());
  RepositionLeftGrip(leftGrip.get(), handlebar.get());
  rightGrip = NewPart(lm->defaultGrips.get());
  RepositionRightGrip(rightGrip.get(), handlebar.get());
}

// Empties the part slots but keeps the shadows, the indices and the running tasks. Callers raise
// generation_ first so that a waiting task does not put its part into the new build.
void ScooterBuilder::DeleteScooter() {
  for (auto* part : {&deck, &fork, &frontWheel, &rearWheel, &headset, &clamp, &handlebar, &leftGrip,
                     &rightGrip}) {
    engine::Destroy(*part);
    part->reset();
  }
}

// A part counts once its index is 0 or higher. Clamp and compression stand in for each other:
// clampIndex -1 with compressionIndex 0 still passes, while both at -1 do not.
bool ScooterBuilder::CheckIfCurBuildCompleted() {
  bool complete = deckIndex >= 0 && forkIndex >= 0 && wheelIndex >= 0 && headsetIndex >= 0 &&
                  handlebarIndex >= 0 && gripsIndex >= 0 && griptapeIndex >= 0 &&
                  (clampIndex >= 0 || compressionIndex >= 0);
  if (scooterCompleteVar) scooterCompleteVar->SetValue(complete);
  return complete;
}

// ---------------------------------------------------------------- part tasks

namespace {

std::shared_ptr<Product> ProductAt(const std::vector<std::shared_ptr<Product>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[index];
}

// Waits until the part loader holds the product's template (or its category default).
engine::Task LoadPart(std::shared_ptr<Product> product) {
  LoadManager* lm = LoadManager::Instance();
  if (!lm || !product) co_return;
  co_await lm->LoadPartAsync(product);
}

std::shared_ptr<engine::Texture> DefaultGriptape() {
  LoadManager* lm = LoadManager::Instance();
  return lm ? lm->defaultGriptape : nullptr;
}

std::shared_ptr<engine::Texture> GriptapeTextureAt(int index) {
  LoadManager* lm = LoadManager::Instance();
  Ptr<Node> tmpl = lm ? TemplateAt(lm->griptapesPrefabs, index) : nullptr;
  if (!tmpl) return nullptr;
  auto* container = tmpl->GetComponent<GriptapeContainer>();
  return container ? container->griptapeTexture : nullptr;
}

void ApplyColour(Node* node, const std::shared_ptr<Product>& product) {
  if (!node || !product || !product->selOptionValue) return;
  if (auto* colours = node->GetComponent<ChangeColorOption>())
    colours->Change(*product->selOptionValue);
}

const PartCategory& RowOf(int catID) { return *PartCategories::ById(catID); }

void Trace(const char* entryPoint, int id) {
  Log::Info(std::string("ScooterBuilder.") + entryPoint + "(" + std::to_string(id) + ")");
}

}  // namespace

void ScooterBuilder::AddToReder(Node*) {}

// The completeness variable is set before the event is raised, so listeners that read it see the
// state after the swap.
void ScooterBuilder::PartsSwapped() {
  bool complete = CheckIfCurBuildCompleted();
  if (auto* ui = UIManager::Instance()) ui->UpdateIncompleteStatus(complete);
  if (partsChanged) partsChanged->Raise();
}

// Swaps one category's part. ChosenProduct stores the new index before the first wait and
// PartTemplate reads the index after it, so when two picks overlap the earlier task also goes by
// the newer index. The `category` reference is used after suspension and must therefore point into
// the table, not to a temporary. Without a template the old part stays in place.
engine::Task ScooterBuilder::PartTask(const PartCategory& category, int id) {
  const int generation = generation_;
  std::shared_ptr<Product> product = ChosenProduct(category, id);
  if (product) co_await LoadPart(product);
  // A clear or a build load since this task started: the new build is not ours to change.
  if (generation != generation_) co_return;
  Ptr<Node> tmpl = PartTemplate(category, id);
  if (!tmpl) co_return;

  PartCategory::Nodes parts = NewParts(category, tmpl.get());
  if (category.carriesGriptape) {
    co_await MoveGriptapeTo(parts[0]);
    if (generation != generation_) {
      // The new deck is not in the deck slot yet, so DeleteScooter could not have found it;
      // without this it would be left in the scene beside the new build.
      engine::Destroy(parts[0]);
      co_return;
    }
  }
  if (id > 0)
    for (Node* part : parts) ApplyColour(part, product);

  PlaceParts(category, parts);
  PartsSwapped();
}

// The product of a part task (none for the default part) and the builder's index of it.
std::shared_ptr<Product> ScooterBuilder::ChosenProduct(const PartCategory& category, int id) {
  ServerAPI* api = ServerAPI::Instance();
  // The reference writes through to the builder's own index. The same number addresses the
  // catalogue list here and the loader's prefabs in PartTemplate, so these two have to keep the
  // same order.
  int& index = this->*category.index;
  index = (id > 0 && api) ? api->GetProductFromCategoryIndex(id, category.id) : -1;
  return (id > 0 && api) ? ProductAt(api->*category.list, index) : nullptr;
}

// The template at the current index (a later selection may have moved it); when that
// template is not loaded (yet), the default keeps the category with a model.
Ptr<Node> ScooterBuilder::PartTemplate(const PartCategory& category, int id) const {
  LoadManager* lm = LoadManager::Instance();
  if (!lm) {
    Log::Error("Part task: there is no LoadManager; the part is not changed");
    return nullptr;
  }
  Ptr<Node> tmpl = lm->*category.defaultPart;
  if (id != 0)
    if (Ptr<Node> loaded = TemplateAt(lm->*category.prefabs, this->*category.index)) tmpl = loaded;
  if (!tmpl)
    Log::Error("Part task: no template for product " + std::to_string(id) +
               " and no default; the part is not changed");
  return tmpl;
}

PartCategory::Nodes ScooterBuilder::NewParts(const PartCategory& category, const Node* tmpl) {
  PartCategory::Nodes parts{};
  for (int i = 0; i < category.nodeCount(); ++i) {
    parts[i] = NewPart(tmpl);
    AddToReder(parts[i]);
  }
  // This category gets no attach point here: the deck is set to the origin of the build root
  // before other parts are placed on it.
  if (category.carriesGriptape && parts[0]) {
    parts[0]->SetLocalPosition(Vector3(0));
    parts[0]->SetLocalRotation(engine::math::Identity());
  }
  return parts;
}

// The chosen griptape moves over to a new deck once its template is there.
engine::Task ScooterBuilder::MoveGriptapeTo(Node* newDeck) {
  ServerAPI* api = ServerAPI::Instance();
  LoadManager* lm = LoadManager::Instance();
  auto tape = api && griptapeIndex >= 0 ? api->GetProduct(griptapeId) : nullptr;
  if (!newDeck || !lm || !tape || !tape->hasModel) co_return;
  const int generation = generation_;
  int frames = 0;
  // griptapeIndex is read again on every pass, so a tape chosen during the wait is the one waited
  // for. The frame limit keeps a failed load from holding up the deck swap for good.
  while (!TemplateAt(lm->griptapesPrefabs, griptapeIndex) && frames < kGriptapeWaitFrames) {
    co_await engine::NextFrame{};
    ++frames;
  }
  if (generation != generation_) co_return;
  auto texture = GriptapeTextureAt(griptapeIndex);
  if (!texture) texture = DefaultGriptape();  // the griptape's load failed
  // The qualified name is needed because ScooterBuilder has a method called ChangeGriptape, which
  // hides the component class of the same name inside its members.
  if (auto* g = newDeck->GetComponent<scooter::ChangeGriptape>())
    g->Change(texture);
  else
    Log::Info("TODO: MISSING ChangeGriptape COMPONENT: " + newDeck->name());
}

// The new nodes go on their attach points and the parts hanging on them follow; then the
// old nodes make way.
void ScooterBuilder::PlaceParts(const PartCategory& category, const PartCategory::Nodes& parts) {
  // The new nodes are passed as an argument because the slots still hold the old ones, which are
  // destroyed only after the placing is done.
  category.place(*this, parts);
  for (int i = 0; i < category.nodeCount(); ++i) {
    Ptr<Node>& slot = this->*category.nodes[i];
    engine::Destroy(slot);
    slot = parts[i];
  }
}

// Handles wheels apart from PartTask because one template can hold both, as children named Front
// and Rear. Unlike PartTask it keeps the index in a local until the wait is over, so wheelIndex
// and the wheel nodes change together.
engine::Task ScooterBuilder::WheelsTask(int id) {
  const int generation = generation_;
  ServerAPI* api = ServerAPI::Instance();
  int index = (id > 0 && api) ? api->GetWheelsIndex(id) : -1;
  std::shared_ptr<Product> product;
  if (id > 0 && api) {
    product = ProductAt(api->allWheels, index);
    if (product) co_await LoadPart(product);
  }
  // Checked before the old wheels go: a stale task leaves the new build's wheels alone.
  if (generation != generation_) co_return;
  LoadManager* lm = LoadManager::Instance();
  if (!lm) co_return;

  engine::Destroy(frontWheel);
  engine::Destroy(rearWheel);
  frontWheel.reset();
  rearWheel.reset();
  wheelIndex = index;

  Ptr<Node> tmpl = id != 0 ? TemplateAt(lm->wheelPrefabs, wheelIndex) : nullptr;
  // Without a template the default wheel is used for both ends. A template that lacks the named
  // child is copied whole, so a product with a single wheel model appears front and rear.
  auto wheel = [&](const char* childName) -> Node* {
    if (!tmpl) return NewPart(lm->defaultWheel.get());
    const Node* child = tmpl->FindChild(childName);
    Node* n = NewPart(child ? child : tmpl.get());
    AddToReder(n);
    return n;
  };
  frontWheel = wheel("Front");
  RepositionFrontWheel(frontWheel.get(), fork.get());
  rearWheel = wheel("Rear");
  RepositionRearWheel(rearWheel.get(), deck.get());
  if (id > 0 && frontWheel && frontWheel->GetComponent<ChangeColorOption>()) {
    ApplyColour(frontWheel.get(), product);
    ApplyColour(rearWheel.get(), product);
  }
  PartsSwapped();
}

// Id and index are stored before the wait, so a deck swap running at the same time already carries
// over the new tape. After the wait the texture is taken at the current index, which may belong to
// a later choice. The tape has no node of its own: it is a texture handed to a component on the
// deck.
engine::Task ScooterBuilder::GriptapeTask(int id) {
  const int generation = generation_;
  ServerAPI* api = ServerAPI::Instance();
  griptapeId = id;
  griptapeIndex = (id > 0 && api) ? api->GetGriptapeIndex(id) : -1;
  if (id > 0 && api) {
    if (auto product = ProductAt(api->allGriptapes, griptapeIndex)) co_await LoadPart(product);
  }
  if (generation != generation_) co_return;
  if (auto* g = deck ? deck->GetComponent<scooter::ChangeGriptape>() : nullptr) {
    if (griptapeIndex < 0)
      g->Change(DefaultGriptape());
    else
      g->Change(GriptapeTextureAt(griptapeIndex));
  } else {
    Log::Info("TODO: MISSING ChangeGriptape COMPONENT");
  }
  PartsSwapped();
}

// Each entry point leaves one trace line, so a log shows which swaps a build went through.
void ScooterBuilder::ChangeBoard(int id) {
  Trace("ChangeBoard", id);
  StartTask(PartTask(RowOf(CategoryIDHelper::Board), id));
}
void ScooterBuilder::ChangeFork(int id) {
  Trace("ChangeFork", id);
  StartTask(PartTask(RowOf(CategoryIDHelper::Fork), id));
}
void ScooterBuilder::ChangeWheels(int id) {
  Trace("ChangeWheels", id);
  StartTask(WheelsTask(id));
}
void ScooterBuilder::ChangeHandlebar(int id) {
  Trace("ChangeHandlebar", id);
  StartTask(PartTask(RowOf(CategoryIDHelper::Bar), id));
}
void ScooterBuilder::ChangeClamp(int id) {
  Trace("ChangeClamp", id);
  StartTask(PartTask(RowOf(CategoryIDHelper::Clamp), id));
}
void ScooterBuilder::ChangeHeadset(int id) {
  Trace("ChangeHeadset", id);
  StartTask(PartTask(RowOf(CategoryIDHelper::Headset), id));
}
void ScooterBuilder::ChangeGrips(int id) {
  Trace("ChangeGrips", id);
  StartTask(PartTask(RowOf(CategoryIDHelper::Grips), id));
}
void ScooterBuilder::ChangeGriptape(int id) {
  Trace("ChangeGriptape", id);
  StartTask(GriptapeTask(id));
}

void ScooterBuilder::ChangeProduct(int id) {
  ServerAPI* api = ServerAPI::Instance();
  auto product = api ? api->GetProduct(id) : nullptr;
  if (!product) {
    Log::Warning("ChangeProduct: product " + std::to_string(id) + " is not in the catalogue");
    return;
  }
  // Compression, complete scooters and unknown categories have no part task.
  const PartCategory* category = PartCategories::ById(product->category);
  if (category && category->change) (this->*category->change)(id);
}

// The id serves only to find the category, and the table's reset method is then called with 0.
// reset is separate from change because a category such as compression has no part task of its own
// and goes back through the clamp task.
void ScooterBuilder::ChangeToDefaultProduct(int currentProductId) {
  ServerAPI* api = ServerAPI::Instance();
  auto product = api ? api->GetProduct(currentProductId) : nullptr;
  if (!product) {
    Log::Warning("ChangeToDefaultProduct: product " + std::to_string(currentProductId) +
                 " is not in the catalogue");
    return;
  }
  const PartCategory* category = PartCategories::ById(product->category);
  if (category && category->reset)
    (this->*category->reset)(0);
  else
    Log::Info("Unknown category:" + std::to_string(product->category));
}

void ScooterBuilder::LoadConfiguration(const Configuration& config) {
  if (auto* ui = UIManager::Instance()) ui->lastChangeWasMadeByUser = false;
  // Raised before the old model is deleted, so a swap still waiting will see a different number
  // when it resumes and stop.
  ++generation_;
  DeleteScooter();
  CreateStartScooter();
  ProductsManager* selection = ProductsManager::Instance();
  if (!selection) {
    Log::Warning("LoadConfiguration: no ProductsManager; the build is not loaded");
    return;
  }
  selection->ClearSelectedProducts();
  for (size_t i : OnePartPerCategory(config.product_ids)) {
    int id = config.product_ids[i];
    // Skus are matched to products by position. If that list is shorter, "null" makes
    // SelectProduct take the first variant with a sku.
    std::string sku =
        i < config.product_ids_with_sku.size() ? config.product_ids_with_sku[i] : "null";
    // Selecting comes first because it sets the variant that the part task reads in ApplyColour.
    // The history is emptied after each product, so a loaded build cannot be undone part by part.
    selection->SelectProduct(id, sku);
    ChangeProduct(id);
    selection->ResetActionQueue();
  }
}

std::vector<size_t> ScooterBuilder::OnePartPerCategory(const std::vector<int>& ids) {
  // A build holds one product per category, and selecting the ids one after another leaves
  // the last of each: only those positions are loaded, so a build naming thousands of ids (a
  // damaged file, a hostile list) costs what one naming eight does, in one linear pass.
  std::unordered_map<int, int> categoryOf;
  if (ServerAPI* api = ServerAPI::Instance()) {
    categoryOf.reserve(api->allProducts.size());
    for (auto& p : api->allProducts)
      if (p) categoryOf.emplace(p->id, p->category);  // the first of an id, as GetProduct
  }
  std::unordered_map<int, size_t> lastOfCategory;
  size_t unknown = 0;
  // For ids 41, 1, 2, 12345, where 1 and 2 are decks and 12345 is unknown, the map ends with
  // position 0 for the wheels and 2 for the deck. One id is reported as unknown, and since 4 - 1
  // is more than 2 the duplicate message is written. The result is 0, 2. Without a ServerAPI each
  // id is unknown and the result is empty.
  for (size_t i = 0; i < ids.size(); ++i) {
    auto it = categoryOf.find(ids[i]);
    if (it == categoryOf.end())
      ++unknown;
    else
      lastOfCategory[it->second] = i;
  }
  if (unknown > 0)
    Log::Warning("LoadConfiguration: " + std::to_string(unknown) +
                 " product id(s) of the build are not in the catalogue");
  if (ids.size() - unknown > lastOfCategory.size())
    Log::Info(
        "LoadConfiguration: the build names more than one product of a category; the "
        "last of each is loaded");
  std::vector<size_t> positions;
  for (auto& [category, position] : lastOfCategory) positions.push_back(position);
  // The map gives no fixed order, so sorting restores the order in which the build names its
  // parts.
  std::sort(positions.begin(), positions.end());
  return positions;
}

// AR mode is left first, while the old model is still there. The selection is emptied before the
// price list is refreshed, so the refresh works on an empty build.
void ScooterBuilder::ResetBuild() {
  UIManager* ui = UIManager::Instance();
  if (auto* ar = ARManager::Instance(); ar && ar->arMode) {
    ar->SwitchToNormalMode();
    if (ui) ui->SwitchToPartsTab();
  }
  ++generation_;
  DeleteScooter();
  CreateStartScooter();
  if (ui) ui->ResetActiveProducts();
  if (auto* selection = ProductsManager::Instance()) selection->ResetBuild();
  if (ui) {
    ui->ResetUndoRedoTrash();
    ui->UpdatePriceList();
  }
  if (partsChanged) partsChanged->Raise();
  engine::Analytics::LogEvent("btn_clear");
}

engine::Task ScooterBuilder::LoadAllComponents() {
  ServerAPI* api = ServerAPI::Instance();
  if (!api) co_return;
  auto products = api->allProducts;  // a copy: a catalogue reload must not move under us
  for (auto& p : products) {
    if (!p || p->category == ServerAPI::COMPLETE_SCOOTER_CAT_ID) continue;
    ChangeProduct(p->id);
    co_await engine::Seconds{0.03f};
  }
}

engine::Task ScooterBuilder::LoadAllComponentsWithColors() {
  ServerAPI* api = ServerAPI::Instance();
  if (!api) co_return;
  auto products = api->allProducts;
  for (auto& p : products) {
    if (!p) continue;
    ChangeProduct(p->id);
    // Half a second gives the part time to arrive before its colours are run through, though the
    // load itself is not awaited.
    co_await engine::Seconds{0.5f};
    if (p->colorSizeOption)
      for (auto& value : p->colorSizeOption->values)
        if (value && IsSellableVariant(value->sku)) ChangeProductColor(p->category, value);
  }
}

// ---------------------------------------------------------------- colours

void ScooterBuilder::ChangeProductColor(int categoryId,
                                        const std::shared_ptr<ProductOptionValue>& value) {
  // The variant goes to the selection first, even when the model cannot show it, for example
  // because the part has no ChangeColorOption.
  if (auto* selection = ProductsManager::Instance())
    selection->ChangeProductOption(categoryId, value);
  const PartCategory* category = PartCategories::ById(categoryId);
  if (category && category->recolour) return (this->*category->recolour)(value);
  if (!category || !category->nodes[0]) {
    Log::Info("MISSING CHANGE COLOR FOR COMPONEN categoryId: " + std::to_string(categoryId));
    return;
  }
  if (!value) return;
  for (auto node : category->nodes)
    if (Node* n = node ? (this->*node).get() : nullptr)
      if (auto* colours = n->GetComponent<ChangeColorOption>()) colours->Change(*value);
}

void ScooterBuilder::ChangeGriptapeColor(const std::shared_ptr<ProductOptionValue>& value) {
  std::shared_ptr<engine::Texture> texture;
  if (griptapeIndex >= 0 && value) {
    LoadManager* lm = LoadManager::Instance();
    if (Ptr<Node> tmpl = lm ? TemplateAt(lm->griptapesPrefabs, griptapeIndex) : nullptr)
      if (auto* options = tmpl->GetComponent<GriptapeOptions>())
        texture = options->GetTexture(*value);
  }
  auto* g = deck ? deck->GetComponent<scooter::ChangeGriptape>() : nullptr;
  if (!g) {
    Log::Info("TODO: MISSING ChangeGriptape COMPONENT on deck");
    return;
  }
  // With the default tape the default texture is put back, whatever value was passed.
  if (griptapeIndex < 0) texture = DefaultGriptape();
  g->Change(texture);
}

void ScooterBuilder::AddColorData(Node* node, const Product& product) {
  if (!product.colorSizeOption) {
    Log::Info("No COLOR/SIZE options");
    return;
  }
  if (!node) return;
  auto* colours = node->GetComponent<ChangeColorOption>();
  if (!colours) colours = node->AddComponent<ChangeColorOption>();
  // A node that already has options keeps them, so a second call for the same node adds no
  // duplicates.
  if (!colours->options.empty()) return;
  for (auto& value : product.colorSizeOption->values)
    if (value && IsSellableVariant(value->sku))
      colours->options.push_back(
          std::make_shared<ProductOptionValue>(value->id, value->name, value->sku));
  colours->multiMaterials.assign(colours->options.size(), MultiMaterial{});
}

}  // namespace scooter
