#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ptr.h"

namespace engine {

class Component;
class Scene;

enum class Space { Self, World };

// A node of the scene graph: name, active flag, render layer, parent, ordered children,
// local pose, components. A node created on its own (not through a scene) is a detached
// tree, such as a model template: its components exist but are never run until a copy of
// it is placed in a scene.
class Node : public Object {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // --- render layer (see Layers)
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayerRecursively(int layer);

  // --- hierarchy
  Scene* scene() const { return scene_; }
  // The parent node; null for a scene's top-level node and for a detached root.
  Node* parent() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const;                          // null when out of range
  Node* FindChild(std::string_view name) const;             // first direct child with that name
  void SetChildActive(std::string_view name, bool active);  // that child, when there is one
  // A path of child names separated by "/", relative to this node ("Viewport/Content").
  Node* Find(std::string_view path) const;
  // Depth-first search of the subtree below this node (children before siblings).
  Node* FindDeep(std::string_view name) const;
  bool IsChildOf(const Node* ancestor) const;  // true for the node itself too
  std::string Path() const;                    // "/Top/Child" within its scene or detached tree

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  Node* CreateChild(std::string name);
  // Takes ownership of a detached tree and puts it last among the children.
  Node* AddChild(std::unique_ptr<Node> child, bool worldPositionStays = false);
  // Moves this node under `parent` (null: to the top level of its scene). With
  // worldPositionStays the world pose is kept, otherwise the local pose.
  void SetParent(Node* parent, bool worldPositionStays = true);
  // Outside a scene only: removes this node from its detached tree and hands it over.
  std::unique_ptr<Node> TakeFromParent();

  // --- local pose
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { localRotation_ = math::FromEuler(degrees); }

  // --- world pose
  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(math::FromEuler(degrees)); }
  Vector3 lossyScale() const;
  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  void Translate(const Vector3& d, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  int componentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const;

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && IsLive(c.get())) out.push_back(t);
    return out;
  }
  // This node and its subtree, depth first; hidden nodes only with includeHidden.
  template <class T>
  T* GetComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    return FindInChildren<T>(includeHidden);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeHidden = false) const {
    std::vector<T*> out;
    if (includeHidden || activeInHierarchy()) CollectInChildren<T>(out, includeHidden);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent())
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

 private:
  friend class Scene;
  friend class Component;

  template <class T>
  T* FindInChildren(bool includeHidden) const {
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (includeHidden || child->activeSelf_)
        if (T* t = child->FindInChildren<T>(includeHidden)) return t;
    return nullptr;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeHidden) const {
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_)
      if (includeHidden || child->activeSelf_) child->CollectInChildren<T>(out, includeHidden);
  }
  static bool IsLive(const Component* c);

  // Runs the lifecycle of every component in the subtree after an activity change.
  void PropagateActivity();
  void AttachToScene(Scene* scene);
  std::unique_ptr<Node> DetachChild(Node* child);
  void RemoveComponent(Component* c);  // deletes it

  std::string name_;
  bool activeSelf_ = true;
  int layer_ = 0;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool isSceneRoot_ = false;
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = math::Identity();
  Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
