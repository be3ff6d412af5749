/*
 * Handles a component's enabled state and passes its tasks and delayed calls to the scene's task
 * list, with the component as owner. Both kinds share that list, and a flag set at the start tells
 * them apart, so each can be stopped or counted alone. Starting either needs a scene, an active
 * node and a component that is not destroyed; otherwise a warning is logged.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Scene* Component::scene() const { return node_ ? node_->scene() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene* s = scene();
  // The new flag is already kept, but no callback runs while the node is inactive.
  if (!s || !node_->activeInHierarchy() || destroyed_) return;
  if (enabled && !shown_) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Set before the callback, so a SetEnabled(false) made inside OnEnable still reaches
    // OnDisable.
    shown_ = true;
    OnEnable();
    if (!started_) s->QueueStart(this);
  } else if (!enabled && shown_) {
    shown_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

TaskHandle Component::StartTask(Task task) {
  Scene* s = scene();
  if (!s || !node_->activeInHierarchy() || destroyed_) {
    Log::Warning(std::string("Task not started: ") + TypeName() + " on '" +
                 (node_ ? node_->name() : std::string()) + "' is not active in a scene");
    return TaskHandle();
  }
  return s->tasks().Start(std::move(task), this);
}

void Component::StopTask(const TaskHandle& handle) {
  // Handles of other owners, and empty ones, are ignored.
  if (handle.Record() && handle.Record()->owner == this) handle.Stop();
}

void Component::StopAllTasks() {
  if (Scene* s = scene()) s->tasks().StopOwned(this, true, false);
}

int Component::RunningTaskCount() const {
  Scene* s = scene();
  return s ? s->tasks().CountOwned(const_cast<Component*>(this), false) : 0;
}

namespace {
// Parameters are taken by value so that they live in the coroutine across the wait.
Task DelayedCall(std::function<void()> fn, float seconds) {
  co_await Seconds{seconds};
  if (fn) fn();
}
}  // namespace

void Component::Invoke(std::function<void()> fn, float seconds) {
  Scene* s = scene();
  if (!s || !node_->activeInHierarchy() || destroyed_) {
    Log::Warning(std::string("Delayed call not scheduled: ") + TypeName() + " is not active");
    return;
  }
  s->tasks().Start(DelayedCall(std::move(fn), seconds), this, true);
}

void Component::CancelInvoke() {
  if (Scene* s = scene()) s->tasks().StopOwned(this, false, true);
}

bool Component::IsInvoking() const {
  Scene* s = scene();
  return s && s->tasks().CountOwned(const_cast<Component*>(this), true) > 0;
}

}  // namespace engine
