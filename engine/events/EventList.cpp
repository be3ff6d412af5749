/*
 * Runs what is bound to an event: first the scene actions, then, for EventList, the listeners
 * added by code. A scene action stores its method as a name, which InvokeCalls resolves in
 * MethodRegistry on each run. AddCall refuses unknown names, but calls is public and can be filled
 * without it, so the name is checked again at run time.
 */
#include "engine/events/EventList.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/events/MethodRegistry.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Vector2:
      return "Vector2";
  }
  return "?";
}

EventValue PersistentCall::Argument() const {
  switch (argKind) {
    case ArgKind::Bool:
      return boolArgument;
    case ArgKind::Int:
      return intArgument;
    case ArgKind::Float:
      return floatArgument;
    case ArgKind::String:
      return stringArgument;
    default:
      return {};
  }
}

void PersistentCall::SetArgument(const EventValue& value) {
  argKind = KindOfValue(value);
  // Only the field of the matching kind changes. The others keep older values, which Argument
  // ignores because it goes by argKind.
  if (auto* b = std::get_if<bool>(&value)) boolArgument = *b;
  if (auto* i = std::get_if<int>(&value)) intArgument = *i;
  if (auto* f = std::get_if<float>(&value)) floatArgument = *f;
  if (auto* s = std::get_if<std::string>(&value)) stringArgument = *s;
  // With None, InvokeCalls hands the method the event's own value instead.
  if (argKind == ArgKind::Vector2) argKind = ArgKind::None;  // not a fixed-argument kind
}

bool EventListBase::AddCall(Object* target, const std::string& method, const EventValue& argument) {
  if (!MethodRegistry::Find(method)) return false;
  PersistentCall call;
  call.target = Ptr<Object>(target);
  call.method = method;
  call.SetArgument(argument);
  calls.push_back(std::move(call));
  return true;
}

void EventListBase::InvokeCalls(const EventValue& eventValue) const {
  auto copy = calls;  // an action may change this list
  for (auto& call : copy) {
    Object* target = call.target.get();
    if (!target) continue;  // destroyed since the list was made
    const MethodRegistry::Method* m = MethodRegistry::Find(call.method);
    if (!m) {
      Log::Error("event action \"" + call.method + "\" is not a registered method");
      continue;
    }
    EventValue arg;
    if (m->param != ArgKind::None) {
      // A fixed argument wins over the event's value. Kinds must then match exactly, with no
      // conversion: a fixed Int 3 for a Float method is logged and skipped.
      arg = call.argKind != ArgKind::None ? call.Argument() : eventValue;
      if (KindOfValue(arg) != m->param) {
        Log::Error("event action \"" + call.method + "\" needs a " + ArgKindName(m->param) +
                   " argument");
        continue;
      }
    }
    try {
      m->call(target, arg);
    } catch (const std::exception& e) {
      Log::Error("event action \"" + call.method + "\" failed: " + e.what());
    }
  }
}

int EventList::AddListener(std::function<void()> fn) {
  // Ids count up from 1 and are not reused, even after RemoveAllListeners, so a stale id cannot
  // remove a newer listener.
  listeners_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void EventList::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void EventList::Invoke() const {
  InvokeCalls({});
  // Copied after the scene actions ran, so listeners they add are included. A listener removed by
  // another one during the loop is still called this time; one added waits for the next Invoke.
  auto copy = listeners_;
  for (auto& [id, fn] : copy) fn();
}

}  // namespace engine
