#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/events/EventValue.h"
#include "engine/events/PersistentCall.h"

namespace engine {

// A list of scene actions (set in scene files, bound to registered methods by name) plus
// listeners added by code. Copying an event list copies its scene actions only: listeners
// added by code belong to the object that added them, so a copied template starts without
// them.
class EventListBase {
 public:
  EventListBase() = default;
  EventListBase(const EventListBase& other) : calls(other.calls) {}
  EventListBase& operator=(const EventListBase& other) {
    calls = other.calls;
    return *this;
  }
  virtual ~EventListBase() = default;

  std::vector<PersistentCall> calls;

  // The kind of value the event passes to its actions (None for a plain event).
  virtual ArgKind EventKind() const = 0;
  int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }
  // Adds a scene action; false (and nothing added) when the method is not registered.
  bool AddCall(Object* target, const std::string& method, const EventValue& argument = {});

  template <class V>
  void Fields(V& v) {
    v("calls", calls);
  }

 protected:
  // Runs every scene action; a failing action is logged and the others still run.
  void InvokeCalls(const EventValue& eventValue) const;
};

// An event without a value (a button's click).
class EventList : public EventListBase {
 public:
  ArgKind EventKind() const override { return ArgKind::None; }
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke() const;

  EventList() = default;
  EventList(const EventList& other) : EventListBase(other) {}
  EventList& operator=(const EventList& other) {
    EventListBase::operator=(other);
    return *this;
  }

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

template <class T>
constexpr ArgKind ArgKindOf() {
  if constexpr (std::is_same_v<T, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<T, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<T, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<T, std::string>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<T, Vector2>)
    return ArgKind::Vector2;
  else
    static_assert(sizeof(T) == 0, "event values are bool, int, float, std::string or Vector2");
}

// An event carrying a value (a toggle's new state, a drop-down's index, an input's text).
template <class T>
class EventListOf : public EventListBase {
 public:
  ArgKind EventKind() const override { return ArgKindOf<T>(); }
  int AddListener(std::function<void(const T&)> fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(const T& value) const {
    InvokeCalls(EventValue(value));
    auto copy = listeners_;  // a listener may add or remove listeners
    for (auto& [id, fn] : copy) fn(value);
  }

  EventListOf() = default;
  EventListOf(const EventListOf& other) : EventListBase(other) {}
  EventListOf& operator=(const EventListOf& other) {
    EventListBase::operator=(other);
    return *this;
  }

 private:
  std::vector<std::pair<int, std::function<void(const T&)>>> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
