#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"

namespace engine {

class FieldVisitor;
class Node;
class Scene;

// Declares the type name and the default-constructed copy a component type needs for the
// type registry and Instantiate. Put it in the body of every concrete component class.
#define ENGINE_COMPONENT(Type)                                          \
 public:                                                                \
  static constexpr const char* kTypeName = #Type;                       \
  const char* TypeName() const override { return kTypeName; }           \
  std::unique_ptr<::engine::Component> NewOfSameType() const override { \
    return std::make_unique<Type>();                                    \
  }

// Behaviour attached to one node. The scene calls, in this order: Awake when it first
// exists in an active node, OnEnable each time it is shown, Start before its first Update,
// Update and LateUpdate each frame, OnDisable each time it is hidden, OnDestroy once.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* node() const { return node_; }
  Scene* scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  const char* TypeName() const override = 0;
  virtual std::unique_ptr<Component> NewOfSameType() const = 0;

  template <class T>
  T* GetComponent() const;

  // Tasks and delayed calls belong to this component: hiding its node or destroying the
  // component ends them (disabling the component does not).
  TaskHandle StartTask(Task task);
  void StopTask(const TaskHandle& handle);
  void StopAllTasks();
  int RunningTaskCount() const;
  void Invoke(std::function<void()> fn, float seconds);
  void CancelInvoke();
  bool IsInvoking() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class Node;
  friend class Scene;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool shown_ = false;  // OnEnable called and OnDisable not yet
  bool started_ = false;
  bool destroyed_ = false;
  bool destroyPending_ = false;
};

}  // namespace engine

#include "engine/core/Node.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}
}  // namespace engine
