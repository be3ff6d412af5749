/*
 * Runs the frame loop over a list of component handles and takes nodes and components down in a
 * fixed order. Top-level nodes are children of a hidden root node, so creating, adopting and
 * finding them reuse Node's own calls. The lists hold Ptr handles, so whatever a callback destroys
 * reads as null in a later pass instead of dangling. Destroy only queues; Step drains the queues
 * last, through the DestroyImmediate calls that also serve immediate requests.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Time and Input are shared by all scenes, so creating a scene starts both over and makes it the
// current one.
Scene::Scene() : root_(std::make_unique<Node>("")) {
  root_->isSceneRoot_ = true;
  root_->scene_ = this;
  Time::Reset();
  Input::Reset();
  current_ = this;
}

Scene::~Scene() {
  tasks_.StopAll();
  // Collected first because DestroyImmediate takes each node out of children_, which would break a
  // loop over that list.
  std::vector<Node*> tops;
  for (auto& c : root_->children_) tops.push_back(c.get());
  for (Node* n : tops) DestroyImmediate(n);
  // Catches tasks started by the OnDisable and OnDestroy calls above; kept_ is released only after
  // this, so those callbacks can still use the shared objects.
  tasks_.StopAll();
  kept_.clear();
  if (current_ == this) current_ = nullptr;
}

Node* Scene::CreateNode(std::string name, Node* parent) {
  Node* p = parent ? parent : root_.get();
  return p->CreateChild(std::move(name));
}

Node* Scene::Adopt(std::unique_ptr<Node> tree, Node* parent) {
  Node* p = parent ? parent : root_.get();
  return p->AddChild(std::move(tree));
}

std::vector<Node*> Scene::RootNodes() const {
  std::vector<Node*> out;
  for (auto& c : root_->children_) out.push_back(c.get());
  return out;
}

Node* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // An empty path or one made only of slashes gives null, not the hidden root.
  if (path.empty()) return nullptr;
  return root_->Find(path);
}

Node* Scene::FindDeep(std::string_view name) const { return root_->FindDeep(name); }

void Scene::Register(Component* c) { components_.emplace_back(c); }

void Scene::Unregister(Component* c) {
  // The entry is blanked, not erased, because Step may be walking the list by index and erasing
  // would shift the components after it.
  for (auto& p : components_)
    if (p.get() == c) p.reset();
  componentsToCompact_ = true;
}

void Scene::QueueStart(Component* c) { startQueue_.emplace_back(c); }

void Scene::Step(float dt) {
  current_ = this;
  ++frame_;
  Time::Advance(dt);
  // deltaTime() is already scaled, so task time slows with it: a dt of 0.1 at scale 0.5 adds 0.05.
  time_ += static_cast<double>(Time::deltaTime());
  tasks_.BeginFrame(frame_, time_);
  Input::BeginFrame();

  // The queue is moved out first, so a component queued by a Start call waits for the next frame.
  // One that is inactive now is dropped without Start, and the loops below skip it while started_
  // is false.
  auto starting = std::move(startQueue_);
  startQueue_.clear();
  for (auto& p : starting) {
    Component* c = p.get();
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }

  // By index over the components there at the start of the frame: ones added meanwhile wait
  // for the next frame, destroyed ones read as null (the list is compacted at the end). No
  // copy of the list is made, which a scene of many thousand widgets would pay every frame.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i].get();
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  tasks_.RunUpdatePass();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i].get();
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
  if (renderHook_) renderHook_();
  tasks_.RunEndOfFramePass();
  ProcessDestroys();
  // Only after a frame that ended components: a pass over many thousand handles is not free.
  if (componentsToCompact_) {
    componentsToCompact_ = false;
    std::erase_if(components_, [](const Ptr<Component>& p) { return !p; });
  }
}

void Scene::SetApplicationPaused(bool paused) {
  paused_ = paused;
  // Works on a copy because a callback may add components and so reallocate the list. The test is
  // awoken_, so components still waiting for Start are told too.
  auto snapshot = components_;
  for (auto& p : snapshot)
    if (Component* c = p.get(); c && c->awoken_) c->OnApplicationPause(paused);
}

void Scene::Destroy(Node* node) {
  if (!node || node->isSceneRoot_ || node->destroyPending_) return;
  node->destroyPending_ = true;
  nodeDestroyQueue_.emplace_back(node);
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyPending_ || c->destroyed_) return;
  c->destroyPending_ = true;
  componentDestroyQueue_.emplace_back(c);
}

// The order matters: tasks stop after OnDisable, so ones it started end as well, and before
// OnDestroy. A component that never had Awake gets no OnDestroy. The object itself stays
// allocated; the caller frees it.
void Scene::EndComponent(Component* c) {
  if (c->shown_) {
    c->shown_ = false;
    c->OnDisable();
  }
  tasks_.StopOwned(c, true, true);
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  Unregister(c);
}

// A node's components end before those of its children. Both lists are copied into handles because
// callbacks may add or destroy entries.
void Scene::RunDestroyCallbacks(Node* subtree) {
  std::vector<Ptr<Component>> comps;
  for (auto& c : subtree->components_) comps.emplace_back(c.get());
  for (auto& p : comps)
    if (p && !p->destroyed_) EndComponent(p.get());
  std::vector<Ptr<Node>> kids;
  for (auto& ch : subtree->children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (k) RunDestroyCallbacks(k.get());
}

void Scene::DestroyImmediate(Node* node) {
  if (!node || node->isSceneRoot_) return;
  // A destroy callback may itself delete this node, so the handle is checked before node->parent_
  // is read.
  Ptr<Node> keep(node);
  RunDestroyCallbacks(node);
  if (!keep || !node->parent_) return;
  auto owned = node->parent_->DetachChild(node);
  owned.reset();
}

void Scene::DestroyImmediate(Component* c) {
  if (!c || c->destroyed_) return;
  Node* n = c->node_;
  EndComponent(c);
  if (n) n->RemoveComponent(c);
}

void Scene::ProcessDestroys() {
  // Destroys requested by the destroy callbacks themselves are handled in the same pass.
  while (!nodeDestroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Queues are moved out before the loop because callbacks can add to them. If a node and its
    // child are both queued, destroying the node deletes the child, whose entry then reads as null
    // and is skipped.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& p : comps)
      if (p) DestroyImmediate(p.get());
    auto nodes = std::move(nodeDestroyQueue_);
    nodeDestroyQueue_.clear();
    for (auto& p : nodes)
      if (p) DestroyImmediate(p.get());
  }
}

namespace {
void DestroyDetached(Node* node) {
  // A detached root has no parent to be taken from, so nothing is handed over and the error below
  // is logged.
  if (auto owned = node->TakeFromParent()) return;  // deleted here
  Log::Error("Node '" + node->name() + "' is a detached root; its owner destroys it");
}
}  // namespace

void Destroy(Node* node) {
  if (node && node->scene())
    node->scene()->Destroy(node);
  else if (node)
    DestroyDetached(node);
}

void DestroyImmediate(Node* node) {
  if (node && node->scene())
    node->scene()->DestroyImmediate(node);
  else if (node)
    DestroyDetached(node);
}

void Destroy(Component* c) {
  if (c && c->scene())
    c->scene()->Destroy(c);
  else if (c)
    Log::Error("Destroy of a component outside a scene is not supported");
}

void DestroyImmediate(Component* c) {
  if (c && c->scene()) c->scene()->DestroyImmediate(c);
}

}  // namespace engine
