#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

// A scene: the tree of nodes, the components that run in it and the frame loop.
// One frame (Step): input, Start for new components, Update, task pass, LateUpdate,
// rendering, end-of-frame task pass, deferred destroys.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene most recently created or stepped.
  static Scene* Current() { return current_; }

  Node* CreateNode(std::string name, Node* parent = nullptr);
  // Takes a detached tree to the top level of the scene (or under `parent`).
  Node* Adopt(std::unique_ptr<Node> tree, Node* parent = nullptr);
  std::vector<Node*> RootNodes() const;
  // "/Canvas/Tabs/Tab_Parts" from the top level, or "Canvas/Tabs" alike.
  Node* Find(std::string_view path) const;
  Node* FindDeep(std::string_view name) const;
  Node* root() const { return root_.get(); }

  // Shared data objects (value and event channels, tables, materials) that live as long as
  // the scene and are referenced by handle.
  template <class T>
  T* Keep(std::shared_ptr<T> object) {
    T* raw = object.get();
    kept_.push_back(std::move(object));
    return raw;
  }

  // One frame of `dt` seconds.
  void Step(float dt);
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
  }
  int frameCount() const { return frame_; }

  // Hooks of the frame the renderer and the app plug into: render runs after LateUpdate,
  // before the end-of-frame tasks.
  void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

  // Calls OnApplicationPause(paused) on every component that has been started.
  void SetApplicationPaused(bool paused);

  TaskScheduler& tasks() { return tasks_; }

  // Deferred and immediate destruction.
  void Destroy(Node* node);
  void Destroy(Component* component);
  void DestroyImmediate(Node* node);
  void DestroyImmediate(Component* component);

 private:
  friend class Node;
  friend class Component;

  void Register(Component* c);
  void Unregister(Component* c);
  void ProcessDestroys();
  void EndComponent(Component* c);  // hides, stops its tasks, calls OnDestroy
  void RunDestroyCallbacks(Node* subtree);
  void QueueStart(Component* c);

  std::unique_ptr<Node> root_;
  std::vector<Ptr<Component>> components_;  // every component in the scene, in creation order
  bool componentsToCompact_ = false;        // some entries of components_ have ended
  std::vector<Ptr<Component>> startQueue_;
  std::vector<Ptr<Node>> nodeDestroyQueue_;
  std::vector<Ptr<Component>> componentDestroyQueue_;
  std::vector<std::shared_ptr<void>> kept_;
  std::function<void()> renderHook_;
  TaskScheduler tasks_;
  int frame_ = 0;
  double time_ = 0.0;
  bool paused_ = false;
  static inline Scene* current_ = nullptr;
};

// Destroy takes effect at the end of the frame; DestroyImmediate at once. A node or
// component outside any scene is destroyed at once either way.
void Destroy(Node* node);
void Destroy(Component* component);
void DestroyImmediate(Node* node);
void DestroyImmediate(Component* component);
template <class T>
void Destroy(const Ptr<T>& p) {
  if (p) Destroy(p.get());
}
template <class T>
void DestroyImmediate(const Ptr<T>& p) {
  if (p) DestroyImmediate(p.get());
}

}  // namespace engine
