#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/events/EventList.h"
#include "engine/events/EventValue.h"

namespace engine {

// The methods scene actions may call, by qualified name ("ActiveTab.Onclick",
// "Node.SetActive"). A method takes no argument or one of the ArgKind types.
class MethodRegistry {
 public:
  struct Method {
    std::string name;      // "ActiveTab.Onclick"
    std::string typeName;  // "ActiveTab"
    ArgKind param = ArgKind::None;
    std::function<bool(const Object*)> accepts;  // whether an object can be the target
    std::function<void(Object*, const EventValue&)> call;
  };

  // Registers T::fn under "<typeName>.<method>"; T's registered name by default.
  template <class T>
  static void Add(const std::string& method, void (T::*fn)()) {
    Add<T>(T::kTypeName, method, fn);
  }
  template <class T, class A>
  static void Add(const std::string& method, void (T::*fn)(A)) {
    Add<T, A>(T::kTypeName, method, fn);
  }
  template <class T>
  static void Add(const std::string& typeName, const std::string& method, void (T::*fn)()) {
    Put({typeName + "." + method, typeName, ArgKind::None, Accepts<T>(),
         [fn](Object* o, const EventValue&) {
           if (T* t = Cast<T>(o)) (t->*fn)();
         }});
  }
  template <class T, class A>
  static void Add(const std::string& typeName, const std::string& method, void (T::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    Put({typeName + "." + method, typeName, ArgKindOf<V>(), Accepts<T>(),
         [fn](Object* o, const EventValue& v) {
           T* t = Cast<T>(o);
           if (auto* a = std::get_if<V>(&v); a && t) (t->*fn)(*a);
         }});
  }

  static const Method* Find(const std::string& qualifiedName);
  static std::vector<std::string> Names();

 private:
  template <class T>
  static T* Cast(Object* o) {
    return dynamic_cast<T*>(o);
  }
  template <class T>
  static std::function<bool(const Object*)> Accepts() {
    return [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
  }
  static void Put(Method m);
  static std::map<std::string, Method>& Methods();
};

}  // namespace engine
