/*
 * Implements the scene tree: each node owns its children and components, holds a plain pointer to
 * its parent, and stores its transform relative to that parent. World values are computed on
 * demand by walking up the parents, so nothing is cached or needs invalidating. Changes of
 * activity, parent or scene end in PropagateActivity, which brings the components' Awake, OnEnable
 * and OnDisable calls in line with the new state. Those callbacks may change the tree, so the code
 * updates its flags and links before calling out and checks them again afterwards.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children and components go first so their handles read null before this node's do.
  children_.clear();
  components_.clear();
}

// A component marked destroyed counts as dead even while its node still owns it.
bool Node::IsLive(const Component* c) { return !c->destroyed_; }

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive ancestor this changes only the flag in effect, as PropagateActivity looks at
  // the whole chain.
  activeSelf_ = active;
  PropagateActivity();
}

void Node::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

// Hides the scene's root, so a top-level node reads as having no parent. Code in this class that
// needs the real link uses parent_.
Node* Node::parent() const { return (parent_ && !parent_->isSceneRoot_) ? parent_ : nullptr; }

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

void Node::SetChildActive(std::string_view name, bool active) {
  if (Node* c = FindChild(name)) c->SetActive(active);
}

// Walks direct children part by part and returns null at the first miss. Empty parts are skipped,
// so "a//b" equals "a/b", an empty path gives this node, and a leading slash is still relative to
// this node. ".." follows parent_ and can therefore reach the scene's root.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  size_t pos = 0;
  while (n && pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string_view part =
        path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (!part.empty()) {
      if (part == "..")
        n = n->parent_;
      else
        n = n->FindChild(part);
    }
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return const_cast<Node*>(n);
}

// Depth first: a child's whole subtree is searched before its next sibling. The node itself is not
// tested.
Node* Node::FindDeep(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

// True for the node itself as well, which SetParent relies on to refuse a node as its own parent.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

std::string Node::Path() const {
  std::string path;
  for (const Node* n = this; n && !n->isSceneRoot_; n = n->parent_) path = "/" + n->name_ + path;
  return path;
}

int Node::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int cur = GetSiblingIndex();
  // The index is the final position: moving A to 2 in [A, B, C] leaves [B, C] after the erase and
  // then gives [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (cur == index) return;
  // Ownership is taken out first, or the erase would destroy this node.
  auto self = std::move(sib[cur]);
  sib.erase(sib.begin() + cur);
  sib.insert(sib.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

Node* Node::CreateChild(std::string name) {
  return AddChild(std::make_unique<Node>(std::move(name)));
}

Node* Node::AddChild(std::unique_ptr<Node> child, bool worldPositionStays) {
  if (!child) return nullptr;
  Vector3 wp;
  Quaternion wr;
  if (worldPositionStays) {
    // Read before parent_ changes, because position and rotation depend on the parent. Scale is
    // not compensated here, unlike in SetParent.
    wp = child->position();
    wr = child->rotation();
  }
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (worldPositionStays) {
    raw->SetPosition(wp);
    raw->SetRotation(wr);
  }
  // Attached last, so that Awake and OnEnable already see the final parent and placement.
  if (scene_) raw->AttachToScene(scene_);
  return raw;
}

// Only unlinks: the node keeps its scene_ and no callback runs, so the caller has to settle both.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      auto up = std::move(children_[i]);
      children_.erase(children_.begin() + i);
      up->parent_ = nullptr;
      return up;
    }
  }
  return nullptr;
}

std::unique_ptr<Node> Node::TakeFromParent() {
  // A node in a scene is refused, since detaching neither unregisters its components nor disables
  // them.
  if (scene_ || !parent_) return nullptr;
  return parent_->DetachChild(this);
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  // Null means the top level of the current scene.
  if (!newParent && scene_) newParent = scene_->root_.get();
  // A detached root is owned by whoever holds its unique_ptr, so this method has no ownership to
  // hand over.
  if (!parent_) {
    Log::Error("Node '" + name_ + "' is a detached root; add it with AddChild");
    return;
  }
  if (!newParent) {
    Log::Error("Node '" + name_ + "' has no scene to move to the top level of");
    return;
  }
  // A cycle would make every walk up the parents endless.
  if (newParent->IsChildOf(this)) {
    Log::Error("Node '" + name_ + "' cannot become a child of itself or its subtree");
    return;
  }
  if (newParent == parent_) {
    SetAsLastSibling();
    return;
  }
  // Activity and world values must be read while the old parent is still linked.
  bool wasActive = activeInHierarchy();
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Scene* oldScene = scene_;
  auto self = parent_->DetachChild(this);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = newParent->isSceneRoot_ ? Vector3(1) : newParent->lossyScale();
    // Divides out the new parent's scale: world scale 2 under a parent of 4 gives local 0.5. An
    // axis where the parent's scale is 0 keeps the world value instead of dividing by zero.
    localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Entering another scene registers the subtree and runs the lifecycle. Within one scene
  // callbacks are needed only if the move changed whether the node is active.
  if (newParent->scene_ != oldScene && newParent->scene_) {
    AttachToScene(newParent->scene_);
  } else if (wasActive != activeInHierarchy()) {
    PropagateActivity();
  }
}

Matrix4 Node::localToWorldMatrix() const {
  Matrix4 m = math::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

Matrix4 Node::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Node::position() const {
  // The parent's matrix is enough, as a node's own rotation and scale do not move its origin.
  return parent_ ? Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f))
                 : localPosition_;
}

void Node::SetPosition(const Vector3& p) {
  // Needs an invertible parent matrix, so no ancestor may have a zero scale on any axis.
  localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p;
}

Quaternion Node::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Node::SetRotation(const Quaternion& q) {
  // Normalising keeps rounding errors from building up over repeated rotations.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// A product per axis; it is not exact when a rotated node sits under a non-uniform scale.
Vector3 Node::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Node::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Node::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Node::InverseTransformDirection(const Vector3& d) const {
  // Uses the rotation alone, so the direction keeps its length whatever the scale.
  return glm::inverse(rotation()) * d;
}

void Node::Translate(const Vector3& d, Space space) {
  Vector3 world = space == Space::Self ? TransformDirection(d) : d;
  SetPosition(position() + world);
}

void Node::Rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion q = math::FromEuler(eulerDegrees);
  // Multiplying on the right turns about the node's own axes, on the left about the world's.
  if (space == Space::Self)
    localRotation_ = glm::normalize(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Node::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion q = math::AngleAxis(degrees, axis);
  if (space == Space::Self)
    localRotation_ = glm::normalize(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Node::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = math::AngleAxis(degrees, axis);
  // Swings the offset from the point, then turns the node by the same amount. At (1, 0, 0), 90
  // degrees about Y round the origin leads to (0, 0, -1).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Node::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // With the target at the node's own position there is no direction, so the rotation stays.
  if (glm::length(d) < 1e-9f) return;
  SetRotation(math::LookRotation(d, worldUp));
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  // Linked, owned and registered before Awake, so the callback can already use its node. On an
  // inactive node Awake waits for PropagateActivity.
  raw->node_ = this;
  components_.push_back(std::move(component));
  if (scene_) {
    scene_->Register(raw);
    if (activeInHierarchy()) {
      raw->awoken_ = true;
      raw->Awake();
      // Awake may have destroyed, disabled or already shown the component, so each flag is checked
      // again.
      if (!raw->destroyed_ && raw->enabled_ && !raw->shown_) {
        raw->shown_ = true;
        raw->OnEnable();
        if (!raw->started_) scene_->QueueStart(raw);
      }
    }
  }
  return raw;
}

Component* Node::GetComponentAt(int index) const {
  if (index < 0 || index >= componentCount()) return nullptr;
  return components_[index].get();
}

void Node::RemoveComponent(Component* c) {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (components_[i].get() == c) {
      // Moved out before the erase, so the component's destructor runs when the list no longer
      // contains it.
      auto up = std::move(components_[i]);
      components_.erase(components_.begin() + i);
      return;
    }
  }
}

void Node::AttachToScene(Scene* scene) {
  // Register the whole subtree first, then run the lifecycle once from the top.
  std::vector<Node*> stack{this};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->scene_ = scene;
    for (auto& c : n->components_) scene->Register(c.get());
    for (auto& child : n->children_) stack.push_back(child.get());
  }
  PropagateActivity();
}

// Can be called repeatedly: awoken_ limits Awake to once, and shown_ makes OnEnable and OnDisable
// alternate. Parents are handled before their children.
void Node::PropagateActivity() {
  if (!scene_) return;
  bool active = activeInHierarchy();
  // Snapshot: a callback may add or remove components and children.
  std::vector<Ptr<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& pc : comps) {
    Component* c = pc.get();
    // An earlier callback may have removed this component, in which case its handle reads null.
    if (!c || c->destroyed_) continue;
    if (active) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Awake may have switched off this node or an ancestor, so activity is computed anew.
      if (!c->destroyed_ && c->enabled_ && !c->shown_ && activeInHierarchy()) {
        c->shown_ = true;
        c->OnEnable();
        if (!c->started_) scene_->QueueStart(c);
      }
    } else if (c->shown_) {
      // Cleared before the callback, so a nested call does not run OnDisable twice.
      c->shown_ = false;
      c->OnDisable();
      scene_->tasks_.StopOwned(c, true, true);
    }
  }
  // Taken after the components' callbacks, so children they added are included. Children that are
  // switched off themselves are skipped, since nothing below them is affected.
  std::vector<Ptr<Node>> kids;
  for (auto& ch : children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (k && k->activeSelf_) k->PropagateActivity();
}

}  // namespace engine
